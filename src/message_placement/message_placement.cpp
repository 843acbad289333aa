#include "message_placement/message_placement.h"

#include <algorithm>
#include <vector>

namespace keyrelay::main_window {
namespace {

ScreenRect at(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// The four places beside `r` for a `width` x `height` box, right, left, below and above, each
// lined up with where the box already stands along that edge.
void add_beside(std::vector<ScreenRect>& places, const ScreenRect& r, const ScreenRect& box,
                int gap) {
  const int width = box.width(), height = box.height();
  places.push_back(at(r.right + gap, box.top, width, height));
  places.push_back(at(r.left - gap - width, box.top, width, height));
  places.push_back(at(box.left, r.bottom + gap, width, height));
  places.push_back(at(box.left, r.top - gap - height, width, height));
}

}  // namespace

long long overlap_area(const ScreenRect& a, const ScreenRect& b) {
  const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

ScreenRect place_clear_of(const ScreenRect& box, const ScreenRect& owner,
                          const ScreenRect& keep_in_sight, const ScreenRect& work, int gap) {
  std::vector<ScreenRect> places{box};
  add_beside(places, owner, box, gap);
  add_beside(places, keep_in_sight, box, gap);
  const int width = box.width(), height = box.height();
  places.push_back(at(work.left, work.top, width, height));
  places.push_back(at(work.right - width, work.top, width, height));
  places.push_back(at(work.left, work.bottom - height, width, height));
  places.push_back(at(work.right - width, work.bottom - height, width, height));

  ScreenRect best = kept_inside(box, work);
  long long least = -1;
  for (const ScreenRect& place : places) {
    // Slid back onto the work area, a place may come to cover what it should not: it is
    // judged where it ends up.
    const ScreenRect kept = kept_inside(place, work);
    const long long covered = overlap_area(kept, keep_in_sight);
    if (least < 0 || covered < least) {
      best = kept;
      least = covered;
    }
    if (least == 0) break;
  }
  return best;
}

}  // namespace keyrelay::main_window
