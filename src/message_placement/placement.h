#pragma once
// Where keyrelay's windows go on the work area: the main window when it changes size, and a
// window of keyrelay's that opens next to it: beside it where the work area has room, so both
// stay in view, and always whole on the work area.

namespace keyrelay::main_window {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// `window` moved (not resized) onto `work`: it keeps its top-left corner unless part of it would
// leave the work area, then moves back just far enough; where it cannot all fit, its top-left
// corner stays on the work area. A window that grows (larger keys) keeps its place this way.
ScreenRect kept_inside(const ScreenRect& window, const ScreenRect& work);

// A `width` x `height` window beside `owner`: to its right, else its left, else below, else
// above, top or left edges aligned with the owner's; where none has room, over the owner, a
// little below and right of its top-left corner. Shrunk to the work area if larger, and kept
// inside it.
ScreenRect place_beside(const ScreenRect& owner, int width, int height, const ScreenRect& work,
                        int gap);

}  // namespace keyrelay::main_window
