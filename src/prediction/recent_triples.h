#pragma once
// What followed two words in the texts learned since the program started ("of the" ->
// "garden"): the row's strongest evidence when a user writes again what they wrote before.
// Kept in memory only (the store keeps words and pairs), capped: past the cap those used longest
// ago go (key order among those last used by the same learning). The best few followers under a
// prefix come from an index kept up to date as each is learned or dropped, in time that does not
// grow with how much is kept.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "prediction/ranked_tree.h"

namespace keyrelay::prediction {

class RecentTriples {
 public:
  static constexpr std::size_t kDefaultCap = 100'000;
  explicit RecentTriples(std::size_t cap = kDefaultCap) : cap_(cap) {}
  // The index points into the maps, whose entries a move keeps and a copy would not.
  RecentTriples(RecentTriples&&) = default;
  RecentTriples& operator=(RecentTriples&&) = default;
  RecentTriples(const RecentTriples&) = delete;
  RecentTriples& operator=(const RecentTriples&) = delete;

  // One more use of `next` right after `first` and `second` (lower-case keys).
  void add(std::string_view first, std::string_view second, std::string_view next);
  // Ends one learning: past the cap those used longest ago go.
  void tick();
  void clear();
  std::size_t size() const { return size_; }

  struct Follower {
    const std::string* key;
    std::uint32_t count;
  };
  // Appends the `most` most used of the words that followed `first second` and begin with
  // `key_prefix`, most used first.
  void best(std::string_view first, std::string_view second, std::string_view key_prefix,
            std::size_t most, std::vector<Follower>& out) const;
  // How often `key` followed them, and how often anything did.
  std::uint32_t count(std::string_view first, std::string_view second, std::string_view key) const;
  std::uint64_t total(std::string_view first, std::string_view second) const;

 private:
  struct Next {
    std::uint32_t count = 0;
    std::uint64_t last_used = 0;
  };
  using Nexts = std::map<std::string, Next, std::less<>>;
  static std::string context(std::string_view first, std::string_view second);
  const Nexts* find(std::string_view first, std::string_view second) const;
  // The stretch of the index that holds the followers of `context` under `key_prefix`.
  std::pair<std::size_t, std::size_t> stretch(std::string_view context,
                                              std::string_view key_prefix) const;

  // One triple as the index holds it: its context's key and its follower's entry.
  struct Ref {
    const std::string* context = nullptr;
    const Nexts::value_type* next = nullptr;
  };
  struct Order {
    using Entry = Ref;
    static bool less(const Ref& a, const Ref& b) {
      const int order = a.context->compare(*b.context);
      return order != 0 ? order < 0 : a.next->first < b.next->first;
    }
    static std::uint64_t weight(const Ref& e) { return e.next->second.count; }
    static bool worse(const Ref& a, const Ref& b) {
      if (a.next->second.last_used != b.next->second.last_used) {
        return a.next->second.last_used < b.next->second.last_used;
      }
      return less(a, b);
    }
  };

  std::size_t cap_;
  std::size_t size_ = 0;
  std::uint64_t clock_ = 1;
  std::map<std::string, Nexts, std::less<>> contexts_;
  // Every context's followers, in the contexts' order and then the followers'.
  RankedTree<Order> index_;
};

}  // namespace keyrelay::prediction
