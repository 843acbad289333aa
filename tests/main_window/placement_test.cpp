#include "main_window/placement.h"

#include <gtest/gtest.h>

namespace keyrelay::main_window {
namespace {

using layout::PixelRect;

TEST(Placement, KeepsTheTopLeftCornerUnlessTheWindowWouldLeaveTheWorkArea) {
  // A work area beside a taskbar on the left, as on a second monitor to the right.
  const PixelRect work{1960, 0, 1880, 1040};
  struct Case {
    const char* name;
    PixelRect window, expected;
  };
  const Case cases[] = {
      {"fits where it is", {2000, 100, 700, 400}, {2000, 100, 700, 400}},
      {"grown past the right edge", {3500, 100, 700, 400}, {3140, 100, 700, 400}},
      {"grown past the bottom", {2000, 900, 700, 400}, {2000, 640, 700, 400}},
      {"past both", {3500, 900, 1400, 800}, {2440, 240, 1400, 800}},
      {"left of the area", {1900, -20, 700, 400}, {1960, 0, 700, 400}},
      {"larger than the area", {2500, 300, 2000, 1200}, {1960, 0, 2000, 1200}},
  };
  for (const Case& c : cases) EXPECT_EQ(keep_on_work_area(c.window, work), c.expected) << c.name;
}

}  // namespace
}  // namespace keyrelay::main_window
