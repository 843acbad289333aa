#pragma once
// The words the row offers before anything is learned, each with a weight that stands for how
// common it is. Read-only once built; the engine keeps learned words apart (learned_words.h).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keyrelay::prediction {

struct DictionaryWord {
  std::string_view key;   // lower case, the order of the dictionary
  std::string_view word;  // as it is written ("I", "English", "don't")
  std::uint32_t weight;
};

// A word that commonly follows another, with its weight among that word's followers.
struct DictionaryFollower {
  std::string key;
  std::uint32_t weight;
};

class Dictionary {
 public:
  Dictionary() = default;
  // The words point into the dictionary's own text, which a move keeps and a copy would not.
  Dictionary(Dictionary&&) = default;
  Dictionary& operator=(Dictionary&&) = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // From the table the build makes (make_dictionary.cmake): nothing when the table is malformed.
  static std::optional<Dictionary> from_table(std::string_view table);
  // From words and weights as given, and pairs ("of the") most common first, for tests and tools.
  static Dictionary from_words(std::span<const std::pair<std::string_view, std::uint32_t>> words,
                               std::span<const std::string_view> pairs = {});

  // The words whose key begins with `key_prefix` (lower case), in key order.
  std::span<const DictionaryWord> with_prefix(std::string_view key_prefix) const;
  const DictionaryWord* find(std::string_view key) const;
  // The heaviest words, heaviest first: what can follow when nothing is typed yet.
  std::span<const DictionaryWord* const> most_common() const { return most_common_; }

  // The words that commonly follow `key`, or nothing; with the sum of their weights.
  const std::vector<DictionaryFollower>* followers(std::string_view key) const;
  std::uint32_t followers_weight(std::string_view key) const;

  double total_weight() const { return total_weight_; }
  std::size_t size() const { return words_.size(); }

 private:
  // Adds a word and its lower-case key to the text; the views are made by finish().
  void add(std::string_view word, std::uint32_t weight);
  void finish();
  void rank_most_common();
  bool add_pairs(std::span<const std::string_view> pairs);

  // Every key, and every word whose form is not its key, one after another: one allocation
  // for the lot, where a string each would cost start-up time and memory.
  std::vector<char> text_;
  struct Place {
    std::uint32_t key_at, form_at;
    std::uint8_t length;
  };
  std::vector<Place> places_;
  std::vector<DictionaryWord> words_;
  std::vector<const DictionaryWord*> most_common_;
  struct Followers {
    std::vector<DictionaryFollower> words;
    std::uint32_t total = 0;
  };
  std::map<std::string, Followers, std::less<>> pairs_;
  double total_weight_ = 0;
};

}  // namespace keyrelay::prediction
