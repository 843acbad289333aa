// Which window a send types into, on the simulated desktop: a handle that a closed window freed
// and another window took since the pick gets no keys, and a child target whose top-level window
// is behind others is brought to the front with it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "delivery/send.h"
#include "support/form1_fixture.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

struct Reuse {
  const char* name;
  SimDesktop::WindowSpec now;  // what the handle names at the send
  const char* named;           // how the message names it
};
void PrintTo(const Reuse& r, std::ostream* os) { *os << r.name; }

class AReusedHandle : public ::testing::TestWithParam<Reuse>, public Form1Fixture {};

TEST_P(AReusedHandle, GetsNoKeys) {
  const WindowHandle own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
  const WindowHandle picked =
      desktop.create({.title = u"Notepad", .class_name = u"Notepad", .program = u"notepad.exe"});
  desktop.set_foreground_window(own);
  form.HwndProp(picked);
  desktop.destroy(picked);
  desktop.create_with_handle(picked, GetParam().now);

  Text1.set_text(u"rm -rf ~");
  form.cmdSendKeys_Click();
  ASSERT_EQ(notifier.messages.size(), 1u);
  const std::string message = to_utf8(notifier.messages[0]);
  EXPECT_NE(message.find("The window \"Notepad\" (notepad.exe) that was picked in the list has "
                         "closed, and its handle " +
                         std::to_string(picked) + " now names another window, " +
                         GetParam().named),
            std::string::npos)
      << message;
  EXPECT_TRUE(keys.batches.empty());
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
  EXPECT_EQ(desktop.foreground_window(), own);
}

// Each differs from the picked window in one thing only.
INSTANTIATE_TEST_SUITE_P(
    Send, AReusedHandle,
    ::testing::Values(
        Reuse{"ByAnotherProgramsWindowOfTheSameClass",
              {.title = u"Notepad", .class_name = u"Notepad",
               .process = SimDesktop::kOtherProcess + 1, .program = u"other.exe"},
              "\"Notepad\" (other.exe)"},
        Reuse{"ByTheSameProgramsWindowOfAnotherClass",
              {.title = u"Notepad", .class_name = u"Console", .program = u"notepad.exe"},
              "\"Notepad\" (notepad.exe)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Raising a child reorders it among its siblings only and leaves its top-level window where it
// is, as Wine's window manager does (Windows raises and activates the top-level window too).
class ChildRaiseReordersOnly : public SimDesktop {
 public:
  std::int32_t bring_to_top(WindowHandle handle) override {
    if (!exists(handle) || handle == desktop() || window(handle).parent == desktop()) {
      return SimDesktop::bring_to_top(handle);
    }
    calls.push_back({"bring_to_top", handle});
    raise(handle);
    return 1;
  }
};

TEST(SendToAChild, BringsItsTopLevelWindowToTheFront) {
  ChildRaiseReordersOnly desktop;
  RecordingKeySink keys;
  window_access::Window target(desktop);
  const WindowHandle notepad = desktop.create({.title = u"Notepad"});
  desktop.create({.class_name = u"Toolbar"}, notepad);
  const WindowHandle edit = desktop.create({.class_name = u"Edit"}, notepad);  // below the toolbar
  desktop.create({.title = u"Other"});
  const WindowHandle own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
  desktop.set_foreground_window(own);

  const delivery::SendResult result =
      delivery::send_text(decimal(edit), u"x", {desktop, keys, target});
  EXPECT_EQ(result.outcome, delivery::SendResult::Outcome::Typed) << to_utf8(result.problem);
  EXPECT_EQ(desktop.foreground_window(), notepad);
  EXPECT_EQ(desktop.children().front(), notepad);
  EXPECT_EQ(desktop.children(notepad).front(), edit);
  EXPECT_EQ(keys.accepted.size(), 2u);
}

}  // namespace
}  // namespace keyrelay::testing
