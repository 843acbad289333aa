// The ranked indexes of the learned words (learned_words.h): the row asks for the best few under
// a prefix after every key press, and a store full of learned words must not make that slower;
// each learning changes a few entries, and must not cost what the whole store costs either.

#include <algorithm>

#include "prediction/learned_words.h"

namespace keyrelay::prediction {

void LearnedWords::reindex() {
  std::vector<const Words::value_type*> words;
  words.reserve(words_.size());
  for (const auto& entry : words_) words.push_back(&entry);
  index_.words.assign(words);
  std::vector<PairRef> pairs;
  pairs.reserve(pair_entries_);
  for (const auto& [first, followers] : pairs_) {
    for (const auto& entry : followers) pairs.push_back({&first, &entry});
  }
  index_.pairs.assign(pairs);
  index_.built = true;
}

void LearnedWords::best_with_prefix(std::string_view key_prefix, std::size_t most,
                                    std::vector<const LearnedWord*>& out) const {
  if (!index_.built) {
    // In key order, so that a stable sort keeps key order among equals, as the index does.
    std::vector<const LearnedWord*> found;
    for (auto it = words_.lower_bound(key_prefix);
         it != words_.end() && std::string_view(it->first).starts_with(key_prefix); ++it) {
      found.push_back(&it->second);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const LearnedWord* a, const LearnedWord* b) { return a->count > b->count; });
    out.insert(out.end(), found.begin(),
               found.begin() + static_cast<std::ptrdiff_t>(std::min(most, found.size())));
    return;
  }
  const auto [first, last] = index_.words.under(key_prefix, [](const Words::value_type* e) {
    return std::pair<int, std::string_view>(0, e->first);
  });
  std::vector<const Words::value_type*> best;
  index_.words.best(first, last, most, best);
  for (const Words::value_type* entry : best) out.push_back(&entry->second);
}

void LearnedWords::best_followers(std::string_view first_key, std::string_view key_prefix,
                                  std::size_t most, std::vector<Follower>& out) const {
  if (!index_.built) {
    const Followers* all = followers(first_key);
    if (all == nullptr) return;
    std::vector<Follower> found;
    for (auto it = all->lower_bound(key_prefix);
         it != all->end() && std::string_view(it->first).starts_with(key_prefix); ++it) {
      found.push_back({&it->first, &it->second});
    }
    std::stable_sort(found.begin(), found.end(), [](const Follower& a, const Follower& b) {
      return a.pair->count > b.pair->count;
    });
    out.insert(out.end(), found.begin(),
               found.begin() + static_cast<std::ptrdiff_t>(std::min(most, found.size())));
    return;
  }
  // The pairs are in the order of their first words, then of their second: a word's followers
  // under a prefix are one stretch.
  const auto [first, last] = index_.pairs.under(key_prefix, [&](const PairRef& e) {
    return std::pair<int, std::string_view>(e.first->compare(first_key), e.next->first);
  });
  std::vector<PairRef> best;
  index_.pairs.best(first, last, most, best);
  for (const PairRef& entry : best) out.push_back({&entry.next->first, &entry.next->second});
}

std::uint64_t LearnedWords::followers_count(std::string_view first_key) const {
  if (!index_.built) {
    const Followers* all = followers(first_key);
    std::uint64_t total = 0;
    if (all != nullptr) {
      for (const auto& [key, pair] : *all) total += pair.count;
    }
    return total;
  }
  const std::size_t first =
      index_.pairs.rank([&](const PairRef& e) { return *e.first < first_key; });
  const std::size_t last =
      index_.pairs.rank([&](const PairRef& e) { return *e.first <= first_key; });
  return index_.pairs.sum(first, last);
}

}  // namespace keyrelay::prediction
