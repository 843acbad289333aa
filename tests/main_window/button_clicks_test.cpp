// Which click reports of the buttons press them: every click once, a quick second click too.

#include "main_window/button_clicks.h"

#include <gtest/gtest.h>

#include <string>

namespace keyrelay::main_window {
namespace {

// A script of what the window sees: 'v' a mouse button or key goes down, 'c' button 1 reports a
// click, 'D' button 1 reports a double click, 'k' button 2 reports a click. The result lists
// the buttons pressed, in order.
std::string presses(std::string_view script) {
  ButtonClicks clicks;
  std::string pressed;
  for (char event : script) {
    if (event == 'v') {
      clicks.input_down();
    } else if (event == 'k') {
      if (clicks.press(2, ButtonClicks::Report::Click)) pressed += '2';
    } else {
      const auto report = event == 'D' ? ButtonClicks::Report::DoubleClick : ButtonClicks::Report::Click;
      if (clicks.press(1, report)) pressed += '1';
    }
  }
  return pressed;
}

TEST(ButtonClicks, EveryClickPressesOnce) {
  struct Case {
    const char* what;
    const char* script;
    const char* pressed;
  };
  const Case cases[] = {
      {"a button the system draws: a click report for each click", "vcvcvcvc", "1111"},
      {"a button drawn by the window: each second click a double click", "vcvDvcvD", "1111"},
      {"a double click reported with a click of its own counts once", "vcvDcvcvDc", "1111"},
      {"a key press after a double click is a click of its own", "vcvDvc", "111"},
      {"another button's click after a double click counts", "vcvDk", "112"},
      {"a click with no input of its own after that release counts", "vcvDcc", "111"},
  };
  for (const Case& c : cases) EXPECT_EQ(presses(c.script), c.pressed) << c.what;
}

}  // namespace
}  // namespace keyrelay::main_window
