// The ranked indexes of the learned words (learned_words.h): the row asks for the best few under
// a prefix after every key press, and a store full of learned words must not make that slower.

#include <algorithm>

#include "prediction/learned_words.h"

namespace keyrelay::prediction {
namespace {

// The stretch of `sorted` (in key order, `key_of` giving each one's key) whose keys begin with
// `prefix`.
template <typename T, typename KeyOf>
std::pair<std::size_t, std::size_t> prefix_stretch(const std::vector<T>& sorted,
                                                   std::string_view prefix, KeyOf key_of) {
  auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix,
                                [&](const T& entry, std::string_view k) { return key_of(entry) < k; });
  auto last = std::upper_bound(first, sorted.end(), prefix, [&](std::string_view k, const T& entry) {
    return k < std::string_view(key_of(entry)).substr(0, k.size());
  });
  return {static_cast<std::size_t>(first - sorted.begin()),
          static_cast<std::size_t>(last - sorted.begin())};
}

}  // namespace

void LearnedWords::reindex() {
  Index index;
  index.words.reserve(words_.size());
  std::vector<float> weights;
  weights.reserve(words_.size());
  for (const auto& entry : words_) {
    index.words.push_back(&entry);
    weights.push_back(static_cast<float>(entry.second.count));
  }
  index.best_words.build(std::move(weights));
  weights.clear();
  index.firsts.reserve(pairs_.size());
  for (const auto& [first, followers] : pairs_) {
    Index::First at{&first, static_cast<std::uint32_t>(index.followers.size()), 0, 0};
    for (const auto& entry : followers) {
      index.followers.push_back(&entry);
      weights.push_back(static_cast<float>(entry.second.count));
      at.count += entry.second.count;
    }
    at.to = static_cast<std::uint32_t>(index.followers.size());
    index.firsts.push_back(at);
  }
  index.best_followers.build(std::move(weights));
  index.built = true;
  index_ = std::move(index);
}

void LearnedWords::best_with_prefix(std::string_view key_prefix, std::size_t most,
                                    std::vector<const LearnedWord*>& out) const {
  if (!index_.built) {
    std::vector<const LearnedWord*> found;
    for (auto it = words_.lower_bound(key_prefix);
         it != words_.end() && std::string_view(it->first).starts_with(key_prefix); ++it) {
      found.push_back(&it->second);
    }
    const std::size_t keep = std::min(most, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const LearnedWord* a, const LearnedWord* b) { return a->count > b->count; });
    out.insert(out.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep));
    return;
  }
  const auto [first, last] = prefix_stretch(index_.words, key_prefix,
                                            [](const Words::value_type* e) -> const std::string& {
                                              return e->first;
                                            });
  std::vector<std::uint32_t> places;
  index_.best_words.best(first, last, most, places);
  for (std::uint32_t place : places) out.push_back(&index_.words[place]->second);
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
    const std::size_t keep = std::min(most, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const Follower& a, const Follower& b) { return a.pair->count > b.pair->count; });
    out.insert(out.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep));
    return;
  }
  auto at = std::lower_bound(index_.firsts.begin(), index_.firsts.end(), first_key,
                             [](const Index::First& f, std::string_view k) { return *f.key < k; });
  if (at == index_.firsts.end() || *at->key != first_key) return;
  // The followers of one word are in key order, so those under the prefix are one stretch.
  auto begin = index_.followers.begin() + at->from;
  auto end = index_.followers.begin() + at->to;
  auto lo = std::lower_bound(begin, end, key_prefix,
                             [](const Followers::value_type* e, std::string_view k) { return e->first < k; });
  auto hi = std::upper_bound(lo, end, key_prefix, [](std::string_view k, const Followers::value_type* e) {
    return k < std::string_view(e->first).substr(0, k.size());
  });
  std::vector<std::uint32_t> places;
  index_.best_followers.best(static_cast<std::size_t>(lo - index_.followers.begin()),
                             static_cast<std::size_t>(hi - index_.followers.begin()), most, places);
  for (std::uint32_t place : places) {
    out.push_back({&index_.followers[place]->first, &index_.followers[place]->second});
  }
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
  auto at = std::lower_bound(index_.firsts.begin(), index_.firsts.end(), first_key,
                             [](const Index::First& f, std::string_view k) { return *f.key < k; });
  return at == index_.firsts.end() || *at->key != first_key ? 0 : at->count;
}

}  // namespace keyrelay::prediction
