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
    for (const Step& step : script.steps) {
      if (step.click) {
        hover.clicked(step.button);
        continue;
      }
      EXPECT_EQ(hover.update(step.button, step.held, step.at), step.press)
          << script.name << ", at " << step.at << " ms";
    }
  }
}

TEST(HoverPress, TheBarFillsThenStaysEmptyUntilThePointerLeaves) {
  HoverPress hover;
  hover.set_period(1000, 0);
  hover.update(3, false, 100);
  EXPECT_EQ(hover.resting(), 3);
  EXPECT_EQ(hover.progress_permille(100), 0);
  EXPECT_EQ(hover.progress_permille(350), 250);
  EXPECT_EQ(hover.progress_permille(5000), 1000);
  EXPECT_EQ(hover.update(3, false, 1100), 3);
  for (HoverPress::Millis at : {1100, 1600, 2100, 9000}) {
    hover.update(3, false, at);
    EXPECT_EQ(hover.progress_permille(at), 0) << "at " << at << " ms, after the press";
  }
  hover.update(HoverPress::kNone, false, 9100);
  EXPECT_EQ(hover.resting(), HoverPress::kNone);
  EXPECT_EQ(hover.progress_permille(9200), 0);
  hover.update(3, false, 9300);
  EXPECT_EQ(hover.progress_permille(9800), 500);  // back on it: a new rest fills again
}

TEST(HoverPress, TurningItOnOrChangingThePeriodTimesTheRestAfreshButNeverRepeatsIt) {
  HoverPress hover;
  EXPECT_EQ(hover.update(4, false, 0), 0);
  EXPECT_EQ(hover.update(4, false, 3000), 0);  // off
  EXPECT_EQ(hover.resting(), HoverPress::kNone);
  // Turned on while the pointer already rests: a full period from now, not from its arrival.
  hover.set_period(500, 3000);
  EXPECT_EQ(hover.update(4, false, 3100), 0);
  EXPECT_EQ(hover.update(4, false, 3500), 4);
  // A new period while the same rest goes on: that rest has pressed, and stays spent.
  hover.set_period(2000, 3600);
  EXPECT_EQ(hover.update(4, false, 5600), 0);
  EXPECT_EQ(hover.update(4, false, 9000), 0);
  // A rest under way when the period changes is timed from the change.
  hover.update(5, false, 9100);
  hover.set_period(1000, 9500);
  EXPECT_EQ(hover.update(5, false, 10100), 0);
  EXPECT_EQ(hover.update(5, false, 10500), 5);
  hover.set_period(-5, 10600);
  EXPECT_FALSE(hover.on());
}

}  // namespace
}  // namespace keyrelay::pressing
