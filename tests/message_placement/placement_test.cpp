// Where the notation window opens: beside the main window where there is room, whole on the
// work area always.

#include <gtest/gtest.h>

#include "message_placement/placement.h"

namespace keyrelay::main_window {
namespace {

TEST(PlacementTest, BesideTheOwnerWhereThereIsRoomElseOverIt) {
  const ScreenRect work{0, 0, 1280, 1000};
  struct Case {
    const char* what;
    ScreenRect owner;
    int width, height;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"right", {0, 0, 700, 420}, 560, 500, {708, 0, 1268, 500}},
      {"right, slid up to stay on the work area", {0, 600, 700, 1000}, 560, 500, {708, 500, 1268, 1000}},
      {"left", {600, 100, 1280, 500}, 560, 500, {32, 100, 592, 600}},
      {"below", {100, 0, 1000, 400}, 560, 500, {100, 408, 660, 908}},
      {"above", {100, 500, 1000, 1000}, 560, 400, {100, 92, 660, 492}},
      {"over, offset from the corner", {100, 100, 1000, 900}, 560, 500, {116, 116, 676, 616}},
      {"over, moved back onto the work area", {700, 300, 1280, 1000}, 1000, 900, {280, 100, 1280, 1000}},
      {"shrunk to the work area", {0, 0, 700, 420}, 2000, 1500, {0, 0, 1280, 1000}},
  };
  for (const Case& c : cases) {
    const ScreenRect placed = place_beside(c.owner, c.width, c.height, work, 8);
    EXPECT_EQ(placed, c.expected) << c.what << ": " << placed.left << "," << placed.top << " "
                                  << placed.right << "," << placed.bottom;
  }
}

// The main window grown to a larger key size keeps its top-left corner unless it would leave the
// work area.
TEST(PlacementTest, AGrownWindowKeepsItsCornerUnlessItWouldLeaveTheWorkArea) {
  // A work area beside a taskbar on the left, as on a second monitor to the right.
  const ScreenRect work{1960, 0, 3840, 1040};
  struct Case {
    const char* what;
    ScreenRect window, expected;
  };
  const Case cases[] = {
      {"fits where it is", {2000, 100, 2700, 500}, {2000, 100, 2700, 500}},
      {"grown past the right edge", {3500, 100, 4200, 500}, {3140, 100, 3840, 500}},
      {"grown past the bottom", {2000, 900, 2700, 1300}, {2000, 640, 2700, 1040}},
      {"past both", {3500, 900, 4900, 1700}, {2440, 240, 3840, 1040}},
      {"left of and above the area", {1900, -20, 2600, 380}, {1960, 0, 2660, 400}},
      {"larger than the area", {2500, 300, 4500, 1500}, {1960, 0, 3960, 1200}},
  };
  for (const Case& c : cases) EXPECT_EQ(kept_inside(c.window, work), c.expected) << c.what;
}

}  // namespace
}  // namespace keyrelay::main_window
