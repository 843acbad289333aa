#pragma once
// Where the window goes when it changes size: it keeps its top-left corner, unless that would
// take part of it off the monitor's work area; then it moves back just far enough. A window
// larger than the work area keeps its title bar and left edge on it.

#include <algorithm>

#include "main_window/layout.h"

namespace keyrelay::main_window {

constexpr layout::PixelRect keep_on_work_area(layout::PixelRect window, layout::PixelRect work) {
  window.left = std::max(std::min(window.left, work.left + work.width - window.width), work.left);
  window.top = std::max(std::min(window.top, work.top + work.height - window.height), work.top);
  return window;
}

}  // namespace keyrelay::main_window
