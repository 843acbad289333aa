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

  // The words that follow `first_key` (or kSentenceStart) in the pairs the dictionary knows,
  // in the words' order, with the sum of their weights.
  struct Followers {
    std::vector<DictionaryFollower> words;
    double total = 0;
    // Appends the `most` heaviest of those whose key begins with the prefix whose words are
    // `under` (from with_prefix), heaviest first; the weight of one, 0 when it is not there.
    void best(std::span<const DictionaryWord> under, std::size_t most,
              std::vector<DictionaryFollower>& out) const;
    float weight(const DictionaryWord& word) const;
  };
  Followers followers(std::string_view first_key) const;

  double total_weight() const { return total_weight_; }
  std::size_t size() const { return words_.size(); }
  std::size_t pairs() const { return pair_count_; }

 private:
  // Adds a word and its lower-case key to the text; the views are made by finish().
  void add(std::string_view word, float weight);
  void finish();
  // Reads the followers of one line of the pairs' part (make_dictionary.js); false when the line
  // is malformed.
  bool read_followers(std::string_view line, Followers& out) const;
  // Keeps the pairs' part of a table and finds its lines; false when it is malformed.
  bool index_pairs(std::string_view pairs);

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
  // The pairs, kept as the table writes them and read for one first word when asked: reading
  // them all would cost the load more than the few words a press asks about. pair_lines_[i] is
  // where the followers of the word at place pair_firsts_[i] are in pairs_text_; the start of a
  // sentence's come first.
  std::string pairs_text_;
  std::vector<std::uint32_t> pair_firsts_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pair_lines_;  // offset, length
  std::pair<std::uint32_t, std::uint32_t> sentence_start_line_{0, 0};
  std::size_t pair_count_ = 0;
  double total_weight_ = 0;
};

}  // namespace keyrelay::prediction
