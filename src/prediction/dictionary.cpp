#include "prediction/dictionary.h"

#include <algorithm>
#include <unordered_set>

#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

// A word's weight by its SCOWL level (10, 20, 35, 40, 50): each level is several times rarer
// than the one before.
constexpr std::uint32_t kLevelWeights[] = {1000, 300, 80, 30, 10};
// The ranked common words weigh as a Zipf curve over the top of the language: the first about
// a twentieth of running text, the three hundredth still above a plain level-10 word.
constexpr std::uint32_t kRankedWeight = 1'000'000;
constexpr std::uint32_t kRankOffset = 3;
constexpr std::size_t kMostCommon = 64;

}  // namespace

std::optional<Dictionary> Dictionary::from_table(std::string_view table) {
  Dictionary dictionary;
  std::string previous;
  std::size_t at = 0;
  auto next_line = [&](std::string_view& line) {
    if (at >= table.size()) return false;
    const std::size_t end = table.find('\n', at);
    if (end == std::string_view::npos) return false;  // every line ends in a line feed
    line = table.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string_view line;
  bool ranked_part = false;
  while (next_line(line)) {
    if (line == "#") {
      ranked_part = true;
      break;
    }
    std::size_t digits = 0;
    std::size_t shared = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
      shared = shared * 10 + static_cast<std::size_t>(line[digits] - '0');
      ++digits;
    }
    if (digits == 0 || line.size() < digits + 1 || shared > previous.size()) return std::nullopt;
    const char level = line.back();
    if (level < '1' || level > '5') return std::nullopt;
    std::string word = previous.substr(0, shared);
    word.append(line.substr(digits, line.size() - digits - 1));
    if (!is_word_text(word)) return std::nullopt;
    dictionary.words_.push_back({lower_key(word), word, kLevelWeights[level - '1']});
    previous = std::move(word);
  }
  if (!ranked_part) return std::nullopt;
  std::uint32_t rank = 0;
  while (next_line(line)) {
    const std::string key = lower_key(line);
    ++rank;
    auto found = std::lower_bound(
        dictionary.words_.begin(), dictionary.words_.end(), key,
        [](const DictionaryWord& entry, const std::string& k) { return entry.key < k; });
    // The table is sorted by key; a ranked word is always in it (the build sees to that).
    if (found == dictionary.words_.end() || found->key != key) return std::nullopt;
    found->weight = std::max(found->weight, kRankedWeight / (rank + kRankOffset));
  }
  if (at != table.size()) return std::nullopt;  // a last line cut short
  if (!std::is_sorted(dictionary.words_.begin(), dictionary.words_.end(),
                      [](const DictionaryWord& a, const DictionaryWord& b) { return a.key < b.key; })) {
    return std::nullopt;
  }
  dictionary.finish();
  return dictionary;
}

Dictionary Dictionary::from_words(
    std::span<const std::pair<std::string_view, std::uint32_t>> words) {
  Dictionary dictionary;
  std::unordered_set<std::string> seen;
  for (const auto& [word, weight] : words) {
    std::string key = lower_key(word);
    if (!seen.insert(key).second) continue;
    dictionary.words_.push_back({std::move(key), std::string(word), weight});
  }
  std::sort(dictionary.words_.begin(), dictionary.words_.end(),
            [](const DictionaryWord& a, const DictionaryWord& b) { return a.key < b.key; });
  dictionary.finish();
  return dictionary;
}

void Dictionary::finish() {
  total_weight_ = 0;
  most_common_.clear();
  for (const DictionaryWord& entry : words_) {
    total_weight_ += entry.weight;
    most_common_.push_back(&entry);
  }
  const std::size_t keep = std::min(kMostCommon, most_common_.size());
  std::partial_sort(most_common_.begin(), most_common_.begin() + static_cast<std::ptrdiff_t>(keep),
                    most_common_.end(), [](const DictionaryWord* a, const DictionaryWord* b) {
                      return a->weight != b->weight ? a->weight > b->weight : a->key < b->key;
                    });
  most_common_.resize(keep);
}

std::span<const DictionaryWord> Dictionary::with_prefix(std::string_view key_prefix) const {
  auto first = std::lower_bound(
      words_.begin(), words_.end(), key_prefix,
      [](const DictionaryWord& entry, std::string_view k) { return entry.key < k; });
  auto last = first;
  while (last != words_.end() && std::string_view(last->key).starts_with(key_prefix)) ++last;
  return {first, last};
}

const DictionaryWord* Dictionary::find(std::string_view key) const {
  auto found = std::lower_bound(
      words_.begin(), words_.end(), key,
      [](const DictionaryWord& entry, std::string_view k) { return entry.key < k; });
  return found != words_.end() && found->key == key ? &*found : nullptr;
}

}  // namespace keyrelay::prediction
