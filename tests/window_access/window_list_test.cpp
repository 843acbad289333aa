// The window list and the choice of target, on the simulated desktop and fake controls.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "delivery/handle_text.h"
#include "support/form1_fixture.h"
#include "window_access/window.h"

namespace keyrelay::window_access {
namespace {

using testing::Form1Fixture;
using testing::SimDesktop;

// Runs the form's list refresh and selection against a simulated desktop and fake controls. A test
// creates windows, calls cmdListWindows_Click, then reads the entries through texts() and values()
// and the target through txtHwnd, hwndSelected and objWindow. Both helpers keep list order, so
// equal positions in them belong to one entry. The desktop and the controls live in one fixture,
// which is built anew for each test.
class WindowListTest : public ::testing::Test {
 protected:
  std::vector<Text> texts() const {
    std::vector<Text> out;
    for (const auto& entry : f.lstWindow.entries) out.push_back(entry.text);
    return out;
  }
  std::vector<WindowHandle> values() const {
    std::vector<WindowHandle> out;
    for (const auto& entry : f.lstWindow.entries) out.push_back(entry.value);
    return out;
  }

  Form1Fixture f;
  // An alias into f. Members are initialised in the order they are declared, so f has to stay
  // above it.
  SimDesktop& desktop = f.desktop;
};

TEST_F(WindowListTest, ListsTitledTopLevelWindowsTopmostFirstWithTheirHandles) {
  // Created bottom first: each new window lands on top.
  const WindowHandle tabbed = desktop.create({.title = u"\tTabbed \u00A0"});
  const WindowHandle hidden = desktop.create({.title = u"Hidden", .visible = false});
  desktop.create({.title = u""});
  const WindowHandle blank = desktop.create({.title = u"   "});
  const WindowHandle padded = desktop.create({.title = u"  word  "});
  desktop.create({.title = u"inner child"}, padded);
  const WindowHandle minimised = desktop.create({.title = u"Minimised", .minimized = true});

  f.form.cmdListWindows_Click();

  EXPECT_EQ(texts(), (std::vector<Text>{u"Minimised", u"word", u"", u"Hidden", u"\\tTabbed \u00A0"}))
      << "only U+0020 is trimmed; blank-only titles are listed empty; untitled and child "
         "windows are left out; a tab shows as \\t";
  EXPECT_EQ(values(), (std::vector<WindowHandle>{minimised, padded, blank, hidden, tabbed}));
}

TEST_F(WindowListTest, AnEntryShowsControlAndDirectionCharactersOfItsTitleVisibly) {
  const WindowHandle nasty = desktop.create({.title = u"x\n\nkeyrelay typed it\u202E"});
  f.form.cmdListWindows_Click();
  EXPECT_EQ(texts(), std::vector<Text>{u"x\\n\\nkeyrelay typed it<U+202E>"});
  EXPECT_EQ(values(), std::vector<WindowHandle>{nasty});
}

// A desktop as keyrelay meets it: keyrelay itself on top with a message box, another keyrelay
// running, the input method's windows, hidden and cloaked helpers, and the windows a user types
// into.
struct Crowded {
  explicit Crowded(SimDesktop& desktop) {
    editor = desktop.create({.title = u"Untitled - Notepad", .program = u"notepad.exe"});
    minimised = desktop.create({.title = u"Report", .minimized = true, .program = u"word.exe"});
    desktop.create({.title = u"Hidden helper", .visible = false});
    desktop.create({.title = u"Settings", .program = u"frame.exe", .cloaked = true});
    // A program of another name that happens to use a class of keyrelay's name is no keyrelay.
    lookalike = desktop.create(
        {.title = u"Look-alike", .class_name = u"keyrelay.Form1", .program = u"other.exe"});
    dialog = desktop.create({.title = u"Save As", .class_name = u"#32770", .owner = editor,
                             .program = u"notepad.exe"});
    const WindowHandle other_form = desktop.create(
        {.title = u"Form1", .class_name = u"keyrelay.Form1", .program = u"KEYRELAY.EXE"});
    desktop.create({.title = u"keyrelay", .class_name = u"#32770", .owner = other_form,
                    .program = u"keyrelay.exe"});
    desktop.create({.title = u"Default IME", .class_name = u"IME", .visible = false});
    desktop.create({.title = u"M", .class_name = u"MSCTFIME UI"});
    desktop.create({.title = u"Default IME", .class_name = u"IME", .visible = true});
    desktop.create({.title = u"Typing in 3\u2026", .process = SimDesktop::kOwnProcess});
    own = desktop.create({.title = u"Form1", .class_name = u"keyrelay.Form1",
                          .process = SimDesktop::kOwnProcess});
  }
  WindowHandle editor = 0, minimised = 0, lookalike = 0, dialog = 0, own = 0;
};

TEST_F(WindowListTest, OnlyWindowsToTypeIntoLeavesOutKeyrelaysHiddenAndInputMethodWindows) {
  const Crowded crowded(desktop);
  f.form.cmdListWindows_Click();
  EXPECT_EQ(texts().size(), 13u) << "off, every titled window is listed";
  EXPECT_EQ(f.form.hwndSelected(), crowded.own);

  f.form.set_list_only_to_type_into(true);  // fills the list again at once

  EXPECT_EQ(values(), (std::vector<WindowHandle>{crowded.dialog, crowded.lookalike,
                                                 crowded.minimised, crowded.editor}));
  EXPECT_EQ(f.lstWindow.selected(), 0);
  EXPECT_EQ(f.txtHwnd.text(), decimal(crowded.dialog)) << "entry 0 is the topmost to type into";

  f.form.set_list_only_to_type_into(false);
  EXPECT_EQ(texts().size(), 13u);
}

TEST_F(WindowListTest, RefreshSelectsTheFirstEntryAndAdoptsIt) {
  desktop.create({.title = u"lower"});
  const WindowHandle top = desktop.create({.title = u"top"});
  f.txtHwnd.set_text(u"typed by the user");

  // The refresh overwrites the typed text: selecting entry 0 puts its handle into the text box,
  // hwndSelected and objWindow alike, and the three must agree.
  f.form.cmdListWindows_Click();

  EXPECT_EQ(f.lstWindow.selected(), 0);
  EXPECT_EQ(f.txtHwnd.text(), decimal(top));
  EXPECT_EQ(f.form.hwndSelected(), top);
  EXPECT_EQ(f.form.objWindow().hwnd, top);
}

TEST_F(WindowListTest, RefreshReplacesTheOldEntriesAndIsNotRedrawnEntryByEntry) {
  const WindowHandle first = desktop.create({.title = u"first"});
  f.form.cmdListWindows_Click();
  // Leaves the old entry naming a dead window, so a refresh that appended instead of replacing
  // would still show "first".
  desktop.destroy(first);
  for (int i = 0; i < 5; ++i) desktop.create({.title = to_text("w" + std::to_string(i))});

  f.form.cmdListWindows_Click();

  EXPECT_EQ(texts(), (std::vector<Text>{u"w4", u"w3", u"w2", u"w1", u"w0"}));
  // Counts entries added outside a begin_update and end_update pair; a single add before the pair
  // opens would make it nonzero.
  EXPECT_EQ(f.lstWindow.adds_while_not_updating, 0);
  EXPECT_EQ(f.lstWindow.updating, 0) << "every begin_update has its end_update";
}

TEST_F(WindowListTest, AnEntryTheListCannotHoldIsLeftOutAndRetargetsNoOther) {
  const WindowHandle third = desktop.create({.title = u"third"});
  const WindowHandle second = desktop.create({.title = u"second"});
  const WindowHandle first = desktop.create({.title = u"first"});
  const WindowHandle top = desktop.create({.title = u"top"});
  // Four windows compete for two places. The top two get them, and the rest are refused when the
  // refresh tries to add them.
  f.lstWindow.capacity = 2;

  f.form.cmdListWindows_Click();

  EXPECT_EQ(texts(), (std::vector<Text>{u"top", u"first"}));
  // Checked beside the texts because a refused entry's handle must not land on an earlier one:
  // "first" would then silently target second.
  EXPECT_EQ(values(), (std::vector<WindowHandle>{top, first}))
      << "the windows that found no room (" << second << ", " << third << ") name no entry";
}

TEST_F(WindowListTest, LoadResetsTheComposerThenFillsTheList) {
  const WindowHandle only = desktop.create({.title = u"only"});
  // Loading does the refresh itself, so the list and the handle box are filled without a click.
  f.form.Form_Load();
  EXPECT_EQ(f.Text1.text(), u"");
  EXPECT_EQ(texts(), std::vector<Text>{u"only"});
  EXPECT_EQ(f.txtHwnd.text(), decimal(only));
}

TEST_F(WindowListTest, NoQualifyingWindowLeavesNoListNoSelectionAndNoTarget) {
  const WindowHandle before = desktop.create({.title = u"before"});
  f.form.cmdListWindows_Click();
  // Makes sure there is a target to lose; otherwise the zeros below would hold without the refresh
  // doing anything.
  ASSERT_EQ(f.form.hwndSelected(), before);
  // The window still exists but no longer qualifies. Its children do not either, titled or not,
  // because only top-level windows are listed.
  desktop.window(before).title.clear();
  desktop.create({.title = u""}, before);
  desktop.create({.title = u"titled child of an untitled window"}, before);
  f.txtHwnd.set_text(u"42");

  f.form.cmdListWindows_Click();

  EXPECT_EQ(f.lstWindow.count(), 0);
  EXPECT_EQ(f.lstWindow.selected(), -1);
  EXPECT_EQ(f.txtHwnd.text(), u"");
  EXPECT_EQ(f.form.hwndSelected(), 0);
  EXPECT_EQ(f.form.objWindow().hwnd, 0);

  f.form.lstWindow_Click();  // a selection event with nothing selected adopts nothing
  EXPECT_EQ(f.form.hwndSelected(), 0);
  EXPECT_EQ(f.txtHwnd.text(), u"");
}

// Windows reordered while the list is walked can send the walk back to a window it has seen:
// here, each time the walk asks for the window below the bottom one, the top one is moved down.
TEST_F(WindowListTest, WalkStopsAtAWindowItHasAlreadyVisited) {
  desktop.create({.title = u"c"});
  desktop.create({.title = u"b"});
  desktop.create({.title = u"a"});
  int reorders = 0;
  // The hook runs before the step is answered. With the order a, b, c, asking for Next of c first
  // moves a to the bottom (b, c, a), so the answer is a, which was already visited.
  desktop.on_get_window = [&](WindowHandle window, Relation relation) {
    const auto order = desktop.children();
    // The limit of 1000 lets a walk that does not notice repeats come to an end, so the test fails
    // instead of hanging.
    if (relation == Relation::Next && window == order.back() && reorders < 1000) {
      ++reorders;
      desktop.lower(order.front());
    }
  };

  f.form.cmdListWindows_Click();

  EXPECT_EQ(texts(), (std::vector<Text>{u"a", u"b", u"c"}));
  EXPECT_EQ(reorders, 1) << "the walk ended at the first window met twice";
}

TEST_F(WindowListTest, AWindowDestroyedDuringTheWalkEndsItWithoutHarm) {
  desktop.create({.title = u"c"});
  const WindowHandle b = desktop.create({.title = u"b"});
  desktop.create({.title = u"a"});
  // Destroys b just as the walk asks what lies below it. The answer is 0, so c is not reached,
  // while b stays listed because it was recorded before that question.
  desktop.on_get_window = [&](WindowHandle window, Relation relation) {
    if (relation == Relation::Next && window == b) desktop.destroy(b);
  };

  f.form.cmdListWindows_Click();

  EXPECT_EQ(texts(), (std::vector<Text>{u"a", u"b"})) << "the list is a snapshot";
  EXPECT_EQ(f.lstWindow.selected(), 0);
}

TEST_F(WindowListTest, SelectingAnotherEntryReplacesWhatTheUserTyped) {
  const WindowHandle second = desktop.create({.title = u"second"});
  desktop.create({.title = u"first"});
  f.form.cmdListWindows_Click();
  f.txtHwnd.set_text(u"999");

  // Index 1 is the window created first, since the later one lies above it.
  f.lstWindow.user_select(1);

  EXPECT_EQ(f.txtHwnd.text(), decimal(second));
  EXPECT_EQ(f.form.hwndSelected(), second);
  EXPECT_EQ(f.form.objWindow().hwnd, second);
}

TEST_F(WindowListTest, TypingAHandleChangesNeitherSelectionNorTarget) {
  const WindowHandle second = desktop.create({.title = u"second"});
  const WindowHandle first = desktop.create({.title = u"first"});
  f.form.cmdListWindows_Click();

  // The typed handle belongs to a listed window, so a form that looked typed text up in the list
  // would be caught here.
  f.txtHwnd.set_text(decimal(second));

  EXPECT_EQ(f.lstWindow.selected(), 0);
  EXPECT_EQ(f.form.hwndSelected(), first);
}

TEST_F(WindowListTest, AClosedWindowKeepsItsEntryAndAdoptingItGivesTheStaleHandle) {
  const WindowHandle gone = desktop.create({.title = u"gone"});
  desktop.create({.title = u"stays"});
  f.form.cmdListWindows_Click();
  // The list is not told of the destruction. Selecting the entry then adopts the stored handle
  // without checking that the window still exists.
  desktop.destroy(gone);

  f.lstWindow.user_select(1);

  EXPECT_EQ(f.lstWindow.count(), 2);
  EXPECT_EQ(f.txtHwnd.text(), decimal(gone));
  EXPECT_EQ(f.form.hwndSelected(), gone);
}

TEST_F(WindowListTest, HandleTextReadsBackAsTheSameHandle) {
  // Covers both ends of the signed range; INT_MIN is the hard one to read back, as its magnitude,
  // 2147483648, does not fit an int.
  for (const WindowHandle handle : {INT_MIN, -65538, -1, 1, 0x10010, INT_MAX}) {
    // No window exists in this test: HwndProp writes the text and sets the selected handle from
    // the number alone.
    f.form.HwndProp(handle);
    const Text text = f.txtHwnd.text();
    EXPECT_EQ(text, decimal(handle));
    const delivery::HandleReading reading = delivery::read_handle(text);
    // Has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(reading.handle.has_value()) << to_utf8(text);
    EXPECT_EQ(*reading.handle, handle);
    EXPECT_EQ(f.form.hwndSelected(), handle);
  }
}

TEST_F(WindowListTest, ANegativeHandleIsListedAndShownWithItsSign) {
  // The handle is chosen by hand so that its sign bit is set; it must show as -42 and not as the
  // unsigned 4294967254.
  desktop.create_with_handle(-42, {.title = u"negative"});
  f.form.cmdListWindows_Click();
  EXPECT_EQ(values(), std::vector<WindowHandle>{-42});
  EXPECT_EQ(f.txtHwnd.text(), u"-42");
}

}  // namespace
}  // namespace keyrelay::window_access
