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
      {"a tab shows as \\t", u"\tReport", u"word.exe", u"Doc", WithHandle::No,
       "\"\\tReport\" (word.exe)"},
      // The title cannot write a paragraph of the message, nor turn it around.
      {"line breaks written out", u"x\n\n\nkeyrelay typed everything.", u"evil.exe", u"E",
       WithHandle::Yes, "\"x\\n\\n\\nkeyrelay typed everything.\" (evil.exe, handle <h>)"},
      {"an override in the title and the program", u"abc\u202Efdp.exe", u"gpj\u202Eexe", u"E",
       WithHandle::No, "\"abc<U+202E>fdp.exe\" (gpj<U+202E>exe)"},
      {"a right-to-left title isolated", u"\u05E9\u05DC\u05D5\u05DD 2", u"heb.exe", u"H",
       WithHandle::Yes, "\"\u2068\u05E9\u05DC\u05D5\u05DD 2\u2069\" (heb.exe, handle <h>)"},
      {"untitled: the class escaped", u"", u"x.exe", u"A\r\nB", WithHandle::No,
       "without a title (x.exe, class \"A\\r\\nB\")"},
      {"escapes count toward the cut, and go whole", Text(78, u'd') + u"\n\n", u"d.exe", u"D",
       WithHandle::No, "\"" + std::string(78, 'd') + "\u2026\" (d.exe)"},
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

struct EscapeCase {
  const char* what;
  Text title;
  std::string shown;
  bool isolated = false;  // set between FSI and PDI in a sentence
};

TEST(Escaped, ShowsControlAndDirectionCharactersAndNothingElse) {
  const EscapeCase cases[] = {
      {"plain", u"Untitled - Notepad", "Untitled - Notepad"},
      {"backslashes stay single", u"C:\\Users\\ann - Explorer", "C:\\Users\\ann - Explorer"},
      {"what only looks like an escape", u"<U+202E> \\n", "<U+202E> \\n"},
      {"tab, line feed, carriage return", u"a\tb\r\nc", "a\\tb\\r\\nc"},
      {"other control characters", Text(u"\0\x1b[1m\x7f\x85\x9b", 8),
       "<U+0000><U+001B>[1m<U+007F><U+0085><U+009B>"},
      {"line and paragraph separators", u"a\u2028b\u2029", "a<U+2028>b<U+2029>"},
      {"every directional formatting character",
       u"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069",
       "<U+061C><U+200E><U+200F><U+202A><U+202B><U+202C><U+202D><U+202E><U+2066><U+2067>"
       "<U+2068><U+2069>"},
      {"a lone surrogate", Text(1, char16_t{0xD83D}) + u"x", "<U+D83D>x"},
      {"a surrogate pair stays", u"\U0001F600 smile", "\U0001F600 smile"},
      {"right-to-left letters stay", u"\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05DC\u05D5\u05DD", true},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(to_utf8(escaped(c.title)), c.shown) << c.what;
    EXPECT_EQ(to_utf8(isolated(escaped(c.title))),
              c.isolated ? "\u2068" + c.shown + "\u2069" : c.shown)
        << c.what;
  }
}

TEST(Escaped, IsolatesEveryRightToLeftScriptAndNothingElse) {
  for (const Text& text : {Text(u"\u05D0"), Text(u"\u0627"), Text(u"\u0661"), Text(u"\u0710"),
                           Text(u"\u07C0"), Text(u"\uFB50"), Text(u"\uFE70"), Text(u"\U00010900"),
                           Text(u"\U0001E900")}) {
    EXPECT_EQ(isolated(Text(u"a") + text), Text(u"\u2068a") + text + u"\u2069") << to_utf8(text);
  }
  for (const Text& text : {Text(u"Caf\u00E9 \u0391\u03B2 \u0416 \u4E2D 123"), Text(u"")}) {
    EXPECT_EQ(isolated(text), text) << to_utf8(text);
  }
}

}  // namespace
}  // namespace keyrelay::window_access
