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

void Dictionary::add(std::string_view word, std::uint32_t weight) {
  const auto key_at = static_cast<std::uint32_t>(text_.size());
  bool has_capital = false;
  for (char c : word) {
    has_capital = has_capital || (c >= 'A' && c <= 'Z');
    text_.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  const auto form_at = static_cast<std::uint32_t>(text_.size());
  if (has_capital) text_.insert(text_.end(), word.begin(), word.end());
  places_.push_back({key_at, has_capital ? form_at : key_at, static_cast<std::uint8_t>(word.size())});
  words_.push_back({{}, {}, weight});
}

std::optional<Dictionary> Dictionary::from_table(std::string_view table) {
  Dictionary dictionary;
  // About one word in six characters of the table; a word's key and form take less than two.
  dictionary.text_.reserve(table.size() * 2);
  dictionary.places_.reserve(table.size() / 5);
  dictionary.words_.reserve(table.size() / 5);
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
  bool pairs_part = false;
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
    previous.resize(shared);
    previous.append(line.substr(digits, line.size() - digits - 1));
    if (!is_word_text(previous) || previous.size() > 255) return std::nullopt;
    // Within a level the shorter word is the more common, as across the whole language.
    const auto weight =
        kLevelWeights[level - '1'] * 8 / static_cast<std::uint32_t>(previous.size() + 4);
    dictionary.add(previous, weight);
  }
  dictionary.finish();
  if (!ranked_part) return std::nullopt;
  std::uint32_t rank = 0;
  while (next_line(line)) {
    if (line == "#") {
      pairs_part = true;
      break;
    }
    const std::string key = lower_key(line);
    ++rank;
    // The table is sorted by key; a ranked word is always in it (the build sees to that).
    auto found = std::lower_bound(
        dictionary.words_.begin(), dictionary.words_.end(), key,
        [](const DictionaryWord& entry, const std::string& k) { return entry.key < k; });
    if (found == dictionary.words_.end() || found->key != key) return std::nullopt;
    found->weight = std::max(found->weight, kRankedWeight / (rank + kRankOffset));
  }
  std::vector<std::string_view> pairs;
  while (next_line(line)) pairs.push_back(line);
  if (!pairs_part || at != table.size()) return std::nullopt;  // a last line cut short
  if (!dictionary.add_pairs(pairs)) return std::nullopt;
  if (!std::is_sorted(dictionary.words_.begin(), dictionary.words_.end(),
                      [](const DictionaryWord& a, const DictionaryWord& b) { return a.key < b.key; })) {
    return std::nullopt;
  }
  dictionary.rank_most_common();
  return dictionary;
}

Dictionary Dictionary::from_words(
    std::span<const std::pair<std::string_view, std::uint32_t>> words,
    std::span<const std::string_view> pairs) {
  Dictionary dictionary;
  std::vector<std::pair<std::string, std::pair<std::string_view, std::uint32_t>>> sorted;
  std::unordered_set<std::string> seen;
  for (const auto& [word, weight] : words) {
    std::string key = lower_key(word);
    if (!seen.insert(key).second) continue;
    sorted.push_back({std::move(key), {word, weight}});
  }
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [key, entry] : sorted) dictionary.add(entry.first, entry.second);
  dictionary.finish();
  dictionary.rank_most_common();
  dictionary.add_pairs(pairs);
  return dictionary;
}

bool Dictionary::add_pairs(std::span<const std::string_view> pairs) {
  std::uint32_t rank = 0;
  for (std::string_view pair : pairs) {
    const std::size_t space = pair.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view first = pair.substr(0, space);
    const std::string_view second = pair.substr(space + 1);
    // "." stands for the start of a sentence, as among the learned pairs.
    if (!(is_word_text(first) || first == ".") || !is_word_text(second)) return false;
    ++rank;
    // The same Zipf curve as the words, over the pairs.
    const std::uint32_t weight = kRankedWeight / (rank + kRankOffset);
    Followers& followers = pairs_[lower_key(first)];
    followers.words.push_back({lower_key(second), weight});
    followers.total += weight;
  }
  return true;
}

const std::vector<DictionaryFollower>* Dictionary::followers(std::string_view key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? nullptr : &it->second.words;
}

std::uint32_t Dictionary::followers_weight(std::string_view key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? 0 : it->second.total;
}

void Dictionary::finish() {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const Place& place = places_[i];
    words_[i].key = {text_.data() + place.key_at, place.length};
    words_[i].word = {text_.data() + place.form_at, place.length};
  }
}

void Dictionary::rank_most_common() {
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
