// Word suggestions for one key press, with the store full (100,000 learned words and pairs):
// the row is filled after every press, so it has to keep well inside a key press's time.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench.h"
#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"

namespace {

using keyrelay::Text;
namespace prediction = keyrelay::prediction;

// Made-up words with English letter frequencies, so the learned words crowd the same prefixes
// the dictionary's do.
std::string made_up_word(std::mt19937& random) {
  static const char kLetters[] = "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhh"
                                 "rrrrrrddddllllcccuuummmwwwffggyyppbbvkjxqz";
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::uniform_int_distribution<int> length(3, 10);
  std::string word;
  const int n = length(random);
  for (int i = 0; i < n; ++i) word += kLetters[letter(random)];
  return word;
}

}  // namespace

int wmain() {
  const double load_start = keyrelay::bench::now_ms();
  const std::optional<prediction::Dictionary> dictionary =
      prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  const double load_ms = keyrelay::bench::now_ms() - load_start;
  if (!dictionary) return 1;

  prediction::Predictor predictor(*dictionary);
  prediction::LearnedWords learned;
  std::mt19937 random(42);
  std::vector<std::string> words;
  while (learned.entries() < 50'000) {
    words.push_back(made_up_word(random));
    learned.add_word(words.back(), 1 + static_cast<std::uint32_t>(random() % 20));
  }
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  while (learned.entries() < prediction::LearnedWords::kDefaultCap) {
    learned.add_pair(words[pick(random)], words[pick(random)]);
  }
  learned.tick();
  predictor.replace_learned(std::move(learned));

  // Every press of a sentence typed letter by letter, the row filled after each.
  const Text sentence =
      u"Thank you for the letter. I think we should meet on Friday afternoon if that works "
      u"for you, and then we can talk about the plans for the garden.";
  std::vector<double> times;
  std::size_t offered = 0;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t length = 0; length <= sentence.size(); ++length) {
      const keyrelay::TextView text(sentence.data(), length);
      const double start = keyrelay::bench::now_ms();
      offered += predictor.suggest(text).size();
      times.push_back(keyrelay::bench::now_ms() - start);
    }
  }
  if (offered == 0) return 1;
  keyrelay::bench::report("word suggestions for one key press, 100,000 learned entries",
                          keyrelay::bench::median(times), "ms", "budget of a key press's row",
                          1.0, 1.0);
  std::sort(times.begin(), times.end());
  keyrelay::bench::report("word suggestions for one key press, slowest of 3,000", times.back(),
                          "ms", "budget of a key press's row", 1.0, 0);
  keyrelay::bench::report("reading the built-in dictionary (70,000 words)", load_ms, "ms",
                          "budget of a key press's row", 1.0, 0);
  return 0;
}
