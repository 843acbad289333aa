#include "prediction/dictionary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

constexpr std::array<signed char, 256> kWeightDigitValues = [] {
  std::array<signed char, 256> out{};
  out.fill(-1);
  for (std::size_t i = 0; i < kWeightDigits.size(); ++i) {
    out[static_cast<unsigned char>(kWeightDigits[i])] = static_cast<signed char>(i);
  }
  return out;
}();

int weight_digit(char c) { return kWeightDigitValues[static_cast<unsigned char>(c)]; }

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
float read_weight(std::string_view line, std::size_t& at,
                  const std::array<float, kWeightValues>& weights) {
  if (at + 2 > line.size()) return -1;
  const int high = weight_digit(line[at]);
  const int low = weight_digit(line[at + 1]);
  if (high < 0 || low < 0) return -1;
  at += 2;
  return weights[static_cast<std::size_t>(high) * kWeightDigits.size() +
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

std::string base62(std::uint32_t n) {
  static constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[n % 62]);
    n /= 62;
  } while (n > 0);
  return out;
}

std::string weight_code(double weight) {
  const double value = std::round(kWeightScale * std::log(std::max(weight, 1.0)));
  const auto code = static_cast<std::size_t>(std::min(value, static_cast<double>(kWeightValues - 1)));
  return {kWeightDigits[code / kWeightDigits.size()], kWeightDigits[code % kWeightDigits.size()]};
}

}  // namespace

void Dictionary::add(std::string_view word, float weight) {
  const std::size_t key_at = text_.size();
  text_.insert(text_.end(), word.begin(), word.end());
  bool has_capital = false;
  for (std::size_t i = key_at; i < text_.size(); ++i) {
    char& c = text_[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
      has_capital = true;
    }
  }
  const std::size_t form_at = has_capital ? text_.size() : key_at;
  if (has_capital) text_.insert(text_.end(), word.begin(), word.end());
  places_.push_back({static_cast<std::uint32_t>(key_at), static_cast<std::uint32_t>(form_at),
                     static_cast<std::uint8_t>(word.size())});
  words_.push_back({{}, {}, weight});
}

std::optional<Dictionary> Dictionary::from_table(std::string_view table) {
  Dictionary dictionary;
  const std::array<float, kWeightValues>& weight_of = weights_by_code();
  // One word a line up to the "#"; a word's key and form take less than twice its line's
  // characters and the shared characters.
  const std::size_t words_end = std::min(table.find("\n#\n"), table.size());
  const std::size_t lines = words_end / 4;  // five or six characters a line
  dictionary.text_.reserve(words_end * 3);
  dictionary.places_.reserve(lines);
  dictionary.words_.reserve(lines);
  // The word of the line before, which the next shares its first characters with.
  char previous[256];
  std::size_t previous_size = 0;
  std::size_t at = 0;
  bool pairs_part = false;
  const char* const text = table.data();
  while (at < table.size()) {
    const char* line = text + at;
    const auto* end = static_cast<const char*>(std::memchr(line, '\n', table.size() - at));
    if (end == nullptr) return std::nullopt;  // every line ends in a line feed
    at = static_cast<std::size_t>(end - text) + 1;
    const auto size = static_cast<std::size_t>(end - line);
    if (size == 1 && line[0] == '#') {
      pairs_part = true;
      break;
    }
    std::size_t digits = 0;
    std::size_t shared = 0;
    while (digits < size && digits < 3 && line[digits] >= '0' && line[digits] <= '9') {
      shared = shared * 10 + static_cast<std::size_t>(line[digits] - '0');
      ++digits;
    }
    if (digits == 0 || size < digits + 2 || shared > previous_size ||
        shared + size - digits - 2 > sizeof previous) {
      return std::nullopt;
    }
    std::size_t weight_at = size - 2;
    const float weight = read_weight({line, size}, weight_at, weight_of);
    if (weight < 0) return std::nullopt;
    std::memcpy(previous + shared, line + digits, size - digits - 2);
    previous_size = shared + size - digits - 2;
    const std::string_view word(previous, previous_size);
    if (!is_word_text(word)) return std::nullopt;
    dictionary.add(word, weight);
  }
  if (!pairs_part) return std::nullopt;
  dictionary.finish();
  for (std::size_t i = 1; i < dictionary.words_.size(); ++i) {
    if (!(dictionary.words_[i - 1].key < dictionary.words_[i].key)) return std::nullopt;
  }

  // The pairs: the start of a sentence's followers, then a line for each first word in order,
  // each only found here, and read when asked for.
  if (!dictionary.index_pairs(table.substr(at))) return std::nullopt;
  return dictionary;
}

bool Dictionary::index_pairs(std::string_view pairs) {
  pairs_text_ = std::string(pairs);
  const std::string_view text(pairs_text_);
  const auto n = static_cast<std::uint32_t>(words_.size());
  if (!text.starts_with(". ")) return false;
  std::size_t at = 0;
  std::uint32_t first_place = 0;
  bool first_line = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;  // a last line cut short
    const std::string_view line = text.substr(at, end - at);
    if (first_line) {
      sentence_start_line_ = {static_cast<std::uint32_t>(at + 2),
                              static_cast<std::uint32_t>(line.size() - 2)};
    } else {
      std::size_t pos = 0;
      std::uint32_t step = 0;
      if (!read_number(line, pos, step) || (!pair_firsts_.empty() && step == 0) ||
          pos >= line.size() || line[pos] != ' ') {
        return false;
      }
      first_place += step;
      if (first_place >= n) return false;
      pair_firsts_.push_back(first_place);
      pair_lines_.push_back({static_cast<std::uint32_t>(at + pos + 1),
                             static_cast<std::uint32_t>(line.size() - pos - 1)});
    }
    first_line = false;
    at = end + 1;
  }
  // Every follower ends in its two weight digits.
  std::size_t digits = 0;
  for (char c : text) digits += weight_digit(c) >= 0 ? 1 : 0;
  pair_count_ = digits / 2;
  return true;
}

bool Dictionary::read_followers(std::string_view line, Followers& out) const {
  const std::array<float, kWeightValues>& weight_of = weights_by_code();
  std::size_t pos = 0;
  std::uint32_t place = 0;
  while (pos < line.size()) {
    std::uint32_t step = 0;
    if (!read_number(line, pos, step) || (!out.words.empty() && step == 0)) return false;
    place += step;
    const float weight = read_weight(line, pos, weight_of);
    if (weight < 0 || place >= words_.size()) return false;
    out.words.push_back({&words_[place], weight});
    out.total += weight;
  }
  return true;
}

Dictionary::Followers Dictionary::followers(std::string_view first_key) const {
  Followers out;
  std::pair<std::uint32_t, std::uint32_t> line{0, 0};
  if (first_key == kSentenceStart) {
    line = sentence_start_line_;
  } else {
    const DictionaryWord* word = find(first_key);
    if (word == nullptr) return out;
    const auto place = static_cast<std::uint32_t>(word - words_.data());
    auto found = std::lower_bound(pair_firsts_.begin(), pair_firsts_.end(), place);
    if (found == pair_firsts_.end() || *found != place) return out;
    line = pair_lines_[static_cast<std::size_t>(found - pair_firsts_.begin())];
  }
  // A malformed line offers nothing rather than part of itself.
  if (!read_followers(std::string_view(pairs_text_).substr(line.first, line.second), out)) {
    return {};
  }
  return out;
}

void Dictionary::Followers::best(std::span<const DictionaryWord> under, std::size_t most,
                                 std::vector<DictionaryFollower>& out) const {
  // The followers are in the words' order, so those under a prefix are one stretch of them;
  // a word's followers are at most a few thousand, however much is learned.
  auto lo = words.begin();
  auto hi = words.end();
  if (!under.empty()) {
    const DictionaryWord* begin = under.data();
    const DictionaryWord* end = under.data() + under.size();
    lo = std::lower_bound(words.begin(), words.end(), begin,
                          [](const DictionaryFollower& f, const DictionaryWord* w) { return f.word < w; });
    hi = std::lower_bound(lo, words.end(), end,
                          [](const DictionaryFollower& f, const DictionaryWord* w) { return f.word < w; });
  }
  const std::size_t first_out = out.size();
  auto heavier = [](const DictionaryFollower& a, const DictionaryFollower& b) {
    return a.weight > b.weight || (a.weight == b.weight && a.word < b.word);
  };
  for (auto it = lo; it != hi; ++it) {
    if (out.size() - first_out < most) {
      out.push_back(*it);
      std::push_heap(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(), heavier);
    } else if (heavier(*it, out[first_out])) {
      std::pop_heap(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(), heavier);
      out.back() = *it;
      std::push_heap(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(), heavier);
    }
  }
  std::sort_heap(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(), heavier);
}

float Dictionary::Followers::weight(const DictionaryWord& word) const {
  auto found = std::lower_bound(words.begin(), words.end(), &word,
                                [](const DictionaryFollower& f, const DictionaryWord* w) { return f.word < w; });
  return found != words.end() && found->word == &word ? found->weight : 0.0f;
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
  // The pairs as the table writes them (make_dictionary.js), weighted by rank.
  std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, double>>> ranked;
  double rank = 0;
  for (std::string_view pair : pairs) {
    const std::size_t space = pair.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string first_key = lower_key(pair.substr(0, space));
    const DictionaryWord* first = dictionary.find(first_key);
    const DictionaryWord* second = dictionary.find(lower_key(pair.substr(space + 1)));
    if ((first == nullptr && first_key != kSentenceStart) || second == nullptr) continue;
    ++rank;
    // The start of a sentence sorts first, as its line comes first.
    const std::uint32_t first_place =
        first == nullptr ? 0 : static_cast<std::uint32_t>(first - dictionary.words_.data()) + 1;
    ranked.push_back({first_place, {static_cast<std::uint32_t>(second - dictionary.words_.data()),
                                    kRankedWeight / (rank + kRankOffset)}});
  }
  std::sort(ranked.begin(), ranked.end());
  std::string text = ". ";
  std::uint32_t line_first = 0;
  std::uint32_t last_first = 0;
  std::uint32_t last_second = 0;
  for (const auto& [first_place, second] : ranked) {
    if (first_place != line_first) {
      text += '\n';
      text += base62(first_place - 1 - (last_first == 0 ? 0 : last_first - 1));
      text += ' ';
      last_first = first_place;
      line_first = first_place;
      last_second = 0;
    }
    text += base62(second.first - last_second);
    text += weight_code(second.second);
    last_second = second.first;
  }
  text += '\n';
  dictionary.index_pairs(text);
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

}  // namespace keyrelay::prediction
