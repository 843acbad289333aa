#pragma once
// Where a message box goes that asks the user to look at something else on the screen (the
// dialog a target waits for): where it would cover that, it moves aside, beside keyrelay's
// window where there is room, so the user can read the message and see what it speaks of.

#include "message_placement/placement.h"

namespace keyrelay::main_window {

// The place for `box` (where the system put it, over keyrelay's window `owner`) that leaves
// `keep_in_sight` uncovered, on the work area: `box` itself where it covers none of it, else
// beside the owner (right, left, below, above), else beside `keep_in_sight`, else in a corner
// of the work area; where every one of them covers some of it, the one that covers least
// (the earlier in that order of two that cover as much). The size never changes.
ScreenRect place_clear_of(const ScreenRect& box, const ScreenRect& owner,
                          const ScreenRect& keep_in_sight, const ScreenRect& work, int gap);

// The area two rectangles share; 0 when they only touch or do not meet.
long long overlap_area(const ScreenRect& a, const ScreenRect& b);

}  // namespace keyrelay::main_window
