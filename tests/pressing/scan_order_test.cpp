// Likeliest letters first: the groups made from the odds, ahead of the window's own; a group
// alone pressed at once; and how long the frame stays on each group and item.

#include "pressing/scan_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "pressing/scan.h"

namespace keyrelay::pressing {
namespace {

using Group = ScanPress::Group;

constexpr int kRow = 900;  // the row of suggestions

// The suggestions (901, 902), two key rows, and the commands.
std::vector<Group> rows() {
  return {{kRow, {901, 902}}, {1, {11, 12, 13, 14}}, {2, {21, 22, 23}}, {3, {31, 32}}};
}

TEST(LikeliestFirst, TheLikeliestComeAloneThenAGroupOfTheNextThenTheSuggestionsAndTheRows) {
  const std::vector<Likely> likely{{22, 0.05}, {12, 0.5}, {13, 0.35}, {21, 0.04}, {99, 0.03},
                                   {14, 0.02}, {901, 0.9, true}, {11, 0.0}};
  LikelyShape shape;
  shape.most_alone = 2;
  shape.alone_from = 0.3;
  shape.group_size = 2;
  const auto groups = likeliest_first(rows(), likely, kRow, shape);
  // 99 is no button of the window and 11 has no odds: both left out; the word stays in its row.
  const std::vector<Group> expected{{kLikelyGroupKey, {12}, true},
                                    {kLikelyGroupKey - 1, {13}, true},
                                    {kLikelyGroupKey - 2, {22, 21}},
                                    {kRow, {901, 902}},
                                    {1, {11, 12, 13, 14}},
                                    {2, {21, 22, 23}},
                                    {3, {31, 32}}};
  EXPECT_EQ(groups, expected);

  shape.suggestions_after_group = false;
  shape.word_weight = 1.0;  // now the likely word comes alone first
  const auto with_word = likeliest_first(rows(), likely, kRow, shape);
  ASSERT_GE(with_word.size(), 4u);
  EXPECT_EQ(with_word[0], (Group{kLikelyGroupKey, {901}, true}));
  EXPECT_EQ(with_word[1], (Group{kLikelyGroupKey - 1, {12}, true}));
  EXPECT_EQ(with_word[2].key, kRow);
}

TEST(LikeliestFirst, NothingLikelyLeavesTheRowsAsTheyAre) {
  EXPECT_EQ(likeliest_first(rows(), {}, kRow), rows());
}

TEST(LikeliestFirst, AGroupAlonePressesItsItemAtOnceAndTheFrameStartsOverAtTheTop) {
  ScanPress scan;
  scan.set_groups({{kLikelyGroupKey, {12}, true}, {1, {11, 12}}}, 0);
  scan.set_step(1000, 0);
  EXPECT_EQ(scan.press(500), (ScanPress::Press{kLikelyGroupKey, 12}));
  EXPECT_EQ(scan.highlight(), (ScanPress::Highlight{0, -1}));
}

// However long the step, the frame stays that long on every group and every item, to within one
// tick of the window's timer: read on the state machine's own clock.
TEST(ScanDwell, TheFrameStaysOneWholeStepOnEachGroupAndItem) {
  constexpr ScanPress::Millis kTick = 40;
  for (const int step : {500, 1000, 3000}) {
    ScanPress scan;
    scan.set_groups({{1, {11, 12, 13}}, {2, {21}}, {3, {31, 32}}}, 0);
    scan.set_step(step, 0);
    ScanPress::Millis now = 0;
    ScanPress::Millis since = 0;
    auto dwell_then_move = [&] {
      const ScanPress::Highlight at = scan.highlight();
      while (scan.highlight() == at) {
        now += kTick;
        scan.tick(now);
      }
      const ScanPress::Millis stayed = now - since;
      since = now;
      return stayed;
    };
    for (int group = 0; group < 4; ++group) {
      EXPECT_NEAR(dwell_then_move(), step, kTick) << "group " << group << ", step " << step;
    }
    // Into the first group's items: each of them, twice round, a whole step.
    while (scan.highlight().group != 0) dwell_then_move();
    scan.press(now);
    since = now;
    const ScanPress::Millis entered = now;
    for (int item = 0; item < 6; ++item) {
      EXPECT_NEAR(dwell_then_move(), step, kTick) << "item " << item << ", step " << step;
    }
    // The steps are timed from each other, not from the tick that saw them: no drift.
    EXPECT_NEAR(now - entered, 6 * step, kTick) << "step " << step;
  }
}

}  // namespace
}  // namespace keyrelay::pressing
