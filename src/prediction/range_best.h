#pragma once
// The heaviest few entries of any stretch of a list, for the row's words: the words under a
// prefix are one stretch of a list sorted by key, and however many there are ("s" has thousands),
// the row needs only the best few. A tree of maxima over the list answers the heaviest of a
// stretch in steps that grow with the logarithm of the list's length; the best `most` take
// about 2 x `most` such answers, whatever the stretch holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace keyrelay::prediction {

// The best `most` of places [first, last) of any list that can tell the heaviest of a stretch,
// heaviest first, handed to `take` one by one: `heaviest(f, l)` finds the heaviest of [f, l) (a
// `Top`), `place_of(top)` is its place, and `lighter(a, b)` whether a comes after b. The
// stretches still to take from are kept each with its heaviest: the heaviest of them all is the
// next best, and what is left of its stretch either side of it goes back in.
template <typename Heaviest, typename PlaceOf, typename Lighter, typename Take>
void take_best(std::size_t first, std::size_t last, std::size_t most, Heaviest heaviest,
               PlaceOf place_of, Lighter lighter, Take take) {
  if (first >= last || most == 0) return;
  using Top = decltype(heaviest(first, last));
  struct Stretch {
    std::size_t first, last;
    Top top;
  };
  std::vector<Stretch> open;
  open.reserve(2 * most + 1);
  auto after = [&](const Stretch& a, const Stretch& b) { return lighter(a.top, b.top); };
  auto push = [&](std::size_t f, std::size_t l) {
    if (f >= l) return;
    open.push_back({f, l, heaviest(f, l)});
    std::push_heap(open.begin(), open.end(), after);
  };
  push(first, last);
  for (std::size_t taken = 0; taken < most && !open.empty(); ++taken) {
    std::pop_heap(open.begin(), open.end(), after);
    const Stretch top = open.back();
    open.pop_back();
    take(top.top);
    const std::size_t at = place_of(top.top);
    push(top.first, at);
    push(at + 1, top.last);
  }
}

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
