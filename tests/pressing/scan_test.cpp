#include "pressing/scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace keyrelay::pressing {
namespace {

using Highlight = ScanPress::Highlight;
using Press = ScanPress::Press;

constexpr int kStep = 1000;

// Three groups: a row of three keys, one of two, and a one-item group.
std::vector<ScanPress::Group> three_groups() { return {{10, {1, 2, 3}}, {20, {4, 5}}, {30, {6}}}; }

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scan_.set_groups(three_groups(), 0);
    scan_.set_step(kStep, 0);
  }
  // Lets `steps` steps go by without a press.
  void wait_steps(int steps) {
    for (int i = 0; i < steps; ++i) {
      now_ += kStep;
      ASSERT_TRUE(scan_.tick(now_));
    }
  }
  std::optional<Press> press_after(ScanPress::Millis wait_ms) {
    now_ += wait_ms;
    return scan_.press(now_);
  }

  ScanPress scan_;
  ScanPress::Millis now_ = 0;
};

TEST_F(ScanTest, StepsThroughTheGroupsInOrderOneStepEachAndRoundAgain) {
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));
  EXPECT_FALSE(scan_.tick(kStep - 1));
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    wait_steps(1);
    seen.push_back(scan_.highlight().group);
    EXPECT_EQ(scan_.highlight().item, -1);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(ScanTest, APressOnAGroupStepsItsItemsAndAPressOnAnItemAnswersIt) {
  wait_steps(1);  // the second group
  EXPECT_EQ(press_after(400), std::nullopt);
  EXPECT_EQ(scan_.highlight(), (Highlight{1, 0}));
  // The first item gets a whole step from the press.
  EXPECT_FALSE(scan_.tick(now_ + kStep - 1));
  wait_steps(1);
  EXPECT_EQ(scan_.highlight(), (Highlight{1, 1}));
  EXPECT_EQ(press_after(500), (Press{20, 5}));
  // By default the highlight starts again at the first group.
  EXPECT_EQ(scan_.restart(), ScanPress::Restart::FirstGroup);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));
}

TEST_F(ScanTest, TwoPassesWithoutAPressGoBackToTheGroups) {
  wait_steps(1);
  press_after(0);
  std::vector<int> items;
  for (int i = 0; i < 4; ++i) {
    wait_steps(1);
    items.push_back(scan_.highlight().item);
  }
  // Two items: 0 (entered), 1, 0, 1, then the whole group again, and on to the next group.
  EXPECT_EQ(items, (std::vector<int>{1, 0, 1, -1}));
  EXPECT_EQ(scan_.highlight().group, 1);
  wait_steps(1);
  EXPECT_EQ(scan_.highlight(), (Highlight{2, -1}));
}

TEST_F(ScanTest, TheSameGroupRuleStaysInTheGroupFromItsFirstItem) {
  scan_.set_restart(ScanPress::Restart::SameGroup);
  press_after(0);
  wait_steps(2);
  EXPECT_EQ(press_after(100), (Press{10, 3}));
  EXPECT_EQ(scan_.highlight(), (Highlight{0, 0}));
  // Its passes count afresh from the press.
  wait_steps(5);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, 2}));
  wait_steps(1);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));
}

TEST_F(ScanTest, APressSoonerThanATremorAfterTheLastIsIgnoredAndHoldsOffTheNext) {
  EXPECT_EQ(press_after(0), std::nullopt);  // into the first group
  EXPECT_EQ(scan_.highlight(), (Highlight{0, 0}));
  EXPECT_EQ(press_after(ScanPress::kTremorMs - 1), std::nullopt);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, 0}));
  // Each ignored press counts as the last one: a shaking hand presses nothing.
  EXPECT_EQ(press_after(ScanPress::kTremorMs - 1), std::nullopt);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, 0}));
  EXPECT_EQ(press_after(ScanPress::kTremorMs), (Press{10, 1}));
}

TEST_F(ScanTest, ALateTickMovesOnceAndTimesTheNextStepFromItself) {
  EXPECT_TRUE(scan_.tick(5 * kStep));
  EXPECT_EQ(scan_.highlight().group, 1);
  EXPECT_FALSE(scan_.tick(6 * kStep - 1));
  EXPECT_TRUE(scan_.tick(6 * kStep));
  // A tick a little late keeps the beat.
  EXPECT_TRUE(scan_.tick(7 * kStep + 40));
  EXPECT_TRUE(scan_.tick(8 * kStep));
  EXPECT_EQ(scan_.highlight().group, 1);
}

TEST_F(ScanTest, AGroupThatJoinsOrLeavesKeepsTheHighlightWhereItWas) {
  wait_steps(1);
  press_after(0);
  wait_steps(1);
  ASSERT_EQ(scan_.highlight(), (Highlight{1, 1}));
  // A row of suggestions joins in front: the highlight stays on the same item.
  auto with_row = three_groups();
  with_row.insert(with_row.begin(), {5, {100, 101, 102, 103, 104}});
  scan_.set_groups(with_row, now_);
  EXPECT_EQ(scan_.highlight(), (Highlight{2, 1}));
  EXPECT_EQ(press_after(400), (Press{20, 5}));
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));  // the first group is now the row
  EXPECT_EQ(press_after(400), std::nullopt);
  EXPECT_EQ(press_after(400), (Press{5, 100}));
  // It leaves while highlighted: scanning starts again at the first group there is.
  press_after(400);
  scan_.set_groups(three_groups(), now_);
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));
  EXPECT_EQ(scan_.groups().front().key, 10);
}

TEST_F(ScanTest, AGroupWhoseItemsChangeKeepsTheItemOrStaysInside) {
  auto groups = three_groups();
  groups.push_back({40, {7, 8, 9}});  // a list, from the selected entry on
  scan_.set_groups(groups, 0);
  wait_steps(3);
  press_after(0);
  wait_steps(2);
  ASSERT_EQ(scan_.highlight(), (Highlight{3, 2}));
  groups.back().items = {8, 9};
  scan_.set_groups(groups, now_);
  EXPECT_EQ(scan_.highlight(), (Highlight{3, 1}));  // still on entry 9
  groups.back().items = {8};
  scan_.set_groups(groups, now_);
  EXPECT_EQ(scan_.highlight(), (Highlight{3, 0}));  // 9 went: the last one left
  groups.back().items = {};
  scan_.set_groups(groups, now_);
  EXPECT_EQ(scan_.groups().size(), 3u);  // an empty group is left out
  EXPECT_EQ(scan_.highlight(), (Highlight{0, -1}));
}

TEST(Scan, OffHighlightsAndPressesNothingAndTurningOnStartsAtTheFirstGroup) {
  ScanPress scan;
  scan.set_groups(three_groups(), 0);
  EXPECT_EQ(scan.highlight(), Highlight{});
  EXPECT_EQ(scan.press(0), std::nullopt);
  EXPECT_FALSE(scan.tick(5000));
  scan.set_step(500, 6000);
  EXPECT_EQ(scan.highlight(), (Highlight{0, -1}));
  EXPECT_TRUE(scan.tick(6500));
  scan.press(7000);
  scan.set_step(1000, 7100);  // a new step keeps the place
  EXPECT_EQ(scan.highlight(), (Highlight{1, 0}));
  scan.start_over(7200);
  EXPECT_EQ(scan.highlight(), (Highlight{0, -1}));
  scan.set_step(0, 7300);
  EXPECT_EQ(scan.highlight(), Highlight{});
}

}  // namespace
}  // namespace keyrelay::pressing
