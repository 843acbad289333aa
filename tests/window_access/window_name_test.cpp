// How messages name a window: by title and program, by program and class without a title, and
// the handle last when asked for; read from the simulated desktop as the send reads it.

#include "window_access/window_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sim_desktop.h"

namespace keyrelay::window_access {
namespace {

using testing::SimDesktop;

struct NameCase {
  const char* what;
  Text title;
  Text program;  // empty: it cannot be read
  Text class_name;
  WithHandle with_handle;
  std::string expected;  // "<h>" stands for the window's handle
};

TEST(WindowName, NamesTheWindowAsTheUserKnowsIt) {
  const Text long_title = Text(78, u'a') + u"   " + Text(40, u'b');
  // A surrogate pair across the cut: it goes whole or not at all.
  const Text emoji_at_cut = Text(78, u'x') + u"\U0001F600yz";
  const NameCase cases[] = {
      {"titled", u"Untitled - Notepad", u"notepad.exe", u"Notepad", WithHandle::No,
       "\"Untitled - Notepad\" (notepad.exe)"},
      {"titled, with its handle", u"Untitled - Notepad", u"notepad.exe", u"Notepad",
       WithHandle::Yes, "\"Untitled - Notepad\" (notepad.exe, handle <h>)"},
      {"trimmed as the list trims", u"  Report  ", u"word.exe", u"Doc", WithHandle::No,
       "\"Report\" (word.exe)"},
      {"tabs are part of the title", u"\tReport", u"word.exe", u"Doc", WithHandle::No,
       "\"\tReport\" (word.exe)"},
      {"untitled: program and class", u"", u"notepad.exe", u"Edit", WithHandle::No,
       "without a title (notepad.exe, class \"Edit\")"},
      {"blanks only count as untitled", u"   ", u"notepad.exe", u"Edit", WithHandle::Yes,
       "without a title (notepad.exe, class \"Edit\", handle <h>)"},
      {"program unreadable", u"Task Manager", u"", u"TaskManagerWindow",
       WithHandle::Yes, "\"Task Manager\" (its program cannot be read, handle <h>)"},
      {"untitled, program unreadable", u"", u"", u"#32770", WithHandle::No,
       "without a title (its program cannot be read, class \"#32770\")"},
      {"long title cut, the cut's blanks dropped", long_title, u"browser.exe", u"B",
       WithHandle::No,
       "\"" + std::string(78, 'a') + "\u2026\" (browser.exe)"},
      {"80 units stay whole", Text(80, u'c'), u"c.exe", u"C", WithHandle::No,
       "\"" + std::string(80, 'c') + "\" (c.exe)"},
      {"no half of a surrogate pair", emoji_at_cut, u"e.exe", u"E", WithHandle::No,
       "\"" + std::string(78, 'x') + "\u2026\" (e.exe)"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    SimDesktop desktop;
    const WindowHandle window =
        desktop.create({.title = c.title, .class_name = c.class_name, .program = c.program});
    std::string expected = c.expected;
    if (const std::size_t at = expected.find("<h>"); at != std::string::npos) {
      expected.replace(at, 3, std::to_string(window));
    }
    EXPECT_EQ(to_utf8(window_name(window, desktop, c.with_handle)), expected);
    // The same from what was read when the window was picked, after it has gone.
    const WindowIdentity picked = identify(window, desktop);
    desktop.destroy(window);
    EXPECT_EQ(to_utf8(window_name(picked, c.with_handle)), expected);
  }
}

}  // namespace
}  // namespace keyrelay::window_access
