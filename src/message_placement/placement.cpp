#include "message_placement/placement.h"

#include <algorithm>

namespace keyrelay::main_window {
namespace {

ScreenRect at(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace

ScreenRect kept_inside(const ScreenRect& r, const ScreenRect& work) {
  const int width = r.width(), height = r.height();
  const int left = std::max(std::min(r.left, work.right - width), work.left);
  const int top = std::max(std::min(r.top, work.bottom - height), work.top);
  return at(left, top, width, height);
}

ScreenRect place_beside(const ScreenRect& owner, int width, int height, const ScreenRect& work,
                        int gap) {
  width = std::min(width, work.width());
  height = std::min(height, work.height());
  const ScreenRect sides[] = {
      at(owner.right + gap, owner.top, width, height),
      at(owner.left - gap - width, owner.top, width, height),
      at(owner.left, owner.bottom + gap, width, height),
      at(owner.left, owner.top - gap - height, width, height),
  };
  for (const ScreenRect& side : sides) {
    // The side must have room; sliding along the owner's edge to stay on the work area is fine,
    // as long as the two do not overlap.
    const ScreenRect kept = kept_inside(side, work);
    const bool beside_horizontally = kept.left >= owner.right || kept.right <= owner.left;
    const bool beside_vertically = kept.top >= owner.bottom || kept.bottom <= owner.top;
    if (beside_horizontally || beside_vertically) return kept;
  }
  return kept_inside(at(owner.left + 2 * gap, owner.top + 2 * gap, width, height), work);
}

}  // namespace keyrelay::main_window
