// Which click reports of the buttons press them: every click once, a quick second click too.

#include "main_window/button_clicks.h"

#include <gtest/gtest.h>

#include <string>

namespace keyrelay::main_window {
namespace {

// A script of what the window sees: 'v' a mouse button or key goes down; button 1 reports 'c'
// a click at a mouse button's release, 'D' a double click, 'p' a click made another way (a
// hover press, the keyboard); 'k' button 2 reports a click at a release. The result lists the
// buttons pressed, in order.
std::string presses(std::string_view script) {
  ButtonClicks clicks;
  std::string pressed;
  for (char event : script) {
    using Report = ButtonClicks::Report;
    bool press = false;
    int button = 1;
    switch (event) {
      case 'v': clicks.input_down(); continue;
      case 'c': press = clicks.press(1, Report::Click, true); break;
      case 'D': press = clicks.press(1, Report::DoubleClick, false); break;
      case 'p': press = clicks.press(1, Report::Click, false); break;
      case 'k': press = clicks.press(button = 2, Report::Click, true); break;
    }
    if (press) pressed += static_cast<char>('0' + button);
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
      {"a double click reported with a click at its release counts once", "vcvDcvcvDc", "1111"},
      {"a key press after a double click is a click of its own", "vcvDvc", "111"},
      {"a hover press after a double click counts", "vcvDp", "111"},
      {"and leaves that click's release counted once", "vcvDpc", "111"},
      {"another button's click after a double click counts", "vcvDk", "112"},
  };
  for (const Case& c : cases) EXPECT_EQ(presses(c.script), c.pressed) << c.what;
}

}  // namespace
}  // namespace keyrelay::main_window
