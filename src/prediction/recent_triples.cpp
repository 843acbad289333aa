#include "prediction/recent_triples.h"

#include <algorithm>

namespace keyrelay::prediction {

std::string RecentTriples::context(std::string_view first, std::string_view second) {
  std::string key;
  key.reserve(first.size() + second.size() + 1);
  key.append(first);
  key += ' ';
  key.append(second);
  return key;
}

void RecentTriples::add(std::string_view first, std::string_view second, std::string_view next) {
  Nexts& nexts = contexts_[context(first, second)];
  auto [it, inserted] = nexts.try_emplace(std::string(next));
  if (inserted) ++size_;
  ++it->second.count;
  it->second.last_used = clock_;
}

void RecentTriples::tick() {
  ++clock_;
  if (size_ > cap_) {
    std::vector<std::uint64_t> uses;
    uses.reserve(size_);
    for (const auto& [key, nexts] : contexts_) {
      for (const auto& [next, use] : nexts) uses.push_back(use.last_used);
    }
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const std::uint64_t cut = *middle;
    for (auto outer = contexts_.begin(); outer != contexts_.end();) {
      for (auto it = outer->second.begin(); it != outer->second.end();) {
        if (it->second.last_used <= cut) {
          it = outer->second.erase(it);
          --size_;
        } else {
          ++it;
        }
      }
      outer = outer->second.empty() ? contexts_.erase(outer) : std::next(outer);
    }
  }
  reindex();
}

void RecentTriples::clear() {
  contexts_.clear();
  size_ = 0;
  reindex();
}

void RecentTriples::reindex() {
  stretches_.clear();
  followers_.clear();
  followers_.reserve(size_);
  std::vector<float> weights;
  weights.reserve(size_);
  for (const auto& [key, nexts] : contexts_) {
    Stretch& stretch = stretches_[key];
    stretch.from = static_cast<std::uint32_t>(followers_.size());
    for (const auto& entry : nexts) {
      followers_.push_back(&entry);
      weights.push_back(static_cast<float>(entry.second.count));
      stretch.total += entry.second.count;
    }
    stretch.to = static_cast<std::uint32_t>(followers_.size());
  }
  best_.build(std::move(weights));
}

const RecentTriples::Nexts* RecentTriples::find(std::string_view first,
                                                 std::string_view second) const {
  auto it = contexts_.find(context(first, second));
  return it == contexts_.end() ? nullptr : &it->second;
}

void RecentTriples::best(std::string_view first, std::string_view second,
                         std::string_view key_prefix, std::size_t most,
                         std::vector<Follower>& out) const {
  const std::string key = context(first, second);
  auto at = stretches_.find(std::string_view(key));
  if (at == stretches_.end()) return;
  // A context's followers are in key order, so those under the prefix are one stretch.
  auto begin = followers_.begin() + at->second.from;
  auto end = followers_.begin() + at->second.to;
  auto lo = std::lower_bound(begin, end, key_prefix,
                             [](const Nexts::value_type* e, std::string_view k) { return e->first < k; });
  auto hi = std::upper_bound(lo, end, key_prefix, [](std::string_view k, const Nexts::value_type* e) {
    return k < std::string_view(e->first).substr(0, k.size());
  });
  std::vector<std::uint32_t> places;
  best_.best(static_cast<std::size_t>(lo - followers_.begin()),
             static_cast<std::size_t>(hi - followers_.begin()), most, places);
  for (std::uint32_t place : places) {
    out.push_back({&followers_[place]->first, followers_[place]->second.count});
  }
}

std::uint32_t RecentTriples::count(std::string_view first, std::string_view second,
                                   std::string_view key) const {
  const Nexts* nexts = find(first, second);
  if (nexts == nullptr) return 0;
  auto it = nexts->find(key);
  return it == nexts->end() ? 0 : it->second.count;
}

std::uint64_t RecentTriples::total(std::string_view first, std::string_view second) const {
  const std::string key = context(first, second);
  auto at = stretches_.find(std::string_view(key));
  return at == stretches_.end() ? 0 : at->second.total;
}

}  // namespace keyrelay::prediction
