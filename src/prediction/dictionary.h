#pragma once
// The words the row offers before anything is learned, each with a weight that stands for how
// common it is. Read-only once built; the engine keeps learned words apart (learned_words.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keyrelay::prediction {

struct DictionaryWord {
  std::string key;   // lower case, the order of the dictionary
  std::string word;  // as it is written ("I", "English", "don't")
  std::uint32_t weight;
};

class Dictionary {
 public:
  Dictionary() = default;
  // most_common() points into the words, which a move keeps and a copy would not.
  Dictionary(Dictionary&&) = default;
  Dictionary& operator=(Dictionary&&) = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // From the table the build makes (make_dictionary.cmake): nothing when the table is malformed.
  static std::optional<Dictionary> from_table(std::string_view table);
  // From words and weights as given, for tests and tools.
  static Dictionary from_words(std::span<const std::pair<std::string_view, std::uint32_t>> words);

  // The words whose key begins with `key_prefix` (lower case), in key order.
  std::span<const DictionaryWord> with_prefix(std::string_view key_prefix) const;
  const DictionaryWord* find(std::string_view key) const;
  // The heaviest words, heaviest first: what can follow when nothing is typed yet.
  std::span<const DictionaryWord* const> most_common() const { return most_common_; }

  double total_weight() const { return total_weight_; }
  std::size_t size() const { return words_.size(); }

 private:
  void finish();

  std::vector<DictionaryWord> words_;
  std::vector<const DictionaryWord*> most_common_;
  double total_weight_ = 0;
};

}  // namespace keyrelay::prediction
