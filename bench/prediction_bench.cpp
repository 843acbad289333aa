// Word suggestions for every key press of a real text, with the store of learned words full:
// the row is filled after every press, so its slowest presses have to keep well inside a key
// press's time, whatever kind of press it is.
//
// The text (tools/suggest_replay's held-out and development texts, built in) is composed line
// by line from an empty box, the row worked out after each press; every press is timed and
// counted under its kind: a letter inside a word, the first letter of a word, the first letter
// of a text, a space after one of the commonest words (whose learned followers are the most),
// a space after any other word, and a BACKSPACE (the row for the text one shorter, right after
// the longer one). The store holds 100,000 learned words and 100,000 learned pairs, the pairs
// crowded behind the commonest words, the words made up with English letter frequencies so that
// they crowd the same beginnings as the dictionary's.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench.h"
#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "prediction_bench_text.h"

namespace {

using keyrelay::Text;
namespace prediction = keyrelay::prediction;

constexpr std::size_t kLearnedWords = 100'000;
constexpr std::size_t kLearnedPairs = 100'000;
constexpr int kRounds = 3;
constexpr std::string_view kCommonest[] = {"the", "of", "and", "to", "a", "in"};

enum Kind { kInside, kWordStart, kTextStart, kSpaceAfterCommon, kSpaceAfterOther, kBackspace, kKinds };
constexpr const char* kKindNames[kKinds] = {
    "a letter inside a word", "the first letter of a word", "the first letter of a text",
    "a space after the, of, and, to, a or in", "a space after any other word", "a BACKSPACE"};

bool is_letter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'';
}

// The word that ends at `end` (lower case), for telling a space after a common word.
std::string word_before(const Text& line, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && is_letter(line[start - 1])) --start;
  std::string word;
  for (std::size_t i = start; i < end; ++i) {
    word += static_cast<char>(line[i] | 0x20);
  }
  return word;
}

double percentile(std::vector<double>& times, double p) {
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(times.size()))) - 1;
  return times[std::min(at, times.size() - 1)];
}

}  // namespace

int wmain() {
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  const double load_start = keyrelay::bench::now_ms();
  const std::optional<prediction::Dictionary> dictionary =
      prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  const double load_ms = keyrelay::bench::now_ms() - load_start;
  if (!dictionary) return 1;

  prediction::LearnedWords learned(kLearnedWords + kLearnedPairs);
  std::mt19937 random(42);
  std::vector<std::string> words;
  while (learned.words().size() < kLearnedWords) {
    words.push_back(keyrelay::bench::made_up_word(random));
    learned.add_word(words.back(), 1 + static_cast<std::uint32_t>(random() % 20));
  }
  // Half the pairs behind the commonest words, the rest between any two.
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::uniform_int_distribution<std::size_t> common(0, std::size(kCommonest) - 1);
  while (learned.entries() < kLearnedWords + kLearnedPairs) {
    const std::string& second = words[pick(random)];
    if (random() % 2 == 0) {
      learned.add_pair(kCommonest[common(random)], second, 1 + static_cast<std::uint32_t>(random() % 5));
    } else {
      learned.add_pair(words[pick(random)], second);
    }
  }
  learned.tick();
  prediction::Predictor predictor(*dictionary, {}, kLearnedWords + kLearnedPairs);
  predictor.replace_learned(std::move(learned));
  // The session's memory of what followed two words, full too, crowded behind "of the" and
  // "and the": texts of made-up words learned as a user would send them.
  std::vector<double> learning;
  for (int text = 0; text < 200; ++text) {
    std::string sentence;
    for (int i = 0; i < 250; ++i) {
      sentence += words[pick(random)];
      sentence += i % 2 == 0 ? " of the " : " and the ";
    }
    const keyrelay::Text composed = keyrelay::to_text(sentence);
    const double start = keyrelay::bench::now_ms();
    predictor.learn(composed);
    learning.push_back(keyrelay::bench::now_ms() - start);
  }
  const std::size_t entries = predictor.learned().entries();

  std::vector<Text> lines;
  {
    const Text text = keyrelay::to_text(keyrelay::bench::kPredictionBenchText);
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find(u'\n', at);
      if (end == Text::npos) end = text.size();
      if (end > at) lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }

  std::vector<double> times[kKinds];
  std::size_t offered = 0;
  // Each row is worked out three times and timed by the fastest: the same work each time, so
  // what the other two add is another process taking the processor, not the row.
  auto time_row = [&](keyrelay::TextView text) {
    double fastest = 1e9;
    for (int run = 0; run < 3; ++run) {
      const double start = keyrelay::bench::now_ms();
      offered += predictor.suggest(text).size();
      fastest = std::min(fastest, keyrelay::bench::now_ms() - start);
    }
    return fastest;
  };
  for (int round = 0; round < kRounds; ++round) {
    for (const Text& line : lines) {
      for (std::size_t length = 1; length <= line.size(); ++length) {
        const keyrelay::TextView text(line.data(), length);
        const char16_t typed = line[length - 1];
        Kind kind = kWordStart;
        if (length == 1) {
          kind = kTextStart;
        } else if (typed == u' ') {
          const std::string before = word_before(line, length - 1);
          kind = std::find(std::begin(kCommonest), std::end(kCommonest), before) !=
                         std::end(kCommonest)
                     ? kSpaceAfterCommon
                     : kSpaceAfterOther;
        } else if (is_letter(typed) && is_letter(line[length - 2])) {
          kind = kInside;
        } else if (!is_letter(typed)) {
          kind = kSpaceAfterOther;  // punctuation ends a word as a space does
        }  // else a letter after a space or a mark: the first of a word
        times[kind].push_back(time_row(text));
        if (length >= 2) times[kBackspace].push_back(time_row(text.substr(0, length - 1)));
      }
    }
  }
  if (offered == 0) return 1;

  std::size_t presses = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    std::vector<double>& t = times[kind];
    presses += t.size();
    const double p50 = percentile(t, 0.5);
    const double p99 = percentile(t, 0.99);
    const double slowest = t.empty() ? 0 : t.back();
    const std::string name = kKindNames[kind];
    keyrelay::bench::report(("word suggestions, " + name + ": 99th percentile").c_str(), p99, "ms",
                            "budget of a key press's row", 1.0, 1.0);
    keyrelay::bench::report(("word suggestions, " + name + ": slowest").c_str(), slowest, "ms",
                            "budget of the slowest press", 3.0, 1.0);
    keyrelay::bench::note("%s: median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms of %zu presses",
                          name.c_str(), p50, p99, slowest, t.size());
  }
  keyrelay::bench::note("%zu presses timed, %d rounds of %zu lines, %zu learned entries, %zu "
                        "triples of this session",
                        presses, kRounds, lines.size(), entries, predictor.recent_triples());
  keyrelay::bench::note("learning a text of 750 words with everything full: median %.2f ms, "
                        "slowest %.2f ms",
                        keyrelay::bench::median(learning),
                        *std::max_element(learning.begin(), learning.end()));
  keyrelay::bench::report("reading the built-in dictionary", load_ms, "ms",
                          "budget of the dictionary's load", 20.0, 1.0);
  keyrelay::bench::note("built-in dictionary: %zu words, %zu pairs", dictionary->size(),
                        dictionary->pairs());
  return 0;
}
