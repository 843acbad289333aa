#include "prediction/range_best.h"

#include <algorithm>

namespace keyrelay::prediction {

void RangeBest::build(std::vector<float> weights) {
  weights_ = std::move(weights);
  const std::size_t n = weights_.size();
  tree_.assign(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) tree_[n + i] = static_cast<std::uint32_t>(i);
  for (std::size_t i = n; i-- > 1;) tree_[i] = better(tree_[2 * i], tree_[2 * i + 1]);
}

std::uint32_t RangeBest::heaviest(std::size_t first, std::size_t last) const {
  const std::size_t n = weights_.size();
  std::uint32_t best = static_cast<std::uint32_t>(first);
  for (std::size_t l = first + n, r = last + n; l < r; l /= 2, r /= 2) {
    if (l & 1) best = better(best, tree_[l++]);
    if (r & 1) best = better(best, tree_[--r]);
  }
  return best;
}

void RangeBest::best(std::size_t first, std::size_t last, std::size_t most,
                     std::vector<std::uint32_t>& out) const {
  last = std::min(last, weights_.size());
  if (first >= last || most == 0) return;
  // Stretches still to take from, each with its heaviest place: the heaviest of them all is the
  // next best, and what is left of its stretch either side of it goes back in.
  struct Stretch {
    std::uint32_t first, last, top;
  };
  std::vector<Stretch> open;
  open.reserve(2 * most + 1);
  auto lighter = [this](const Stretch& a, const Stretch& b) { return better(a.top, b.top) == b.top && a.top != b.top; };
  auto push = [&](std::size_t f, std::size_t l) {
    if (f >= l) return;
    open.push_back({static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(l), heaviest(f, l)});
    std::push_heap(open.begin(), open.end(), lighter);
  };
  push(first, last);
  for (std::size_t taken = 0; taken < most && !open.empty(); ++taken) {
    std::pop_heap(open.begin(), open.end(), lighter);
    const Stretch top = open.back();
    open.pop_back();
    out.push_back(top.top);
    push(top.first, top.top);
    push(top.top + 1, top.last);
  }
}

}  // namespace keyrelay::prediction
