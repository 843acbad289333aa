#pragma once
// The heaviest few entries of any stretch of a list, for the row's words: the words under a
// prefix are one stretch of a list sorted by key, and however many there are ("s" has thousands),
// the row needs only the best few. A tree of maxima over the list answers the heaviest of a
// stretch in steps that grow with the logarithm of the list's length; the best `most` take
// about 2 x `most` such answers, whatever the stretch holds.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keyrelay::prediction {

class RangeBest {
 public:
  // Over `weights`, one per entry of the list, in the list's order.
  void build(std::vector<float> weights);
  // Appends to `out` the places in [first, last) of the `most` heaviest entries, heaviest first;
  // among equal weights the earlier place first.
  void best(std::size_t first, std::size_t last, std::size_t most,
            std::vector<std::uint32_t>& out) const;
  float weight(std::size_t at) const { return weights_[at]; }
  std::size_t size() const { return weights_.size(); }

 private:
  // The heavier of two places (the earlier among equals).
  std::uint32_t better(std::uint32_t a, std::uint32_t b) const {
    return weights_[b] > weights_[a] || (weights_[b] == weights_[a] && b < a) ? b : a;
  }
  std::uint32_t heaviest(std::size_t first, std::size_t last) const;

  std::vector<float> weights_;
  // tree_[size + i] = i; tree_[i] = the heavier of tree_[2i] and tree_[2i + 1].
  std::vector<std::uint32_t> tree_;
};

}  // namespace keyrelay::prediction
