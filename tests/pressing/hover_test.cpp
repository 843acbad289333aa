#include "pressing/hover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keyrelay::pressing {
namespace {

// One moment of a script: at `at` ms the pointer is on `button` (0: nowhere), or, with
// `click`, the user clicks `button`. `press` is the button the hover must press then.
struct Step {
  HoverPress::Millis at;
  int button;
  int press = 0;
  bool held = false;
  bool click = false;
};

HoverPress::Point at(int button) { return {button * 100 + 50, 20}; }

struct Script {
  std::string name;
  int period;
  std::vector<Step> steps;
};

TEST(HoverPress, PressesOncePerRest) {
  const Script scripts[] = {
      {"presses when the period is up", 500, {{0, 7}, {250, 7}, {499, 7}, {500, 7, 7}}},
      {"leaving early presses nothing", 500, {{0, 7}, {400, 0}, {900, 0}, {1500, 0}}},
      {"moving on restarts the rest", 500, {{0, 7}, {400, 8}, {600, 8}, {899, 8}, {900, 8, 8}}},
      {"coming back restarts too", 500, {{0, 7}, {300, 0}, {350, 7}, {800, 7}, {850, 7, 7}}},
      {"a rest of three periods presses once",
       500,
       {{0, 7}, {500, 7, 7}, {700, 7}, {1000, 7}, {1040, 7}, {1500, 7}, {3000, 7}, {60000, 7}}},
      {"leaving and coming back presses again",
       500,
       {{0, 7}, {500, 7, 7}, {1500, 7}, {1550, 0}, {1600, 7}, {2099, 7}, {2100, 7, 7}, {4000, 7}}},
      {"moving to a neighbour and back presses each once",
       500,
       {{0, 7}, {500, 7, 7}, {600, 8}, {1100, 8, 8}, {1200, 7}, {1700, 7, 7}}},
      {"a late tick presses once", 500, {{0, 7}, {2000, 7, 7}, {2100, 7}, {2500, 7}, {9000, 7}}},
      {"a click while resting is the rest's press",
       500,
       {{0, 7}, {300, 7, 0, false, true}, {500, 7}, {800, 7}, {5000, 7}}},
      {"a click elsewhere leaves the rest alone", 500, {{0, 7}, {300, 8, 0, false, true}, {500, 7, 7}}},
      {"a held mouse button is a click, not a rest",
       500,
       {{0, 7}, {200, 7, 0, true}, {900, 7, 0, true}, {950, 7, 0, false, true}, {1200, 7},
        {3000, 7}}},
      {"off presses nothing", 0, {{0, 7}, {500, 7}, {5000, 7}}},
  };
  for (const Script& script : scripts) {
    HoverPress hover;
    hover.set_period(script.period, 0);
    // The pointer comes from elsewhere, and stands at a place of its own on each button.
    hover.update(HoverPress::kNone, false, -1, {-1, -1});
    for (const Step& step : script.steps) {
      if (step.click) {
        hover.clicked(step.button);
        continue;
      }
      EXPECT_EQ(hover.update(step.button, step.held, step.at, at(step.button)), step.press)
          << script.name << ", at " << step.at << " ms";
    }
  }
}

TEST(HoverPress, TheBarFillsThenStaysEmptyUntilThePointerLeaves) {
  HoverPress hover;
  hover.set_period(1000, 0);
  hover.update(HoverPress::kNone, false, 0, {-1, -1});
  hover.update(3, false, 100, at(3));
  EXPECT_EQ(hover.resting(), 3);
  EXPECT_EQ(hover.progress_permille(100), 0);
  EXPECT_EQ(hover.progress_permille(350), 250);
  EXPECT_EQ(hover.progress_permille(5000), 1000);
  EXPECT_EQ(hover.update(3, false, 1100, at(3)), 3);
  for (HoverPress::Millis t : {1100, 1600, 2100, 9000}) {
    hover.update(3, false, t, at(3));
    EXPECT_EQ(hover.progress_permille(t), 0) << "at " << t << " ms, after the press";
  }
  hover.update(HoverPress::kNone, false, 9100, at(HoverPress::kNone));
  EXPECT_EQ(hover.resting(), HoverPress::kNone);
  EXPECT_EQ(hover.progress_permille(9200), 0);
  hover.update(3, false, 9300, at(3));
  EXPECT_EQ(hover.progress_permille(9800), 500);  // back on it: a new rest fills again
}

TEST(HoverPress, TurningItOnOrChangingThePeriodTimesTheRestAfreshButNeverRepeatsIt) {
  HoverPress hover;
  hover.update(HoverPress::kNone, false, -1, {-1, -1});
  EXPECT_EQ(hover.update(4, false, 0, at(4)), 0);
  EXPECT_EQ(hover.update(4, false, 3000, at(4)), 0);  // off
  EXPECT_EQ(hover.resting(), HoverPress::kNone);
  // Turned on while the pointer, moved there, already rests: a full period from now, not from
  // its arrival.
  hover.set_period(500, 3000);
  EXPECT_EQ(hover.update(4, false, 3100, at(4)), 0);
  EXPECT_EQ(hover.update(4, false, 3500, at(4)), 4);
  // A new period while the same rest goes on: that rest has pressed, and stays spent.
  hover.set_period(2000, 3600);
  EXPECT_EQ(hover.update(4, false, 5600, at(4)), 0);
  EXPECT_EQ(hover.update(4, false, 9000, at(4)), 0);
  // A rest under way when the period changes is timed from the change.
  hover.update(5, false, 9100, at(5));
  hover.set_period(1000, 9500);
  EXPECT_EQ(hover.update(5, false, 10100, at(5)), 0);
  EXPECT_EQ(hover.update(5, false, 10500, at(5)), 5);
  hover.set_period(-5, 10600);
  EXPECT_FALSE(hover.on());
}

// A button that comes under a pointer standing still (the window appearing or moving beneath it)
// is no rest: nothing presses and no bar fills until the hand moves the pointer, and then the
// period runs from that movement.
TEST(HoverPress, ARestCountsOnlyOnceThePointerHasMoved) {
  struct Case {
    std::string name;
    std::vector<std::pair<int, HoverPress::Point>> first;  // (button, pointer) before 5000 ms
  };
  const Case cases[] = {
      {"the pointer already on the button at start", {{7, {10, 10}}}},
      {"the window moved a button under the still pointer", {{0, {10, 10}}, {7, {10, 10}}}},
      {"from one button to another under the still pointer", {{8, {10, 10}}, {7, {10, 10}}}},
  };
  for (const Case& c : cases) {
    HoverPress hover;
    hover.set_period(500, 0);
    HoverPress::Millis now = 0;
    for (const auto& [button, pointer] : c.first) EXPECT_EQ(hover.update(button, false, now += 100, pointer), 0) << c.name;
    for (; now < 5000; now += 40) {
      ASSERT_EQ(hover.update(7, false, now, {10, 10}), 0) << c.name << ", at " << now << " ms";
      ASSERT_EQ(hover.progress_permille(now), 0) << c.name;
    }
    // A nudge of one pixel on the same button: a rest from now.
    EXPECT_EQ(hover.update(7, false, 5000, {11, 10}), 0) << c.name;
    EXPECT_EQ(hover.progress_permille(5250), 500) << c.name;
    EXPECT_EQ(hover.update(7, false, 5499, {11, 10}), 0) << c.name;
    EXPECT_EQ(hover.update(7, false, 5500, {11, 10}), 7) << c.name;
  }
  // Turned on with the pointer elsewhere, then moved onto a button before the first sample.
  HoverPress hover;
  hover.set_period(500, 0, {900, 900});
  EXPECT_EQ(hover.update(7, false, 100, {10, 10}), 0);
  EXPECT_EQ(hover.update(7, false, 600, {10, 10}), 7);
}

}  // namespace
}  // namespace keyrelay::pressing
