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
  const auto outer = contexts_.try_emplace(context(first, second)).first;
  auto [it, inserted] = outer->second.try_emplace(std::string(next));
  ++it->second.count;
  it->second.last_used = clock_;
  if (inserted) {
    ++size_;
    index_.insert({&outer->first, &*it});
  } else {
    index_.changed({&outer->first, &*it});
  }
}

void RecentTriples::tick() {
  ++clock_;
  while (size_ > cap_) {
    const Ref oldest = *index_.worst();
    index_.erase(oldest);
    const auto outer = contexts_.find(*oldest.context);
    outer->second.erase(outer->second.find(oldest.next->first));
    --size_;
    if (outer->second.empty()) contexts_.erase(outer);
  }
}

void RecentTriples::clear() {
  index_.clear();
  contexts_.clear();
  size_ = 0;
}

const RecentTriples::Nexts* RecentTriples::find(std::string_view first,
                                                 std::string_view second) const {
  auto it = contexts_.find(context(first, second));
  return it == contexts_.end() ? nullptr : &it->second;
}

std::pair<std::size_t, std::size_t> RecentTriples::stretch(std::string_view key,
                                                           std::string_view key_prefix) const {
  return index_.under(key_prefix, [&](const Ref& e) {
    return std::pair<int, std::string_view>(e.context->compare(key), e.next->first);
  });
}

void RecentTriples::best(std::string_view first, std::string_view second,
                         std::string_view key_prefix, std::size_t most,
                         std::vector<Follower>& out) const {
  const auto [from, to] = stretch(context(first, second), key_prefix);
  std::vector<Ref> best;
  index_.best(from, to, most, best);
  for (const Ref& ref : best) out.push_back({&ref.next->first, ref.next->second.count});
}

std::uint32_t RecentTriples::count(std::string_view first, std::string_view second,
                                   std::string_view key) const {
  const Nexts* nexts = find(first, second);
  if (nexts == nullptr) return 0;
  auto it = nexts->find(key);
  return it == nexts->end() ? 0 : it->second.count;
}

std::uint64_t RecentTriples::total(std::string_view first, std::string_view second) const {
  const auto [from, to] = stretch(context(first, second), "");
  return index_.sum(from, to);
}

}  // namespace keyrelay::prediction
