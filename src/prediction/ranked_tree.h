#pragma once
// A set of entries in key order that a learning changes one entry at a time, for the learned
// words, pairs and triples: each press of a key asks for the heaviest few under a prefix, and
// each learning changes a few entries of a set of 100,000, so neither may walk the whole set.
// A treap (a binary search tree balanced by a random priority per node) whose nodes also keep,
// for their subtree, its size, its heaviest entry, its worst entry and the sum of its weights.
// So each of these takes steps that grow with the logarithm of the size:
// - adding, removing, or telling it that an entry's weight or use changed;
// - the place (rank) of a key, the heaviest of any stretch of places, the sum of a stretch;
// - the best `most` of a stretch (about 2 x `most` of those steps, as RangeBest does);
// - the worst entry of all: the next to go past a cap.
//
// `Traits` says what an entry is (a small value, such as a pointer into the map that owns it)
// and how entries compare:
//   using Entry = ...;
//   static bool less(const Entry&, const Entry&);           // key order, on keys that never change
//   static std::uint64_t weight(const Entry&);               // heavier is better
//   static bool worse(const Entry&, const Entry&);           // a strict total order: which goes first
// Among equal weights the entry earlier in key order is the better.
// An entry's weight and use are read from the entry itself: after they change, changed() must be
// told before the tree is asked anything.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "prediction/range_best.h"

namespace keyrelay::prediction {

template <typename Traits>
class RankedTree {
 public:
  using Entry = typename Traits::Entry;

  std::size_t size() const { return root_ == kNone ? 0 : nodes_[root_].size; }
  bool empty() const { return root_ == kNone; }

  void clear() {
    nodes_.clear();
    free_.clear();
    root_ = kNone;
  }

  // Everything anew from `sorted`, in key order, in steps that grow with its length.
  void assign(const std::vector<Entry>& sorted) {
    clear();
    // The tree whose key order is the list's and whose priorities are a heap: each new node
    // takes as its left subtree what it outranks at the right edge of the tree so far.
    std::vector<std::uint32_t> edge;
    for (const Entry& entry : sorted) {
      const std::uint32_t node = make(entry);
      std::uint32_t below = kNone;
      while (!edge.empty() && priority(edge.back()) < priority(node)) {
        below = edge.back();
        edge.pop_back();
      }
      nodes_[node].left = below;
      if (!edge.empty()) nodes_[edge.back()].right = node;
      edge.push_back(node);
    }
    root_ = edge.empty() ? kNone : edge.front();
    pull_all(root_);
  }

  // Adds `entry`, whose key is not in the tree yet.
  void insert(const Entry& entry) { root_ = insert(root_, make(entry)); }
  // Removes the entry with `entry`'s key, if there is one.
  void erase(const Entry& entry) { root_ = erase(root_, entry); }
  // The entry with `entry`'s key has a new weight or use.
  void changed(const Entry& entry) { changed(root_, entry); }

  // The entry that goes first, or nothing when the tree is empty.
  std::optional<Entry> worst() const {
    if (root_ == kNone) return std::nullopt;
    return nodes_[nodes_[root_].worst].entry;
  }

  // How many entries come before a place in key order: `before(entry)` holds for the entries
  // before it and none after.
  template <typename Before>
  std::size_t rank(Before before) const {
    std::size_t rank = 0;
    for (std::uint32_t at = root_; at != kNone;) {
      const Node& node = nodes_[at];
      if (before(node.entry)) {
        rank += size(node.left) + 1;
        at = node.right;
      } else {
        at = node.left;
      }
    }
    return rank;
  }

  // The sum of the weights at places [first, last).
  std::uint64_t sum(std::size_t first, std::size_t last) const {
    return sum(root_, first, std::min(last, size()));
  }

  // The places [first, last) of the entries under a prefix: `split(entry)` gives how the part of
  // the entry's key that must match exactly compares with the one asked for (negative: before
  // it), and the rest of the key, which must begin with `prefix`.
  template <typename Split>
  std::pair<std::size_t, std::size_t> under(std::string_view prefix, Split split) const {
    const std::size_t first = rank([&](const Entry& entry) {
      const auto [order, rest] = split(entry);
      return order != 0 ? order < 0 : rest < prefix;
    });
    const std::size_t last = rank([&](const Entry& entry) {
      const auto [order, rest] = split(entry);
      return order != 0 ? order < 0 : rest.substr(0, prefix.size()) <= prefix;
    });
    return {first, last};
  }

  // Appends to `out` the `most` heaviest entries at places [first, last), heaviest first; among
  // equal weights the earlier place first.
  void best(std::size_t first, std::size_t last, std::size_t most, std::vector<Entry>& out) const {
    using Top = std::pair<std::uint32_t, std::size_t>;  // a node and its place
    take_best(
        first, std::min(last, size()), most,
        [this](std::size_t f, std::size_t l) { return heaviest(root_, f, l, 0); },
        [](const Top& top) { return top.second; },
        [this](const Top& a, const Top& b) {
          const std::uint64_t wa = weight(a.first), wb = weight(b.first);
          return wa != wb ? wa < wb : a.second > b.second;
        },
        [&](const Top& top) { out.push_back(nodes_[top.first].entry); });
  }

 private:
  static constexpr std::uint32_t kNone = 0;  // nodes_[0] stands for no node

  struct Node {
    Entry entry{};
    std::uint32_t left = kNone, right = kNone;
    std::uint32_t size = 0;
    std::uint32_t best = kNone, worst = kNone;  // of the subtree
    std::uint32_t best_rank = 0;                // the place of `best` in the subtree
    std::uint64_t sum = 0;                      // of the subtree's weights
  };

  // A node's priority, from its place in nodes_: any fixed mixing of the place serves, since the
  // places have nothing to do with the keys. The mixing is one-to-one, so no two are equal.
  static std::uint32_t priority(std::uint32_t node) {
    std::uint32_t x = node * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
  }

  std::uint32_t size(std::uint32_t node) const { return nodes_[node].size; }
  std::uint64_t weight(std::uint32_t node) const { return Traits::weight(nodes_[node].entry); }

  std::uint32_t make(const Entry& entry) {
    std::uint32_t node;
    if (!free_.empty()) {
      node = free_.back();
      free_.pop_back();
    } else {
      node = nodes_.add();
    }
    nodes_[node] = Node{};
    nodes_[node].entry = entry;
    pull(node);
    return node;
  }

  void pull(std::uint32_t at) {
    Node& node = nodes_[at];
    const Node& left = nodes_[node.left];
    const Node& right = nodes_[node.right];
    node.size = 1 + left.size + right.size;
    node.sum = Traits::weight(node.entry) + left.sum + right.sum;
    // The left subtree comes first in key order, so it wins a tie; the right one only when heavier.
    node.best = at;
    node.best_rank = left.size;
    if (node.left != kNone && weight(left.best) >= weight(node.best)) {
      node.best = left.best;
      node.best_rank = left.best_rank;
    }
    if (node.right != kNone && weight(right.best) > weight(node.best)) {
      node.best = right.best;
      node.best_rank = left.size + 1 + right.best_rank;
    }
    node.worst = at;
    if (node.left != kNone && Traits::worse(nodes_[left.worst].entry, nodes_[node.worst].entry)) {
      node.worst = left.worst;
    }
    if (node.right != kNone && Traits::worse(nodes_[right.worst].entry, nodes_[node.worst].entry)) {
      node.worst = right.worst;
    }
  }

  void pull_all(std::uint32_t at) {
    if (at == kNone) return;
    pull_all(nodes_[at].left);
    pull_all(nodes_[at].right);
    pull(at);
  }

  // Parts the subtree at `at` into the entries before `entry`'s key and the rest.
  void split(std::uint32_t at, const Entry& entry, std::uint32_t& before, std::uint32_t& rest) {
    if (at == kNone) {
      before = rest = kNone;
      return;
    }
    if (Traits::less(nodes_[at].entry, entry)) {
      std::uint32_t right_before = kNone;
      split(nodes_[at].right, entry, right_before, rest);
      nodes_[at].right = right_before;
      before = at;
    } else {
      std::uint32_t left_rest = kNone;
      split(nodes_[at].left, entry, before, left_rest);
      nodes_[at].left = left_rest;
      rest = at;
    }
    pull(at);
  }

  // Joins two subtrees, every key of `first` before every key of `second`.
  std::uint32_t join(std::uint32_t first, std::uint32_t second) {
    if (first == kNone) return second;
    if (second == kNone) return first;
    if (priority(first) > priority(second)) {
      nodes_[first].right = join(nodes_[first].right, second);
      pull(first);
      return first;
    }
    nodes_[second].left = join(first, nodes_[second].left);
    pull(second);
    return second;
  }

  std::uint32_t insert(std::uint32_t at, std::uint32_t node) {
    if (at == kNone) return node;
    if (priority(node) > priority(at)) {
      std::uint32_t before = kNone, rest = kNone;
      split(at, nodes_[node].entry, before, rest);
      nodes_[node].left = before;
      nodes_[node].right = rest;
      pull(node);
      return node;
    }
    if (Traits::less(nodes_[node].entry, nodes_[at].entry)) {
      const std::uint32_t left = insert(nodes_[at].left, node);
      nodes_[at].left = left;
    } else {
      const std::uint32_t right = insert(nodes_[at].right, node);
      nodes_[at].right = right;
    }
    pull(at);
    return at;
  }

  std::uint32_t erase(std::uint32_t at, const Entry& entry) {
    if (at == kNone) return kNone;
    if (Traits::less(entry, nodes_[at].entry)) {
      const std::uint32_t left = erase(nodes_[at].left, entry);
      nodes_[at].left = left;
    } else if (Traits::less(nodes_[at].entry, entry)) {
      const std::uint32_t right = erase(nodes_[at].right, entry);
      nodes_[at].right = right;
    } else {
      const std::uint32_t joined = join(nodes_[at].left, nodes_[at].right);
      nodes_[at] = Node{};
      free_.push_back(at);
      return joined;
    }
    pull(at);
    return at;
  }

  void changed(std::uint32_t at, const Entry& entry) {
    if (at == kNone) return;
    if (Traits::less(entry, nodes_[at].entry)) {
      changed(nodes_[at].left, entry);
    } else if (Traits::less(nodes_[at].entry, entry)) {
      changed(nodes_[at].right, entry);
    }
    pull(at);
  }

  // The heaviest node at places [first, last) of the subtree at `at`, whose first place is
  // `offset` in the whole tree, and its place; the earlier place among equals. The parts are
  // looked at in key order and a later one wins only when heavier.
  std::pair<std::uint32_t, std::size_t> heaviest(std::uint32_t at, std::size_t first,
                                                 std::size_t last, std::size_t offset) const {
    std::pair<std::uint32_t, std::size_t> found{kNone, 0};
    auto consider = [&](std::pair<std::uint32_t, std::size_t> other) {
      if (other.first == kNone) return;
      if (found.first == kNone || weight(other.first) > weight(found.first)) found = other;
    };
    while (at != kNone && first < last) {
      const Node& node = nodes_[at];
      if (first == 0 && last >= node.size) {
        consider({node.best, offset + node.best_rank});
        break;
      }
      const std::size_t left = size(node.left);
      if (first < left) consider(heaviest(node.left, first, std::min(last, left), offset));
      if (first <= left && left < last) consider({at, offset + left});
      if (last <= left + 1) break;
      first = first > left + 1 ? first - left - 1 : 0;
      last -= left + 1;
      offset += left + 1;
      at = node.right;
    }
    return found;
  }

  std::uint64_t sum(std::uint32_t at, std::size_t first, std::size_t last) const {
    std::uint64_t total = 0;
    while (at != kNone && first < last) {
      const Node& node = nodes_[at];
      if (first == 0 && last >= node.size) return total + node.sum;
      const std::size_t left = size(node.left);
      if (first < left) total += sum(node.left, first, std::min(last, left));
      if (first <= left && left < last) total += Traits::weight(node.entry);
      if (last <= left + 1) break;
      first = first > left + 1 ? first - left - 1 : 0;
      last -= left + 1;
      at = node.right;
    }
    return total;
  }

  // The nodes, in blocks that stay where they are as more come: a growing tree never copies
  // them all at once, so no one learning pays for the growth of all before it.
  class Nodes {
   public:
    Nodes() { clear(); }
    Node& operator[](std::uint32_t at) { return blocks_[at >> kShift][at & kMask]; }
    const Node& operator[](std::uint32_t at) const { return blocks_[at >> kShift][at & kMask]; }
    // Node 0, the null one, is always there.
    void clear() {
      blocks_.clear();
      count_ = 0;
      add();
    }
    std::uint32_t add() {
      if ((count_ & kMask) == 0) blocks_.push_back(std::make_unique<Node[]>(kMask + 1));
      return count_++;
    }

   private:
    static constexpr std::uint32_t kShift = 10;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    std::uint32_t count_ = 0;
  };

  Nodes nodes_;
  std::vector<std::uint32_t> free_;
  std::uint32_t root_ = kNone;
};

}  // namespace keyrelay::prediction
