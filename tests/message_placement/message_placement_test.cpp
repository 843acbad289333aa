// Where the message box goes that must leave a dialog in sight: where it already does, it
// stays; else beside keyrelay's window where there is room; with no room anywhere, where it
// covers least.

#include <gtest/gtest.h>

#include "message_placement/message_placement.h"

namespace keyrelay::main_window {
namespace {

TEST(MessagePlacementTest, LeavesTheDialogInSightBesideKeyrelayWhereThereIsRoom) {
  const ScreenRect work{0, 0, 1280, 1000};
  struct Case {
    const char* what;
    ScreenRect owner, dialog, box;  // box: where the system put it, over the owner
    ScreenRect expected;
  };
  const Case cases[] = {
      {"clear of the dialog already: stays", {400, 300, 880, 700}, {0, 0, 200, 100},
       {490, 425, 790, 575}, {490, 425, 790, 575}},
      {"room right", {400, 300, 880, 700}, {490, 420, 790, 580}, {490, 425, 790, 575},
       {888, 425, 1188, 575}},
      {"room left: keyrelay at the right edge", {800, 300, 1280, 700}, {890, 420, 1190, 580},
       {890, 425, 1190, 575}, {492, 425, 792, 575}},
      {"below: a dialog as wide as the sides", {0, 100, 1280, 500}, {100, 220, 1180, 380},
       {490, 225, 790, 375}, {490, 508, 790, 658}},
      {"above: keyrelay at the bottom", {0, 600, 1280, 1000}, {100, 720, 1180, 880},
       {490, 725, 790, 875}, {490, 442, 790, 592}},
      {"no room at all: where it covers least", {400, 300, 880, 700}, {0, 0, 1280, 900},
       {490, 425, 790, 575}, {490, 850, 790, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect placed = place_clear_of(c.box, c.owner, c.dialog, work, 8);
    EXPECT_EQ(placed, c.expected) << placed.left << "," << placed.top << " " << placed.right
                                  << "," << placed.bottom;
    EXPECT_EQ(placed.width(), c.box.width());
    EXPECT_EQ(placed.height(), c.box.height());
    EXPECT_EQ(kept_inside(placed, work), placed) << "off the work area";
  }
}

TEST(MessagePlacementTest, OverlapIsTheSharedAreaAndNoneForTouchingEdges) {
  EXPECT_EQ(overlap_area({0, 0, 100, 100}, {50, 50, 150, 150}), 2500);
  EXPECT_EQ(overlap_area({0, 0, 100, 100}, {100, 0, 200, 100}), 0);
  EXPECT_EQ(overlap_area({0, 0, 100, 100}, {300, 300, 400, 400}), 0);
  EXPECT_EQ(overlap_area({0, 0, 100, 100}, {20, 20, 30, 30}), 100);
}

}  // namespace
}  // namespace keyrelay::main_window
