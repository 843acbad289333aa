#pragma once
// The words and word pairs learned from what the user sent or copied, with how often each was
// used. Capped: past the cap the least used go first (the oldest among equals). Kept as plain
// UTF-8 lines (serialize / parse); where they are kept is the store's business (word_store.h).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "prediction/ranked_tree.h"

namespace keyrelay::prediction {

struct LearnedWord {
  std::string word;  // as it was written, apart from a capital that only began a sentence
  std::uint32_t count = 0;
  std::uint64_t last_used = 0;  // the learning clock's time of its last use; 0 = a previous run
};

struct LearnedPair {
  std::uint32_t count = 0;
  std::uint64_t last_used = 0;
};

struct SalvagedWords;

class LearnedWords {
 public:
  static constexpr std::size_t kDefaultCap = 100'000;
  // The first line of a store; a file without it is not one.
  static constexpr std::string_view kHeader = "# keyrelay learned words 1";

  LearnedWords() : LearnedWords(kDefaultCap) {}
  explicit LearnedWords(std::size_t cap) : cap_(cap) {}

  // One more use of `form` (a learnable word, see words.h), which is also how it is offered
  // from now on.
  void add_word(std::string_view form, std::uint32_t times = 1);
  // What stands as the first word of a pair whose second begins a sentence, so the words that
  // begin sentences are learned as what follows it.
  static constexpr std::string_view kSentenceStart = ".";

  // One more use of `second` right after `first`: both learnable words, or `first` the start of
  // a sentence.
  void add_pair(std::string_view first, std::string_view second, std::uint32_t times = 1);
  // Ends one learning: the clock moves on, and past the cap the least used entries go (the
  // oldest among equals; words before pairs, then key order, among entries used alike).
  void tick();

  using Words = std::map<std::string, LearnedWord, std::less<>>;
  using Followers = std::map<std::string, LearnedPair, std::less<>>;

  const Words& words() const { return words_; }
  const LearnedWord* find(std::string_view key) const;
  // The words learned right after `key`, or nothing.
  const Followers* followers(std::string_view key) const;

  std::uint64_t total_count() const { return total_count_; }
  std::uint64_t clock() const { return clock_; }
  std::size_t entries() const { return words_.size() + pair_entries_; }
  bool empty() const { return entries() == 0; }
  void clear();

  // The best few learned words under a prefix, and the best few followers of a word under one,
  // most used first (key order among equals), in time that does not grow with how many are
  // learned: from indexes made by reindex() and kept up to date by each word and pair learned
  // or dropped since, so that a learning costs what its own words cost. Without them (a copy,
  // or what parse() read, until reindexed) these look through everything, and so does the cap.
  void best_with_prefix(std::string_view key_prefix, std::size_t most,
                        std::vector<const LearnedWord*>& out) const;
  struct Follower {
    const std::string* key;
    const LearnedPair* pair;
  };
  void best_followers(std::string_view first_key, std::string_view key_prefix, std::size_t most,
                      std::vector<Follower>& out) const;
  // How often anything was learned right after `first_key`.
  std::uint64_t followers_count(std::string_view first_key) const;
  void reindex();

  // The store's text: the header, one line per word ("word<TAB>count") or pair
  // ("first second<TAB>count"), and a closing line that tells a whole file from a cut one.
  std::string serialize() const;
  // The words back from a store's text; nothing, and why in `why`, when it is not one whole.
  // A UTF-8 byte-order mark before the header is read as nothing.
  static std::optional<LearnedWords> parse(std::string_view text, std::string& why,
                                           std::size_t cap = kDefaultCap);

  // What can be saved from a store's text that is not whole: every line that reads well.
  using Salvaged = SalvagedWords;
  static Salvaged salvage(std::string_view text, std::size_t cap = kDefaultCap);

  // Adds every word and pair of `more`, with its count, as if learned once more now; a form of
  // `more` becomes the form of its word.
  void merge(const LearnedWords& more);

 private:
  void drop_least_used();

  std::size_t cap_;
  Words words_;
  std::map<std::string, Followers, std::less<>> pairs_;
  std::size_t pair_entries_ = 0;
  std::uint64_t total_count_ = 0;
  std::uint64_t clock_ = 1;

  // How the indexes order the entries: by key, weighed by count, and the next to go past the
  // cap the least used, the oldest among equals, then by key.
  struct WordOrder {
    using Entry = const Words::value_type*;
    static bool less(Entry a, Entry b) { return a->first < b->first; }
    static std::uint64_t weight(Entry e) { return e->second.count; }
    static bool worse(Entry a, Entry b) {
      if (a->second.count != b->second.count) return a->second.count < b->second.count;
      if (a->second.last_used != b->second.last_used) return a->second.last_used < b->second.last_used;
      return a->first < b->first;
    }
  };
  struct PairRef {
    const std::string* first = nullptr;
    const Followers::value_type* next = nullptr;
  };
  struct PairOrder {
    using Entry = PairRef;
    static bool less(const Entry& a, const Entry& b) {
      const int first = a.first->compare(*b.first);
      return first != 0 ? first < 0 : a.next->first < b.next->first;
    }
    static std::uint64_t weight(const Entry& e) { return e.next->second.count; }
    static bool worse(const Entry& a, const Entry& b) {
      const LearnedPair& x = a.next->second;
      const LearnedPair& y = b.next->second;
      if (x.count != y.count) return x.count < y.count;
      if (x.last_used != y.last_used) return x.last_used < y.last_used;
      return less(a, b);
    }
  };

  // The indexes of best_with_prefix, best_followers and the cap, pointing into words_ and
  // pairs_, whose entries a move keeps and a copy does not.
  struct Index {
    Index() = default;
    Index(Index&&) = default;
    Index& operator=(Index&&) = default;
    Index(const Index&) : built(false) {}
    Index& operator=(const Index&) {
      *this = Index();
      built = false;
      return *this;
    }
    // An empty store is indexed from the start; a copy, and what parse() reads, are not.
    bool built = true;
    RankedTree<WordOrder> words;
    RankedTree<PairOrder> pairs;
  };
  Index index_;
};

struct SalvagedWords {
  // Nothing when the text is not a store at all (it does not begin with the header).
  std::optional<LearnedWords> words;
  // The first thing found wrong; empty when the text is whole.
  std::string why;
  // Lines that did not read (a line cut off at the end among them) and were left out.
  std::size_t dropped = 0;
};

}  // namespace keyrelay::prediction
