#pragma once
// The words the row offers before anything is learned, each with a weight that stands for how
// often it is written (its count in a large body of English), and the word pairs with theirs.
// Read-only once built; the engine keeps learned words apart (learned_words.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "prediction/range_best.h"

namespace keyrelay::prediction {

struct DictionaryWord {
  std::string_view key;   // lower case, the order of the dictionary
  std::string_view word;  // as it is written ("I", "English", "don't")
  float weight;
};

// A word that follows another, with the weight of the pair.
struct DictionaryFollower {
  const DictionaryWord* word;
  float weight;
};

class Dictionary {
 public:
  // What stands as the first word of a pair whose second begins a sentence.
  static constexpr std::string_view kSentenceStart = ".";

  Dictionary() = default;
  // The words point into the dictionary's own text, which a move keeps and a copy would not.
  Dictionary(Dictionary&&) = default;
  Dictionary& operator=(Dictionary&&) = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // From the table the build makes (make_dictionary.js): nothing when the table is malformed.
  static std::optional<Dictionary> from_table(std::string_view table);
  // From words and weights as given, and pairs ("of the", ". I" for a sentence's first word)
  // most common first, weighted as a Zipf curve over their rank: for tests and tools.
  static Dictionary from_words(std::span<const std::pair<std::string_view, std::uint32_t>> words,
                               std::span<const std::string_view> pairs = {});

  // The words whose key begins with `key_prefix` (lower case), in key order.
  std::span<const DictionaryWord> with_prefix(std::string_view key_prefix) const;
  // Appends the `most` heaviest of them, heaviest first.
  void best_with_prefix(std::string_view key_prefix, std::size_t most,
                        std::vector<const DictionaryWord*>& out) const;
  const DictionaryWord* find(std::string_view key) const;

  // Appends the `most` heaviest of the words that follow `first_key` (or kSentenceStart) and
  // whose key begins with `key_prefix`, heaviest first.
  void best_followers(std::string_view first_key, std::string_view key_prefix, std::size_t most,
                      std::vector<DictionaryFollower>& out) const;
  // The weight of the pair, 0 when it is not known.
  float pair_weight(std::string_view first_key, const DictionaryWord& second) const;
  // The sum of the weights of every pair that begins with `first_key`.
  double followers_weight(std::string_view first_key) const;

  double total_weight() const { return total_weight_; }
  std::size_t size() const { return words_.size(); }
  std::size_t pairs() const { return followers_.size(); }

 private:
  // Adds a word and its lower-case key to the text; the views are made by finish().
  void add(std::string_view word, float weight);
  void finish();
  // Where the followers of a first word (its place, or size() for the start of a sentence) lie.
  std::optional<std::size_t> context(std::string_view first_key) const;
  std::pair<std::size_t, std::size_t> follower_span(std::size_t first) const {
    if (first + 1 >= follower_start_.size()) return {0, 0};  // an empty dictionary
    return {follower_start_[first], follower_start_[first + 1]};
  }
  // From (first, second, weight), first in 0..size() (size() the start of a sentence).
  void set_pairs(std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, float>>> pairs);

  // Every key, and every word whose form is not its key, one after another: one allocation
  // for the lot, where a string each would cost start-up time and memory.
  std::vector<char> text_;
  struct Place {
    std::uint32_t key_at, form_at;
    std::uint8_t length;
  };
  std::vector<Place> places_;
  std::vector<DictionaryWord> words_;
  RangeBest best_words_;
  // The pairs, by their first word's place, then by the second's: followers_[i] is the place of
  // a second word, its pair's weight in best_followers_.
  std::vector<std::uint32_t> follower_start_;  // size() + 2 entries
  std::vector<std::uint32_t> followers_;
  std::vector<float> followers_total_;  // size() + 1 entries
  RangeBest best_followers_;
  double total_weight_ = 0;
};

}  // namespace keyrelay::prediction
