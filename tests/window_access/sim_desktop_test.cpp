// The simulated desktop's answers to what the send checks, which other tests rely on.

#include "support/sim_desktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace keyrelay::testing {
namespace {

// Builds small window trees on a simulated desktop and asks it about visibility, roots, processes,
// the foreground window and the calls it recorded. Each test makes its own SimDesktop, so no
// handle, hook or call count carries over. Answers are read before and after a change such as
// destroying or minimising, because the change is what moves them.
TEST(SimDesktop, VisibilityRootAndProcessFollowTheTree) {
  SimDesktop desktop;
  const WindowHandle frame = desktop.create({.title = u"frame", .visible = false});
  const WindowHandle child = desktop.create({}, frame);
  EXPECT_FALSE(desktop.is_visible(child)) << "a window inside a hidden one is not visible";
  desktop.window(frame).visible = true;
  EXPECT_TRUE(desktop.is_visible(child));
  EXPECT_EQ(desktop.root_of(child), frame);
  EXPECT_EQ(desktop.root_of(frame), frame);
  EXPECT_EQ(desktop.root_of(desktop.desktop()), 0);
  EXPECT_EQ(desktop.process_of(child), SimDesktop::kOtherProcess);
  EXPECT_EQ(desktop.own_process(), SimDesktop::kOwnProcess);

  desktop.destroy(frame);
  // Only the frame was destroyed; the child is stale because it went with its parent. Zero is
  // asked too, and gets the same answers.
  for (const WindowHandle stale : {WindowHandle{0}, frame, child}) {
    EXPECT_FALSE(desktop.is_window(stale));
    EXPECT_FALSE(desktop.is_visible(stale));
    EXPECT_FALSE(desktop.is_minimized(stale));
    EXPECT_EQ(desktop.root_of(stale), 0);
    EXPECT_EQ(desktop.process_of(stale), 0u);
    EXPECT_FALSE(desktop.set_foreground(stale));
  }
}

TEST(SimDesktop, ForegroundFollowsActivationMinimisingAndDestruction) {
  SimDesktop desktop;
  const WindowHandle locked = desktop.create({.title = u"locked", .refuses_activation = true});
  const WindowHandle lower = desktop.create({.title = u"lower"});
  const WindowHandle upper = desktop.create({.title = u"upper"});
  EXPECT_EQ(desktop.foreground_window(), 0);
  EXPECT_TRUE(desktop.set_foreground(upper));
  EXPECT_FALSE(desktop.set_foreground(locked));
  EXPECT_EQ(desktop.foreground_window(), upper);

  // Upper was created last, so the order is upper, lower, locked, and minimising upper passes the
  // foreground to lower.
  desktop.minimize(upper);
  EXPECT_EQ(desktop.foreground_window(), lower) << "the next window in Z order takes over";
  EXPECT_TRUE(desktop.is_minimized(upper));

  // What remains is minimised (upper) or refuses activation (locked), so no window takes over.
  desktop.destroy(lower);
  EXPECT_EQ(desktop.foreground_window(), 0);
  desktop.create_with_handle(lower, {.title = u"reused"});
  EXPECT_EQ(desktop.foreground_window(), 0) << "a reused handle does not inherit the activation";
}

TEST(SimDesktop, TheHookSeesEveryStepOfAWalk) {
  SimDesktop desktop;
  desktop.create({.title = u"a"});
  std::vector<Relation> seen;
  desktop.on_get_window = [&](WindowHandle, Relation relation) { seen.push_back(relation); };
  for (WindowHandle h = desktop.get_window(desktop.desktop_window(), Relation::Child); h != 0;
       h = desktop.get_window(h, Relation::Next)) {
  }
  // One window takes two steps: Child finds it and Next answers 0. The hook sees that last, empty
  // step as well.
  EXPECT_EQ(seen, (std::vector<Relation>{Relation::Child, Relation::Next}));
  EXPECT_EQ(desktop.count("get_window"), 2);
  EXPECT_EQ(desktop.count("desktop_window"), 1);
}

}  // namespace
}  // namespace keyrelay::testing
