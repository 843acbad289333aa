// Window on the simulated desktop: what each operation answers, for live, zero and stale
// handles, and that each is exactly one call with nothing remembered between calls.

#include "window_access/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/sim_desktop.h"

namespace keyrelay::window_access {
namespace {

using testing::SimDesktop;

// Calls the operations of Window on a simulated desktop and compares what they return with the
// state the desktop then holds. A test puts a handle into the public member hwnd and calls an
// operation; the tree operations and GetFromXY take their arguments instead and leave hwnd alone.
// Failures come back as zero or empty text, so several tests also ask the desktop whether the
// window still exists. The last test uses the desktop's call record to count what each operation
// costs.
class WindowTest : public ::testing::Test {
 protected:
  SimDesktop desktop;
  // Built from desktop, so it must be declared after it.
  Window window{desktop};
};

TEST_F(WindowTest, StartsWithNoWindow) { EXPECT_EQ(window.hwnd, 0); }

TEST_F(WindowTest, RectangleFieldsAreEdgesNotExtents) {
  window.hwnd = desktop.create({.title = u"Target", .rect = {100, 50, 300, 250}});
  EXPECT_EQ(window.GetLeft(), 100);
  EXPECT_EQ(window.GetTop(), 50);
  // The rectangle runs from x 100 to 300, so a true width would be 200; the answer is the right
  // edge, and GetHeight likewise gives the bottom edge.
  EXPECT_EQ(window.GetWidth(), 300);
  EXPECT_EQ(window.GetHeight(), 250);
}

TEST_F(WindowTest, TextAndClassNameStopAt254Units) {
  struct Case {
    std::size_t length;
    std::size_t expected;
  };
  // 254 and 255 sit on either side of the limit: the first comes back whole, the second loses its
  // last unit.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{254, 254}, Case{255, 254}, Case{300, 254}}) {
    Text long_text;
    // A running alphabet instead of one repeated letter, so text cut at the wrong end or shifted
    // by a unit does not compare equal.
    for (std::size_t i = 0; i < c.length; ++i) long_text.push_back(u'a' + static_cast<char16_t>(i % 26));
    window.hwnd = desktop.create({.title = long_text, .class_name = long_text});
    EXPECT_EQ(window.GetText(), long_text.substr(0, c.expected)) << c.length;
    EXPECT_EQ(window.GetWindowClassName(), long_text.substr(0, c.expected)) << c.length;
  }
}

TEST_F(WindowTest, TextOutsideAnyCodePageRoundTrips) {
  window.hwnd = desktop.create({.title = u"old"});
  // Mixes Japanese, Cyrillic, the euro sign, an emoji (two UTF-16 units) and an accented letter. A
  // detour through a single-byte code page would lose some of them.
  const Text title = u"\u65E5\u672C \u0416 \u20AC \U0001F600 \u00E9";
  EXPECT_NE(window.SetText(title), 0);
  EXPECT_EQ(window.GetText(), title);
  // Looks at the stored title directly, so SetText and GetText cannot hide a matching loss from
  // each other.
  EXPECT_EQ(desktop.window(window.hwnd).title, title);
}

TEST_F(WindowTest, TreeOperationsWorkOnTheirArgumentsAndEndInZero) {
  const WindowHandle lower = desktop.create({.title = u"lower"});
  const WindowHandle upper = desktop.create({.title = u"upper"});
  const WindowHandle child = desktop.create({.title = u"child"}, upper);
  window.hwnd = child;  // the member must not matter
  const WindowHandle root = window.DesktopWindow();
  EXPECT_EQ(root, desktop.desktop());
  EXPECT_EQ(window.GetChildWindow(root), upper);
  EXPECT_EQ(window.NextWindow(upper), lower);
  // Zero ends a walk, at the bottom window as well as at a window without children; the desktop
  // window has no sibling either.
  EXPECT_EQ(window.NextWindow(lower), 0);
  EXPECT_EQ(window.GetChildWindow(upper), child);
  EXPECT_EQ(window.GetChildWindow(child), 0);
  EXPECT_EQ(window.NextWindow(root), 0);
  EXPECT_EQ(window.hwnd, child);
}

TEST_F(WindowTest, GetFromXYFindsTheDeepestVisibleWindowAndIgnoresTheMember) {
  const WindowHandle below = desktop.create({.rect = {0, 0, 500, 500}});
  const WindowHandle above = desktop.create({.rect = {100, 100, 200, 200}});
  const WindowHandle inner = desktop.create({.rect = {120, 120, 140, 140}}, above);
  // The newest window lies on top and covers the other three, but it is hidden, so the search has
  // to look through it.
  desktop.create({.rect = {0, 0, 500, 500}, .visible = false});
  window.hwnd = below;
  // The point lies in below, above and inner; the nested one wins. At 150,150 inner has already
  // ended at 140, which leaves above.
  EXPECT_EQ(window.GetFromXY(130, 130), inner);
  EXPECT_EQ(window.GetFromXY(150, 150), above);
  EXPECT_EQ(window.GetFromXY(50, 50), below);
  // A point outside the windows gives the desktop's handle, not 0.
  EXPECT_EQ(window.GetFromXY(900, 700), desktop.desktop());
}

TEST_F(WindowTest, MenuParentAndMove) {
  const WindowHandle frame = desktop.create({.title = u"frame", .rect = {10, 20, 410, 320}});
  const WindowHandle pane = desktop.create({.title = u"pane"});
  window.hwnd = frame;
  EXPECT_EQ(window.GetWindowMenu(), 0);
  EXPECT_NE(window.SetWindowMenu(0x5000), 0);
  EXPECT_EQ(window.GetWindowMenu(), 0x5000);
  EXPECT_NE(window.DrawWindowMenuBar(), 0);

  window.hwnd = pane;
  // The result is the former parent, which for a top-level window is the desktop. Zero means
  // failure, as the refused call at the end shows.
  EXPECT_EQ(window.SetWindowParent(frame), desktop.desktop());
  EXPECT_EQ(window.GetChildWindow(frame), pane);
  EXPECT_EQ(window.SetWindowMenu(0x5001), 0) << "a child window has no menu bar";
  // Move takes a position and a size while the getters answer screen edges. The frame starts at
  // 10,20, so the pane's left is 10+5=15 and its top 20+6=26; the right edge is 15+100=115 and the
  // bottom 26+50=76.
  window.Move(5, 6, 100, 50, -1);  // relative to the parent, as for a child
  EXPECT_EQ(window.GetLeft(), 15);
  EXPECT_EQ(window.GetTop(), 26);
  EXPECT_EQ(window.GetWidth(), 115);
  EXPECT_EQ(window.GetHeight(), 76);

  // The pane now lies inside the frame, so putting the frame into the pane would close a loop in
  // the tree.
  window.hwnd = frame;
  EXPECT_EQ(window.SetWindowParent(pane), 0) << "a window cannot become its child's child";
}

TEST_F(WindowTest, MinimizeLeavesTheWindowOpen) {
  window.hwnd = desktop.create({.title = u"app"});
  EXPECT_NE(window.Minimize(), 0);
  EXPECT_TRUE(desktop.exists(window.hwnd));
  EXPECT_TRUE(desktop.window(window.hwnd).minimized);
  EXPECT_EQ(window.GetText(), u"app");
}

TEST_F(WindowTest, TerminateOnlyAsks) {
  using OnClose = SimDesktop::OnClose;
  const WindowHandle polite = desktop.create({.title = u"closes"});
  const WindowHandle stubborn =
      desktop.create({.title = u"refuses", .on_close = OnClose::Refuse, .close_answer = 7});
  const WindowHandle hung = desktop.create({.title = u"hung", .on_close = OnClose::Hang});
  window.hwnd = stubborn;
  // Terminate passes on what the window answered to the close request, here 7.
  EXPECT_EQ(window.Terminate(), 7);
  EXPECT_TRUE(desktop.exists(stubborn));
  window.hwnd = hung;
  // A hung window gives 0, and so does the polite one that really closes. The result alone cannot
  // tell them apart; whether the window still exists can.
  EXPECT_EQ(window.Terminate(), 0);
  EXPECT_TRUE(desktop.exists(hung));
  window.hwnd = polite;
  EXPECT_EQ(window.Terminate(), 0);
  EXPECT_FALSE(desktop.exists(polite));
}

TEST_F(WindowTest, DestroyFailsForAnotherProgramsWindow) {
  // Without an explicit process a window belongs to another program, which is why only the second
  // one can be destroyed.
  const WindowHandle foreign = desktop.create({.title = u"theirs"});
  const WindowHandle own = desktop.create({.title = u"ours", .process = SimDesktop::kOwnProcess});
  window.hwnd = foreign;
  EXPECT_EQ(window.Destroy(), 0);
  EXPECT_TRUE(desktop.exists(foreign));
  window.hwnd = own;
  EXPECT_NE(window.Destroy(), 0);
  EXPECT_FALSE(desktop.exists(own));
}

TEST_F(WindowTest, BringToTopRaisesAndActivatesTheTopLevelWindow) {
  const WindowHandle frame = desktop.create({.title = u"frame"});
  const WindowHandle first = desktop.create({}, frame);
  const WindowHandle second = desktop.create({}, frame);
  desktop.create({.title = u"on top"});
  ASSERT_EQ(desktop.children(frame), (std::vector<WindowHandle>{first, second}))
      << "a new child goes below its siblings";
  // The handle names a child. It moves above its sibling, and its top-level frame is raised and
  // made the foreground window as well.
  window.hwnd = second;
  EXPECT_NE(window.BringToTop(), 0);
  EXPECT_EQ(desktop.children(frame), (std::vector<WindowHandle>{second, first}));
  EXPECT_EQ(desktop.children().front(), frame);
  EXPECT_EQ(desktop.foreground_window(), frame);
  EXPECT_EQ(window.Flash(), 1) << "the caption was active";

  const WindowHandle locked = desktop.create({.title = u"locked", .refuses_activation = true});
  // Locked was created last and so already lies on top; raising the frame first gives BringToTop
  // something to do.
  desktop.raise(frame);
  window.hwnd = locked;
  EXPECT_NE(window.BringToTop(), 0) << "the call succeeds; only the activation is denied";
  EXPECT_EQ(desktop.foreground_window(), frame);
  // Zero here says that the caption was inactive, not that the call failed: the flash count below
  // shows the flash took place. A bad handle also gives 0.
  EXPECT_EQ(window.Flash(), 0);
  EXPECT_EQ(desktop.window(locked).flash_count, 1);
}

// Every operation, for handles that name no window: 0 (never a window) and a destroyed one.
TEST_F(WindowTest, ZeroAndStaleHandlesGiveTheFailureValues) {
  // The edges are nonzero, so a rectangle left over from before the destruction would show up in
  // the getters.
  const WindowHandle gone = desktop.create({.title = u"gone", .rect = {1, 2, 3, 4}});
  desktop.create({.title = u"other"});
  desktop.destroy(gone);
  for (const WindowHandle handle : {WindowHandle{0}, gone}) {
    window.hwnd = handle;
    EXPECT_EQ(window.GetText(), u"");
    EXPECT_EQ(window.GetWindowClassName(), u"");
    EXPECT_EQ(window.GetLeft(), 0);
    EXPECT_EQ(window.GetTop(), 0);
    EXPECT_EQ(window.GetWidth(), 0);
    EXPECT_EQ(window.GetHeight(), 0);
    EXPECT_EQ(window.SetText(u"x"), 0);
    EXPECT_EQ(window.GetWindowMenu(), 0);
    EXPECT_EQ(window.SetWindowMenu(1), 0);
    EXPECT_EQ(window.DrawWindowMenuBar(), 0);
    EXPECT_EQ(window.SetWindowParent(0), 0);
    EXPECT_EQ(window.Flash(), 0);
    EXPECT_EQ(window.BringToTop(), 0);
    EXPECT_EQ(window.Minimize(), 0);
    EXPECT_EQ(window.Destroy(), 0);
    EXPECT_EQ(window.Terminate(), 0);
    EXPECT_EQ(window.GetChildWindow(handle), 0);
    EXPECT_EQ(window.NextWindow(handle), 0);
    // Move returns nothing; the window count after the loop stands in for a result.
    window.Move(0, 0, 10, 10, 1);
  }
  EXPECT_EQ(desktop.children().size(), 1u) << "nothing was created or moved";
}

TEST_F(WindowTest, AReusedHandleNamesTheNewWindow) {
  const WindowHandle handle = desktop.create({.title = u"first"});
  window.hwnd = handle;
  EXPECT_EQ(window.GetText(), u"first");
  desktop.destroy(handle);
  EXPECT_EQ(window.GetText(), u"");
  // Uses the same number for a different window. The getters give the new title and position
  // because Window keeps the handle and no copy of what it read.
  desktop.create_with_handle(handle, {.title = u"second", .rect = {7, 8, 9, 10}});
  EXPECT_EQ(window.GetText(), u"second");
  EXPECT_EQ(window.GetLeft(), 7);
}

// Each operation reaches the window system once, so nothing is cached or checked on the way.
TEST_F(WindowTest, EachOperationIsOneCall) {
  const WindowHandle target = desktop.create({.title = u"t", .class_name = u"C", .rect = {1, 2, 3, 4}});
  const WindowHandle other = desktop.create({.title = u"o"});
  struct Case {
    const char* call;
    std::function<void()> operation;
  };
  // The four edge getters each appear, since each fetches the rectangle anew: reading a full
  // rectangle costs four calls, and the window may move between them.
  const std::vector<Case> cases = {
      {"draw_menu_bar", [&] { window.DrawWindowMenuBar(); }},
      {"set_menu", [&] { window.SetWindowMenu(3); }},
      {"menu", [&] { window.GetWindowMenu(); }},
      {"set_window_text", [&] { window.SetText(u"t"); }},
      {"window_text", [&] { window.GetText(); }},
      {"class_name", [&] { window.GetWindowClassName(); }},
      {"window_rect", [&] { window.GetTop(); }},
      {"window_rect", [&] { window.GetLeft(); }},
      {"window_rect", [&] { window.GetWidth(); }},
      {"window_rect", [&] { window.GetHeight(); }},
      {"window_from_point", [&] { window.GetFromXY(2, 3); }},
      {"minimize", [&] { window.Minimize(); }},
      {"destroy_window", [&] { window.Destroy(); }},
      {"set_parent", [&] { window.SetWindowParent(0); }},
      {"flash_window", [&] { window.Flash(); }},
      {"bring_to_top", [&] { window.BringToTop(); }},
      {"move_window", [&] { window.Move(1, 2, 2, 2, 0); }},
      {"get_window", [&] { window.GetChildWindow(other); }},
      {"get_window", [&] { window.NextWindow(other); }},
      {"desktop_window", [&] { window.DesktopWindow(); }},
      {"request_close", [&] { window.Terminate(); }},  // last: it closes the window
  };
  window.hwnd = target;
  for (const Case& c : cases) {
    desktop.calls.clear();
    c.operation();
    // Has to stop the test on failure: with an empty record, calls[0] on the next line would read
    // past the end.
    ASSERT_EQ(desktop.calls.size(), 1u) << c.call;
    EXPECT_EQ(desktop.calls[0].name, c.call);
  }
}

}  // namespace
}  // namespace keyrelay::window_access
