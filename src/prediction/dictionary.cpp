#include "prediction/dictionary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

// The table's weights (make_dictionary.js): two digits of this alphabet, a count's
// round(35 * ln(count / 1000)).
constexpr std::string_view kWeightDigits = "!#$%&(*+,-./:;<=>?@[\\]^_`{|}~";
constexpr double kWeightScale = 35;
constexpr std::size_t kWeightValues = kWeightDigits.size() * kWeightDigits.size();
// The pairs of from_words weigh as a Zipf curve over their rank.
constexpr double kRankedWeight = 1'000'000;
constexpr double kRankOffset = 3;

int weight_digit(char c) {
  static const std::array<signed char, 256> digits = [] {
    std::array<signed char, 256> out{};
    out.fill(-1);
    for (std::size_t i = 0; i < kWeightDigits.size(); ++i) {
      out[static_cast<unsigned char>(kWeightDigits[i])] = static_cast<signed char>(i);
    }
    return out;
  }();
  return digits[static_cast<unsigned char>(c)];
}

const std::array<float, kWeightValues>& weights_by_code() {
  static const std::array<float, kWeightValues> weights = [] {
    std::array<float, kWeightValues> out{};
    for (std::size_t i = 0; i < kWeightValues; ++i) {
      out[i] = static_cast<float>(std::exp(static_cast<double>(i) / kWeightScale));
    }
    return out;
  }();
  return weights;
}

int base62_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

// Reads the two weight digits at `line[at]`; a negative weight when there are none.
float read_weight(std::string_view line, std::size_t& at) {
  if (at + 2 > line.size()) return -1;
  const int high = weight_digit(line[at]);
  const int low = weight_digit(line[at + 1]);
  if (high < 0 || low < 0) return -1;
  at += 2;
  return weights_by_code()[static_cast<std::size_t>(high) * kWeightDigits.size() +
                           static_cast<std::size_t>(low)];
}

// Reads a base-62 number at `line[at]`; false when there is none or it is too large.
bool read_number(std::string_view line, std::size_t& at, std::uint32_t& out) {
  std::uint64_t value = 0;
  const std::size_t from = at;
  while (at < line.size() && base62_digit(line[at]) >= 0) {
    value = value * 62 + static_cast<std::uint64_t>(base62_digit(line[at]));
    if (value > 0xFFFFFFu) return false;
    ++at;
  }
  out = static_cast<std::uint32_t>(value);
  return at > from;
}

}  // namespace

void Dictionary::add(std::string_view word, float weight) {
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
  // About one word in seven characters of the words' part; a word's key and form take less
  // than two of its characters.
  dictionary.text_.reserve(table.size());
  dictionary.places_.reserve(table.size() / 10);
  dictionary.words_.reserve(table.size() / 10);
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
  bool pairs_part = false;
  while (next_line(line)) {
    if (line == "#") {
      pairs_part = true;
      break;
    }
    std::size_t digits = 0;
    std::size_t shared = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 3) {
      shared = shared * 10 + static_cast<std::size_t>(line[digits] - '0');
      ++digits;
    }
    if (digits == 0 || line.size() < digits + 2 || shared > previous.size()) return std::nullopt;
    std::size_t weight_at = line.size() - 2;
    const float weight = read_weight(line, weight_at);
    if (weight < 0) return std::nullopt;
    previous.resize(shared);
    previous.append(line.substr(digits, line.size() - 2 - digits));
    if (!is_word_text(previous) || previous.size() > 255) return std::nullopt;
    dictionary.add(previous, weight);
  }
  if (!pairs_part) return std::nullopt;
  dictionary.finish();
  for (std::size_t i = 1; i < dictionary.words_.size(); ++i) {
    if (!(dictionary.words_[i - 1].key < dictionary.words_[i].key)) return std::nullopt;
  }

  // The pairs: first the start of a sentence's followers, then each first word's in order.
  const auto n = static_cast<std::uint32_t>(dictionary.words_.size());
  std::vector<std::uint32_t> seconds;
  std::vector<float> weights;
  seconds.reserve(table.size() / 4);
  weights.reserve(table.size() / 4);
  dictionary.follower_start_.assign(n + 2, 0);
  auto read_followers = [&](std::string_view rest) {
    std::size_t pos = 0;
    std::uint32_t place = 0;
    bool first = true;
    while (pos < rest.size()) {
      std::uint32_t step = 0;
      if (!read_number(rest, pos, step) || (!first && step == 0)) return false;
      place += step;
      const float weight = read_weight(rest, pos);
      if (weight < 0 || place >= n) return false;
      seconds.push_back(place);
      weights.push_back(weight);
      first = false;
    }
    return true;
  };
  if (!next_line(line) || !line.starts_with(". ") || !read_followers(line.substr(2))) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> start_seconds(seconds.begin(), seconds.end());
  std::vector<float> start_weights(weights.begin(), weights.end());
  seconds.clear();
  weights.clear();
  std::uint32_t first_place = 0;
  bool any = false;
  std::uint32_t filled = 0;  // follower_start_ is set for every first word before this
  while (next_line(line)) {
    std::size_t pos = 0;
    std::uint32_t step = 0;
    if (!read_number(line, pos, step) || (any && step == 0) || pos >= line.size() ||
        line[pos] != ' ') {
      return std::nullopt;
    }
    first_place += step;
    if (first_place >= n) return std::nullopt;
    any = true;
    while (filled <= first_place) dictionary.follower_start_[filled++] = static_cast<std::uint32_t>(seconds.size());
    if (!read_followers(line.substr(pos + 1))) return std::nullopt;
  }
  if (at != table.size()) return std::nullopt;  // a last line cut short
  while (filled <= n) dictionary.follower_start_[filled++] = static_cast<std::uint32_t>(seconds.size());
  seconds.insert(seconds.end(), start_seconds.begin(), start_seconds.end());
  weights.insert(weights.end(), start_weights.begin(), start_weights.end());
  dictionary.follower_start_[n + 1] = static_cast<std::uint32_t>(seconds.size());

  dictionary.followers_ = std::move(seconds);
  dictionary.followers_total_.assign(n + 1, 0);
  for (std::uint32_t first = 0; first <= n; ++first) {
    const auto [from, to] = dictionary.follower_span(first);
    double total = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (i > from && dictionary.followers_[i] <= dictionary.followers_[i - 1]) return std::nullopt;
      total += weights[i];
    }
    dictionary.followers_total_[first] = static_cast<float>(total);
  }
  dictionary.best_followers_.build(std::move(weights));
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
  for (const auto& [key, entry] : sorted) {
    dictionary.add(entry.first, static_cast<float>(entry.second));
  }
  dictionary.finish();
  std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, float>>> ranked;
  const auto n = static_cast<std::uint32_t>(dictionary.words_.size());
  double rank = 0;
  for (std::string_view pair : pairs) {
    const std::size_t space = pair.find(' ');
    if (space == std::string_view::npos) continue;
    const std::optional<std::size_t> first = dictionary.context(lower_key(pair.substr(0, space)));
    const DictionaryWord* second = dictionary.find(lower_key(pair.substr(space + 1)));
    if (!first || second == nullptr) continue;
    ++rank;
    ranked.push_back({static_cast<std::uint32_t>(*first),
                      {static_cast<std::uint32_t>(second - dictionary.words_.data()),
                       static_cast<float>(kRankedWeight / (rank + kRankOffset))}});
  }
  std::sort(ranked.begin(), ranked.end());
  dictionary.follower_start_.assign(n + 2, 0);
  dictionary.followers_total_.assign(n + 1, 0);
  std::vector<float> weights;
  std::size_t next = 0;
  for (std::uint32_t first = 0; first <= n; ++first) {
    dictionary.follower_start_[first] = static_cast<std::uint32_t>(dictionary.followers_.size());
    for (; next < ranked.size() && ranked[next].first == first; ++next) {
      dictionary.followers_.push_back(ranked[next].second.first);
      weights.push_back(ranked[next].second.second);
      dictionary.followers_total_[first] += ranked[next].second.second;
    }
  }
  dictionary.follower_start_[n + 1] = static_cast<std::uint32_t>(dictionary.followers_.size());
  dictionary.best_followers_.build(std::move(weights));
  return dictionary;
}

void Dictionary::finish() {
  std::vector<float> weights;
  weights.reserve(words_.size());
  total_weight_ = 0;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const Place& place = places_[i];
    words_[i].key = {text_.data() + place.key_at, place.length};
    words_[i].word = {text_.data() + place.form_at, place.length};
    weights.push_back(words_[i].weight);
    total_weight_ += words_[i].weight;
  }
  best_words_.build(std::move(weights));
}

std::span<const DictionaryWord> Dictionary::with_prefix(std::string_view key_prefix) const {
  auto first = std::lower_bound(
      words_.begin(), words_.end(), key_prefix,
      [](const DictionaryWord& entry, std::string_view k) { return entry.key < k; });
  // The first key past every key that begins with the prefix.
  auto last = std::upper_bound(first, words_.end(), key_prefix,
                               [](std::string_view k, const DictionaryWord& entry) {
                                 return k < entry.key.substr(0, k.size());
                               });
  return {first, last};
}

void Dictionary::best_with_prefix(std::string_view key_prefix, std::size_t most,
                                  std::vector<const DictionaryWord*>& out) const {
  const std::span<const DictionaryWord> range = with_prefix(key_prefix);
  if (range.empty()) return;
  const auto first = static_cast<std::size_t>(range.data() - words_.data());
  std::vector<std::uint32_t> places;
  best_words_.best(first, first + range.size(), most, places);
  for (std::uint32_t place : places) out.push_back(&words_[place]);
}

const DictionaryWord* Dictionary::find(std::string_view key) const {
  auto found = std::lower_bound(
      words_.begin(), words_.end(), key,
      [](const DictionaryWord& entry, std::string_view k) { return entry.key < k; });
  return found != words_.end() && found->key == key ? &*found : nullptr;
}

std::optional<std::size_t> Dictionary::context(std::string_view first_key) const {
  if (first_key == kSentenceStart) return words_.size();
  const DictionaryWord* word = find(first_key);
  if (word == nullptr) return std::nullopt;
  return static_cast<std::size_t>(word - words_.data());
}

void Dictionary::best_followers(std::string_view first_key, std::string_view key_prefix,
                                std::size_t most, std::vector<DictionaryFollower>& out) const {
  const std::optional<std::size_t> first = context(first_key);
  if (!first) return;
  const auto [from, to] = follower_span(*first);
  if (from == to) return;
  // The followers are in the words' order, so those under the prefix are one stretch of them.
  std::size_t lo = from;
  std::size_t hi = to;
  if (!key_prefix.empty()) {
    const std::span<const DictionaryWord> range = with_prefix(key_prefix);
    if (range.empty()) return;
    const auto begin = static_cast<std::uint32_t>(range.data() - words_.data());
    const auto end = static_cast<std::uint32_t>(begin + range.size());
    lo = static_cast<std::size_t>(
        std::lower_bound(followers_.begin() + static_cast<std::ptrdiff_t>(from),
                         followers_.begin() + static_cast<std::ptrdiff_t>(to), begin) -
        followers_.begin());
    hi = static_cast<std::size_t>(
        std::lower_bound(followers_.begin() + static_cast<std::ptrdiff_t>(lo),
                         followers_.begin() + static_cast<std::ptrdiff_t>(to), end) -
        followers_.begin());
  }
  std::vector<std::uint32_t> places;
  best_followers_.best(lo, hi, most, places);
  for (std::uint32_t place : places) {
    out.push_back({&words_[followers_[place]], best_followers_.weight(place)});
  }
}

float Dictionary::pair_weight(std::string_view first_key, const DictionaryWord& second) const {
  const std::optional<std::size_t> first = context(first_key);
  if (!first) return 0;
  const auto [from, to] = follower_span(*first);
  const auto place = static_cast<std::uint32_t>(&second - words_.data());
  auto found = std::lower_bound(followers_.begin() + static_cast<std::ptrdiff_t>(from),
                                followers_.begin() + static_cast<std::ptrdiff_t>(to), place);
  if (found == followers_.begin() + static_cast<std::ptrdiff_t>(to) || *found != place) return 0;
  return best_followers_.weight(static_cast<std::size_t>(found - followers_.begin()));
}

double Dictionary::followers_weight(std::string_view first_key) const {
  const std::optional<std::size_t> first = context(first_key);
  return first && *first < followers_total_.size() ? followers_total_[*first] : 0.0;
}

}  // namespace keyrelay::prediction
