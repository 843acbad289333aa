// Scanning with one switch: how many steps of the frame and presses of the switch a user needs to
// compose and send, counted by the simulated user of tools/scan_replay over the real state
// machine and the real layout. First a sentence, for each rule of where the frame restarts after a
// press; then whole texts, for each scan order with the row of suggestions off and on: the text
// the shape of the likeliest-first groups was never tuned on, and a text from outside the project.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "scan_user.h"

namespace keyrelay::bench {
namespace {

using pressing::ScanOrder;
using pressing::ScanPress;

constexpr char16_t kSentence[] = u"Hello, how are you today?";
// Steps a character composing English in rows with the row of suggestions off, as measured on the
// program before the likeliest-first order came (6.1 to 6.9): the figure rows must keep.
constexpr double kRowsBefore = 6.1;
constexpr double kLikeliestGoal = 2.5;

const char* rule_name(ScanPress::Restart rule) {
  return rule == ScanPress::Restart::FirstGroup ? "restart at the first group" : "restart in the same group";
}
const char* order_name(ScanOrder order) { return order == ScanOrder::Rows ? "rows" : "likeliest letters first"; }

std::vector<Text> lines_of(const char* path) {
  std::vector<Text> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(to_text(line));
  }
  return lines;
}

}  // namespace
}  // namespace keyrelay::bench

int main() {
  using namespace keyrelay;
  using bench::ScanOrder;
  using pressing::ScanPress;
  const auto dictionary = prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  if (!dictionary) {
    std::fprintf(stderr, "the built-in dictionary does not read\n");
    return 1;
  }
  int failures = 0;
  std::optional<scan_replay::Tally> first_off;
  std::optional<scan_replay::Tally> same_off;
  for (const bool suggestions : {false, true}) {
    for (const ScanPress::Restart rule : {ScanPress::Restart::FirstGroup, ScanPress::Restart::SameGroup}) {
      prediction::Predictor predictor(*dictionary);
      scan_replay::Options options;
      options.suggestions = suggestions;
      options.restart = rule;
      scan_replay::ScanUser user(predictor, options);
      if (!user.compose_and_send(bench::kSentence)) {
        std::fprintf(stderr, "%s, suggestions %s: the sentence could not be composed and sent\n",
                     bench::rule_name(rule), suggestions ? "on" : "off");
        ++failures;
        continue;
      }
      const scan_replay::Tally& tally = user.tally();
      bench::note("scan presses=%zu steps=%zu seconds_at_1s=%d (%s, suggestions %s; \"Hello, how are you today?\" "
                  "composed and sent)",
                  tally.presses, tally.steps, static_cast<int>((tally.ms + 500) / 1000), bench::rule_name(rule),
                  suggestions ? "on" : "off");
      if (!suggestions) (rule == ScanPress::Restart::FirstGroup ? first_off : same_off) = tally;
    }
  }
  if (first_off && same_off) {
    bench::report("scan steps to compose and send a sentence, restarting at the first group (the default)",
                  static_cast<double>(first_off->steps), "steps", "the same, restarting in the same group",
                  static_cast<double>(same_off->steps), 1.0);
  }

  struct Source {
    const char* name;
    const char* path;
  };
  for (const Source& source : {Source{"held_out.txt", KEYRELAY_HELD_OUT_TEXT}, Source{"GPL-3", KEYRELAY_UNSEEN_TEXT}}) {
    const std::vector<Text> lines = bench::lines_of(source.path);
    if (lines.empty()) {
      bench::note("scan: %s (%s) could not be read; no figures for it", source.name, source.path);
      continue;
    }
    for (const ScanOrder order : {ScanOrder::Rows, ScanOrder::Likeliest}) {
      for (const bool suggestions : {false, true}) {
        prediction::Predictor predictor(*dictionary);
        scan_replay::Options options;
        options.order = order;
        options.suggestions = suggestions;
        scan_replay::ScanUser user(predictor, options);
        std::size_t unsent = 0;
        for (const Text& line : lines) unsent += user.compose_and_send(line) ? 0 : 1;
        if (unsent > 0) {
          std::fprintf(stderr, "%s, %s: %zu lines could not be composed and sent\n", source.name,
                       bench::order_name(order), unsent);
          ++failures;
        }
        const scan_replay::Tally& tally = user.tally();
        bench::note("scan %s, suggestions %s, %s: steps_per_char=%.2f presses_per_char=%.2f wpm_at_1s=%.1f "
                    "characters=%zu",
                    bench::order_name(order), suggestions ? "on" : "off", source.name, tally.steps_per_char(),
                    tally.presses_per_char(), tally.words_per_minute(), tally.characters);
        const std::string what = std::string("scan steps a character, ") + bench::order_name(order) +
                                 ", suggestions " + (suggestions ? "on" : "off") + ", " + source.name;
        if (order == ScanOrder::Rows && !suggestions) {
          bench::report(what.c_str(), tally.steps_per_char(), "steps", "rows before likeliest-first", bench::kRowsBefore,
                        1.0);
        } else if (order == ScanOrder::Likeliest && suggestions) {
          bench::report(what.c_str(), tally.steps_per_char(), "steps", "the goal", bench::kLikeliestGoal, 1.0);
        } else {
          bench::report(what.c_str(), tally.steps_per_char(), "steps", "rows before likeliest-first", bench::kRowsBefore,
                        0);
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
