/*
 * Counts how often words and ordered pairs of words are used, holds the store to a cap, and turns
 * it into text and back. Adding a word or pair stamps it with the clock; tick() then moves the
 * clock on and applies the cap, so everything from one text is added before the tick. While the
 * ranked indexes are built they point at the map nodes, so each change to the maps is made in them
 * too; without them the cap is kept by a pass over all entries. Reading goes through salvage(),
 * and parse() takes its result only when nothing was found wrong.
 */
#include "prediction/learned_words.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

constexpr std::string_view kFooter = "# end, entries: ";
// Half the range of the type, so two counts within the limit can be added without wrapping.
constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max() / 2;

// Compares a with the room that b leaves instead of testing the sum. With a = 2147483000 and b =
// 1000 the room ends at 2147482647, so the answer is kMaxCount, 2147483647. Clipping b first keeps
// the subtraction from going below zero.
std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  return a > kMaxCount - std::min(b, kMaxCount) ? kMaxCount : a + b;
}

// Takes plain digits only: a leading zero (so "0" itself), a sign, anything after the digits or a
// number above kMaxCount fails. `out` may have been written even then, so it means something only
// when this returns true.
bool parse_count(std::string_view digits, std::uint32_t& out) {
  if (digits.empty() || digits.front() == '0') return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return error == std::errc() && end == digits.data() + digits.size() && out <= kMaxCount;
}

}  // namespace

void LearnedWords::add_word(std::string_view form, std::uint32_t times) {
  if (!is_learnable(form) || times == 0) return;
  std::string key = lower_key(form);
  auto [it, inserted] = words_.try_emplace(std::move(key));
  LearnedWord& entry = it->second;
  if (entry.word != form) entry.word = std::string(form);
  const std::uint32_t before = entry.count;
  entry.count = saturating_add(entry.count, times);
  entry.last_used = clock_;
  // Grows by what the entry really gained, not by `times`: an entry held at kMaxCount gains less,
  // and the total has to stay the sum of all the counts for shares of it to be right.
  total_count_ += entry.count - before;
  if (index_.built) {
    if (inserted) {
      index_.words.insert(&*it);
    } else {
      // The key, and with it the place in key order, is as before; the index is told once the new
      // count and last use are in the entry, since it ranks by reading them there.
      index_.words.changed(&*it);
    }
  }
}

// Both words are checked before anything is inserted, so a refused pair leaves no first word with
// an empty map behind. The words themselves are not added to words_; that is add_word's work.
void LearnedWords::add_pair(std::string_view first, std::string_view second,
                            std::uint32_t times) {
  if (!(is_learnable(first) || first == kSentenceStart) || !is_learnable(second) || times == 0) {
    return;
  }
  const auto outer = pairs_.try_emplace(lower_key(first)).first;
  auto [it, inserted] = outer->second.try_emplace(lower_key(second));
  if (inserted) ++pair_entries_;
  it->second.count = saturating_add(it->second.count, times);
  it->second.last_used = clock_;
  if (index_.built) {
    if (inserted) {
      // Both pointers lead into map nodes, which stay where they are while other entries come and
      // go.
      index_.pairs.insert({&outer->first, &*it});
    } else {
      index_.pairs.changed({&outer->first, &*it});
    }
  }
}

// Entries may exceed the cap between two ticks. A use is stamped before the clock moves, so after
// the tick the latest learning is at clock_ - 1.
void LearnedWords::tick() {
  ++clock_;
  if (entries() > cap_) drop_least_used();
}

// Expects the key in lower case already, as the map holds it; the lookup does not fold case.
const LearnedWord* LearnedWords::find(std::string_view key) const {
  auto it = words_.find(key);
  return it == words_.end() ? nullptr : &it->second;
}

const LearnedWords::Followers* LearnedWords::followers(std::string_view key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? nullptr : &it->second;
}

void LearnedWords::clear() {
  // The clock and the cap are left as they are; only the entries and their sums go.
  words_.clear();
  pairs_.clear();
  pair_entries_ = 0;
  total_count_ = 0;
  // Still indexed if it was: what is learned next goes into the indexes as it comes.
  index_.words.clear();
  index_.pairs.clear();
}

// Needs more entries than the cap, or `excess - 1` below would wrap. Both ways of dropping choose
// by count, then by last use, then words before pairs, then key order.
void LearnedWords::drop_least_used() {
  if (index_.built) {
    // The indexes know the next to go: each entry costs what its own removal costs.
    while (entries() > cap_) {
      const std::optional<const Words::value_type*> word = index_.words.worst();
      const std::optional<PairRef> pair = index_.pairs.worst();
      // Of a word and a pair used alike, the word goes first.
      const bool word_goes =
          word && (!pair || !(pair->next->second.count < (*word)->second.count ||
                              (pair->next->second.count == (*word)->second.count &&
                               pair->next->second.last_used < (*word)->second.last_used)));
      // When no word is left the pair must be there, because something is still over the cap. With
      // counts alike at 3, a pair last used at 4 goes before a word last used at 5.
      if (word_goes) {
        // The index lets go first, while the entry it points to still exists; the count is taken
        // off the total before the map erases the node that holds it.
        index_.words.erase(*word);
        total_count_ -= (*word)->second.count;
        words_.erase(words_.find((*word)->first));
      } else {
        index_.pairs.erase(*pair);
        const auto outer = pairs_.find(*pair->first);
        outer->second.erase(outer->second.find(pair->next->first));
        --pair_entries_;
        // A first word without followers is taken out, so followers() answers with nothing instead
        // of an empty map.
        if (outer->second.empty()) pairs_.erase(outer);
      }
    }
    return;
  }
  // Every entry's (count, last use); those at or below the cut go, the oldest first among equals.
  struct Use {
    std::uint32_t count;
    std::uint64_t last_used;
    bool operator<(const Use& other) const {
      return count != other.count ? count < other.count : last_used < other.last_used;
    }
  };
  std::vector<Use> uses;
  uses.reserve(entries());
  for (const auto& [key, word] : words_) uses.push_back({word.count, word.last_used});
  for (const auto& [key, followers] : pairs_) {
    for (const auto& [next, pair] : followers) uses.push_back({pair.count, pair.last_used});
  }
  // Puts the last entry that must go at position excess - 1 without sorting the rest. Counts 1, 1,
  // 1, 2, 5 of equal age under a cap of 3 give an excess of 2 and a cut at count 1; none lie below
  // it, so two of the three equal ones go.
  std::size_t excess = entries() - cap_;
  std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(excess - 1), uses.end());
  const Use cut = uses[excess - 1];
  // Entries strictly below the cut all go; of those equal to it, only as many as still needed.
  std::size_t below = 0;
  for (const Use& use : uses) {
    if (use < cut) ++below;
  }
  std::size_t equal_to_drop = excess - below;
  // Uses up equal_to_drop as it answers, so it must be asked exactly once for each entry, words
  // first and then pairs, each in key order.
  auto goes = [&](std::uint32_t count, std::uint64_t last_used) {
    const Use use{count, last_used};
    if (use < cut) return true;
    if (!(cut < use) && equal_to_drop > 0) {
      --equal_to_drop;
      return true;
    }
    return false;
  };
  for (auto it = words_.begin(); it != words_.end();) {
    if (goes(it->second.count, it->second.last_used)) {
      total_count_ -= it->second.count;
      it = words_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto outer = pairs_.begin(); outer != pairs_.end();) {
    for (auto it = outer->second.begin(); it != outer->second.end();) {
      if (goes(it->second.count, it->second.last_used)) {
        it = outer->second.erase(it);
        --pair_entries_;
      } else {
        ++it;
      }
    }
    outer = outer->second.empty() ? pairs_.erase(outer) : std::next(outer);
  }
}

// Words are written in the form they are shown in, pairs by their lower-case keys. The times of
// last use are not written, so the order of age is lost over a save.
std::string LearnedWords::serialize() const {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, word] : words_) {
    out += word.word;
    out += '\t';
    out += std::to_string(word.count);
    out += '\n';
  }
  for (const auto& [first, followers] : pairs_) {
    for (const auto& [second, pair] : followers) {
      out += first;
      out += ' ';
      out += second;
      out += '\t';
      out += std::to_string(pair.count);
      out += '\n';
    }
  }
  out += kFooter;
  out += std::to_string(entries());
  out += '\n';
  return out;
}

std::optional<LearnedWords> LearnedWords::parse(std::string_view text, std::string& why,
                                                std::size_t cap) {
  Salvaged salvaged = salvage(text, cap);
  if (!salvaged.why.empty()) {
    why = std::move(salvaged.why);
    return std::nullopt;
  }
  return std::move(salvaged.words);
}

// Goes on past bad lines and keeps only the first complaint. Only a wrong or absent first line
// leaves `words` empty.
LearnedWords::Salvaged LearnedWords::salvage(std::string_view text, std::size_t cap) {
  Salvaged result;
  // Some editors put a byte-order mark before the first line when they save as UTF-8.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  auto found = [&](std::string why) {
    if (result.why.empty()) result.why = std::move(why);
  };
  LearnedWords learned(cap);
  // Read without the indexes, which whoever asks the words for the best few makes at once
  // (reindex); the saver's worker only writes them out again.
  learned.index_.built = false;
  std::size_t at = 0;
  std::size_t line_number = 0;
  std::size_t lines_read = 0;
  bool header_seen = false;
  bool footer_seen = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    const bool cut = end == std::string_view::npos;
    if (cut) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = cut ? end : end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header_seen) {
      if (line != kHeader) {
        result.why = "it does not begin as a file of learned words does";
        return result;
      }
      header_seen = true;
      continue;
    }
    // A last line without its line break is dropped even when it looks right: "the<TAB>12" may be
    // what is left of "the<TAB>120".
    if (cut) {
      // Whatever the last line was meant to hold, it is not all there.
      found("it ends in the middle of a line");
      ++result.dropped;
      break;
    }
    if (line.starts_with(kFooter)) {
      std::uint32_t told = 0;
      const std::string_view number = line.substr(kFooter.size());
      // "0" is compared by itself because parse_count refuses it, and `told` is then still 0. The
      // number is checked against the lines read, not the entries, as repeated lines for one word
      // add up in a single entry.
      const bool whole = !footer_seen && (number == "0" || parse_count(number, told)) &&
                         told == lines_read && at == text.size();
      if (!whole) found("its closing line does not match what comes before it");
      footer_seen = true;
      continue;
    }
    if (footer_seen) found("it goes on after its closing line");
    const std::size_t tab = line.find('\t');
    std::uint32_t count = 0;
    if (tab == std::string_view::npos || !parse_count(line.substr(tab + 1), count)) {
      found("line " + std::to_string(line_number) + " has no count");
      ++result.dropped;
      continue;
    }
    const std::string_view words = line.substr(0, tab);
    const std::size_t space = words.find(' ');
    const std::string_view first = words.substr(0, space);
    const std::string_view second =
        space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    const bool pair = space != std::string_view::npos;
    // The sentence mark counts only in front of a second word; alone on a line it is no word.
    const bool first_ok = is_learnable(first) || (pair && first == kSentenceStart);
    if (!first_ok || (pair && !is_learnable(second))) {
      found("line " + std::to_string(line_number) + " holds no word");
      ++result.dropped;
      continue;
    }
    if (pair) {
      learned.add_pair(first, second, count);
    } else {
      learned.add_word(first, count);
    }
    ++lines_read;
  }
  if (!header_seen) {
    result.why = "it is empty";
    return result;
  }
  if (!footer_seen) found("it is cut short");
  // The cap is applied once all lines are in, so an entry's place in the text does not decide
  // whether it stays. This is not a tick: the clock does not move.
  if (learned.entries() > learned.cap_) learned.drop_least_used();
  result.words = std::move(learned);
  return result;
}

// Goes through the adding methods, so counts stop at kMaxCount and the indexes follow. The single
// tick at the end gives everything merged the same time and applies the cap once.
void LearnedWords::merge(const LearnedWords& more) {
  for (const auto& [key, word] : more.words_) add_word(word.word, word.count);
  for (const auto& [first, followers] : more.pairs_) {
    for (const auto& [second, pair] : followers) add_pair(first, second, pair.count);
  }
  tick();
}

}  // namespace keyrelay::prediction
