/*
 * Keeps a bottom-up tree of winning places over the weights, which build must fill before the
 * queries read it.
 */
#include "prediction/range_best.h"

#include <algorithm>

namespace keyrelay::prediction {

void RangeBest::build(std::vector<float> weights) {
  weights_ = std::move(weights);
  const std::size_t n = weights_.size();
  tree_.assign(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) tree_[n + i] = static_cast<std::uint32_t>(i);
  // Counts down so both children are settled before their parent; tree_[0] stays unused.
  for (std::size_t i = n; i-- > 1;) tree_[i] = better(tree_[2 * i], tree_[2 * i + 1]);
}

std::uint32_t RangeBest::heaviest(std::size_t first, std::size_t last) const {
  const std::size_t n = weights_.size();
  std::uint32_t best = static_cast<std::uint32_t>(first);
  // With n = 5, [1, 4) starts as l = 6, r = 9: takes tree_[8] (place 3), then tree_[3] (places 1
  // and 2).
  for (std::size_t l = first + n, r = last + n; l < r; l /= 2, r /= 2) {
    if (l & 1) best = better(best, tree_[l++]);
    if (r & 1) best = better(best, tree_[--r]);
  }
  return best;
}

void RangeBest::best(std::size_t first, std::size_t last, std::size_t most,
                     std::vector<std::uint32_t>& out) const {
  // Without a != b an entry would count as lighter than itself, which the heap's ordering forbids.
  take_best(
      first, std::min(last, weights_.size()), most,
      [this](std::size_t f, std::size_t l) { return heaviest(f, l); },
      [](std::uint32_t top) { return std::size_t{top}; },
      [this](std::uint32_t a, std::uint32_t b) { return a != b && better(a, b) == b; },
      [&](std::uint32_t top) { out.push_back(top); });
}

}  // namespace keyrelay::prediction
