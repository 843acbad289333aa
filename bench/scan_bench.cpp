// Scanning with one switch: how many presses of the switch and steps of the highlight a user needs
// to compose a sentence and send it to the listed window, for each rule of where the highlight
// restarts after a press, with the row of suggestions off and on. A simulated user who knows the
// keyboard drives the real state machine over the groups the real layout makes: it waits for the
// highlight to reach the group it wants, presses, waits for the item, presses.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "keyboard/key_rows.h"
#include "layout/layout.h"
#include "main_window/press_targets.h"
#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "pressing/scan.h"

namespace keyrelay::bench {
namespace {

using pressing::ScanPress;
namespace layout = main_window::layout;

constexpr char16_t kSentence[] = u"Hello, how are you today?";
constexpr int kStepMs = 1000;
constexpr int kListEntries = 8;     // the list as a user's desktop fills it; the target is the selected one

struct Tally {
  int presses = 0;
  int steps = 0;
  ScanPress::Millis ms = 0;
};

int id_of(std::string_view name) { return layout::control_id(*layout::find(name)); }
int key_id(int command) { return layout::control_id(*layout::find_command(command)); }

// The key that types `c`, and whether it needs SHIFT first.
std::optional<std::pair<int, bool>> key_for(char16_t c) {
  if (c == u' ') return std::pair{key_id(38), false};
  for (const keyboard::KeyRow& row : keyboard::kKeyRows) {
    if (row.kind != keyboard::KeyKind::Letter && row.kind != keyboard::KeyKind::Pair) continue;
    if (row.unshifted == c) return std::pair{key_id(row.command), false};
    if (row.shifted == c) return std::pair{key_id(row.command), true};
  }
  return std::nullopt;
}

bool is_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

class User {
 public:
  User(ScanPress::Restart rule, const prediction::Predictor* predictor) : predictor_(predictor) {
    scan_.set_restart(rule);
    scan_.set_step(kStepMs, now_);
    refresh();
    scan_.start_over(now_);
  }

  // Composes the sentence, then sends it; false if something could not be reached.
  bool run() {
    const Text sentence(kSentence);
    std::size_t at = 0;
    while (at < sentence.size()) {
      if (predictor_ != nullptr && take_suggestion(sentence, at)) continue;
      const auto key = key_for(sentence[at]);
      if (!key) return false;
      const bool after_suggestion = suggested_space_;
      if (key->second && !press_button(key_id(27))) return false;
      if (!press_button(key->first)) return false;
      const Text typed(1, sentence[at]);
      // Punctuation typed right after a suggestion takes the place of the space it left.
      if (after_suggestion && prediction::takes_suggestion_space(typed) && !text_.empty()) text_.pop_back();
      text_ += typed;
      suggested_space_ = false;
      ++at;
      refresh();
    }
    return press_button(id_of("cmdSendKeys")) && text_ == sentence;
  }

  Tally tally() const {
    Tally tally = tally_;
    tally.ms = now_;
    return tally;
  }

 private:
  // Takes the suggestion that completes the word at `at` when the row offers it and it saves at
  // least two letters.
  bool take_suggestion(const Text& sentence, std::size_t& at) {
    std::size_t start = at;
    while (start > 0 && is_letter(sentence[start - 1])) --start;
    std::size_t end = at;
    while (end < sentence.size() && is_letter(sentence[end])) ++end;
    if (end - at < 2) return false;
    const Text word = sentence.substr(start, end - start);
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
      if (suggestions_[i] != word) continue;
      const int button = layout::control_id(layout::suggestion_controls()[i]);
      if (!choose(suggestion_row(), button)) return false;
      const prediction::Replacement replaced = prediction::accept(text_, suggestions_[i]);
      text_ = text_.substr(0, replaced.keep) + replaced.tail;
      at = end;
      // The suggestion's space stands for the sentence's next one.
      if (at < sentence.size() && sentence[at] == u' ') ++at;
      suggested_space_ = true;
      refresh();
      return true;
    }
    return false;
  }

  static int suggestion_row() { return layout::control_id(layout::suggestion_controls()[0]); }

  // The groups as the window shows them: the row of suggestions, with its five buttons, only
  // while it is on.
  void refresh() {
    std::vector<ScanPress::Group> groups;
    if (predictor_ != nullptr) suggestions_ = predictor_->suggest(text_, {false, shift_});
    const pressing::PressTargets targets = main_window::press_targets();
    for (const pressing::ScanGroup& group : targets.groups) {
      if (!group.buttons.empty() && group.buttons.front() == suggestion_row() && predictor_ == nullptr) {
        continue;
      }
      if (group.list != 0) {
        ScanPress::Group list{group.list, {}};
        for (int entry = 0; entry < kListEntries; ++entry) list.items.push_back(entry);
        groups.push_back(list);
      } else {
        groups.push_back({group.buttons.front(), group.buttons});
      }
    }
    scan_.set_groups(groups, now_);
  }

  bool press_button(int id) {
    for (const ScanPress::Group& group : scan_.groups()) {
      for (int item : group.items) {
        if (item == id && group.key != suggestion_row()) {
          if (!choose(group.key, id)) return false;
          if (id == key_id(27)) shift_ = true;
          else if (id != key_id(38)) shift_ = false;
          return true;
        }
      }
    }
    return false;
  }

  // Waits for the group, presses, waits for the item, presses.
  bool choose(int group_key, int item) {
    for (int guard = 0; guard < 10000; ++guard) {
      const ScanPress::Highlight at = scan_.highlight();
      const ScanPress::Group& group = scan_.groups()[static_cast<std::size_t>(at.group)];
      const bool wanted = group.key == group_key &&
                          (at.item < 0 || group.items[static_cast<std::size_t>(at.item)] == item);
      if (!wanted) {
        now_ += kStepMs;
        scan_.tick(now_);
        ++tally_.steps;
        pressed_since_step_ = false;
        continue;
      }
      // The switch counts again only a tremor's time after its last press.
      if (pressed_since_step_) now_ += ScanPress::kTremorMs;
      const auto pressed = scan_.press(now_);
      ++tally_.presses;
      pressed_since_step_ = true;
      if (pressed) return pressed->group == group_key && pressed->item == item;
    }
    return false;
  }

  ScanPress scan_;
  ScanPress::Millis now_ = 0;
  Tally tally_;
  bool pressed_since_step_ = false;
  const prediction::Predictor* predictor_;
  std::vector<Text> suggestions_;
  Text text_;
  bool shift_ = false;
  bool suggested_space_ = false;
};

const char* rule_name(ScanPress::Restart rule) {
  return rule == ScanPress::Restart::FirstGroup ? "restart at the first group" : "restart in the same group";
}

}  // namespace
}  // namespace keyrelay::bench

int main() {
  using namespace keyrelay;
  using bench::User;
  using pressing::ScanPress;
  const auto dictionary = prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  if (!dictionary) {
    std::fprintf(stderr, "the built-in dictionary does not read\n");
    return 1;
  }
  const prediction::Predictor predictor(*dictionary);
  int failures = 0;
  bench::Tally first_off;
  bench::Tally same_off;
  for (const bool suggestions : {false, true}) {
    for (const ScanPress::Restart rule : {ScanPress::Restart::FirstGroup, ScanPress::Restart::SameGroup}) {
      User user(rule, suggestions ? &predictor : nullptr);
      if (!user.run()) {
        std::fprintf(stderr, "%s, suggestions %s: the sentence could not be composed and sent\n",
                     bench::rule_name(rule), suggestions ? "on" : "off");
        ++failures;
        continue;
      }
      const bench::Tally tally = user.tally();
      bench::note("scan presses=%d steps=%d seconds_at_1s=%d (%s, suggestions %s; \"Hello, how are you today?\" "
                  "composed and sent)",
                  tally.presses, tally.steps, static_cast<int>((tally.ms + 500) / 1000),
                  bench::rule_name(rule), suggestions ? "on" : "off");
      if (!suggestions) (rule == ScanPress::Restart::FirstGroup ? first_off : same_off) = tally;
    }
  }
  if (first_off.steps > 0 && same_off.steps > 0) {
    bench::report("scan steps to compose and send a sentence, restarting at the first group (the default)",
                  first_off.steps, "steps", "the same, restarting in the same group", same_off.steps, 1.0);
  }
  return failures == 0 ? 0 : 1;
}
