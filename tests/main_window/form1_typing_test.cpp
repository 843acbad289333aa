// Two ways into the send besides a plain click on Send: the wait before typing, counted down in
// the title bar, and the clipboard hotkey's typing of the clipboard into the window in front.

#include <gtest/gtest.h>

#include <string>

#include "support/form1_fixture.h"

namespace keyrelay::testing {
namespace {

// Time as the test lets it pass.
struct FakeClock : send_flow::Clock {
  std::int64_t now_ms() override { return now; }
  std::int64_t now = 0;
};

struct Scene : ::testing::Test, Form1Fixture {
  Scene() {
    form.set_clock(clock);
    own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
    target = desktop.create({.title = u"Notepad"});
    desktop.create({.class_name = u"Edit"}, target);
    other = desktop.create({.title = u"Other"});
    desktop.set_foreground_window(own);
  }
  std::string message() const {
    return notifier.messages.empty() ? std::string() : to_utf8(notifier.messages.back());
  }
  // The events a send of `notation` types, on a scene of its own.
  static std::vector<delivery::KeyEvent> events_of(const Text& notation) {
    Scene other_scene;
    other_scene.Text1.set_text(notation);
    other_scene.txtHwnd.set_text(decimal(other_scene.target));
    other_scene.form.cmdSendKeys_Click();
    return other_scene.keys.accepted;
  }
  void TestBody() override {}

  WindowHandle own = 0, target = 0, other = 0;
  FakeClock clock;
};

TEST_F(Scene, SendCountsDownInTheTitleThenTypes) {
  form.set_wait_before_typing(3);
  Text1.set_text(u"hi");
  txtHwnd.set_text(decimal(target));
  keys.on_wait = [this](int waited_ms) {
    // Nothing may be raised or typed before the countdown ends.
    if (waited_ms < 3000) {
      EXPECT_EQ(desktop.count("bring_to_top"), 0);
      EXPECT_TRUE(keys.accepted.empty());
    }
  };
  form.cmdSendKeys_Click();
  // One pause for each number in the title, not a single one of 3000 ms, so the title can change
  // between them.
  EXPECT_EQ(keys.pauses, (std::vector<int>{1000, 1000, 1000}));
  EXPECT_EQ(notifier.titles,
            (std::vector<Text>{u"Typing in 3\u2026", u"Typing in 2\u2026", u"Typing in 1\u2026",
                               u"Form1"}));
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_EQ(keys.accepted, events_of(u"hi"));
  EXPECT_TRUE(notifier.messages.empty()) << message();
}

TEST_F(Scene, AClickOnKeyrelayDuringTheCountdownCancelsTheSend) {
  form.set_wait_before_typing(5);
  Text1.set_text(u"hi");
  txtHwnd.set_text(decimal(target));
  keys.click_at_ms = 2000;
  form.cmdSendKeys_Click();
  // The click at 2000 ms comes with the second one-second pause, so the other three of the five
  // are not made.
  EXPECT_EQ(keys.pauses.size(), 2u);
  EXPECT_EQ(notifier.titles.back(), u"Form1");
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
  EXPECT_TRUE(keys.accepted.empty());
  EXPECT_EQ(Text1.text(), u"hi");
}

TEST_F(Scene, WithoutAWaitSendTypesAtOnceAndLeavesTheTitle) {
  Text1.set_text(u"hi");
  txtHwnd.set_text(decimal(target));
  form.cmdSendKeys_Click();
  EXPECT_TRUE(keys.pauses.empty());
  EXPECT_TRUE(notifier.titles.empty());
  EXPECT_FALSE(keys.accepted.empty());
}

TEST_F(Scene, TheHotkeyTypesTheClipboardAsItStandsIntoTheWindowInFront) {
  // Holds characters that mean something in the send notation, a CR LF pair and a tab: the hotkey
  // must type them as they are, not read them as notation.
  clipboard.content = u"a+b {x}\r\n%~\t";
  Text1.set_text(u"composed");
  // The box and the handle field name another text and another window on purpose; the hotkey must
  // neither use them nor change them.
  txtHwnd.set_text(decimal(other));
  desktop.set_foreground_window(target);
  form.set_send_options({delivery::TypingMode::CharactersOnly, 10});
  form.TypeClipboard();
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(desktop.foreground_window(), target);
  Scene expected;
  // Same options as above, or the events and the pauses compared below would differ for that
  // reason alone.
  expected.form.set_send_options({delivery::TypingMode::CharactersOnly, 10});
  // The clipboard text written as notation: + { } % and ~ each stand in braces, CR LF becomes a
  // single ~ for Enter, and the tab becomes {TAB}.
  expected.Text1.set_text(u"a{+}b {{}x{}}~{%}{~}{TAB}");
  expected.txtHwnd.set_text(decimal(expected.target));
  expected.form.cmdSendKeys_Click();
  EXPECT_EQ(keys.accepted, expected.keys.accepted);
  EXPECT_EQ(keys.pauses, expected.keys.pauses);  // the key delay
  EXPECT_EQ(Text1.text(), u"composed");
  EXPECT_EQ(txtHwnd.text(), decimal(other));
}

// The hotkey's two steps: the send planned while the chord is held, typed once it is let go.
TEST_F(Scene, APlanStillFreshWithItsTargetInFrontIsTypedWithoutRaisingAnything) {
  clipboard.content = u"a+b\r\n";
  desktop.set_foreground_window(target);
  form.ArmClipboard();
  ASSERT_TRUE(form.flow().armed());
  EXPECT_TRUE(keys.accepted.empty());
  const std::size_t calls_after_plan = desktop.calls.size();
  clock.now += delivery::kForegroundWaitMs;
  form.TypeClipboard();
  EXPECT_TRUE(notifier.messages.empty()) << message();
  // Nothing is raised or checked again: the window system is only asked what is in front.
  for (std::size_t i = calls_after_plan; i < desktop.calls.size(); ++i) {
    const std::string name = desktop.calls[i].name;
    EXPECT_TRUE(name == "foreground_window" || name == "root_of") << name;
  }
  Scene expected;
  expected.clipboard.content = clipboard.content;
  expected.desktop.set_foreground_window(expected.target);
  expected.form.TypeClipboard();
  EXPECT_EQ(keys.accepted, expected.keys.accepted);
}

struct Replan {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // A plain function pointer: the lambdas given here cannot capture and must reach everything
  // through `scene`.
  void (*after_plan)(Scene& scene);
  int plan_age_ms;
  std::string says;  // empty: typed into the window in front, without a message
};

class HotkeyPlanNotTyped : public ::testing::TestWithParam<Replan> {};

// The whole send is made again, as TypeClipboard makes it, for the window in front at the
// release: never the planned target once another window is in front.
TEST_P(HotkeyPlanNotTyped, TheSendIsMadeAgainForTheWindowInFront) {
  Scene scene;
  scene.clipboard.content = u"hi";
  scene.desktop.set_foreground_window(scene.target);
  scene.form.ArmClipboard();
  ASSERT_TRUE(scene.form.flow().armed());
  GetParam().after_plan(scene);
  const WindowHandle front = scene.desktop.foreground_window();
  scene.clock.now += GetParam().plan_age_ms;
  scene.form.TypeClipboard();
  EXPECT_EQ(scene.desktop.foreground_window(), front);
  if (GetParam().says.empty()) {
    EXPECT_TRUE(scene.notifier.messages.empty()) << scene.message();
    EXPECT_EQ(scene.keys.accepted, Scene::events_of(u"hi"));
  } else {
    EXPECT_TRUE(scene.keys.accepted.empty());
    EXPECT_NE(scene.message().find(GetParam().says), std::string::npos) << scene.message();
  }
}

// The first two cases keep the plan's age at 0 and change only the window in front. The last two
// leave the target in front and make the plan one millisecond too old, so that its age alone must
// bring the checks back and reveal the hung window or the empty clipboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotkeyPlanNotTyped,
    ::testing::Values(
        Replan{"AnotherWindowCameToTheFront",
               [](Scene& s) { s.desktop.set_foreground_window(s.other); }, 0, ""},
        Replan{"KeyrelayCameToTheFront", [](Scene& s) { s.desktop.set_foreground_window(s.own); },
               0, "keyrelay's own window is in front"},
        Replan{"TheChordWasHeldLongAndTheTargetHungMeanwhile",
               [](Scene& s) { s.desktop.window(s.target).hung = true; },
               delivery::kForegroundWaitMs + 1, "does not respond"},
        Replan{"TheClipboardWasEmptiedDuringALongHold",
               [](Scene& s) { s.clipboard.content.reset(); }, delivery::kForegroundWaitMs + 1,
               "The clipboard is empty"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct Refusal {
  const char* name;
  void (*set_up)(Scene& scene);
  // A part of the expected message, looked for anywhere in it.
  std::string says;
};

class HotkeyRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(HotkeyRefuses, WithAMessageAndTypesNothing) {
  Scene scene;
  scene.clipboard.content = u"secret";
  scene.desktop.set_foreground_window(scene.target);
  GetParam().set_up(scene);
  // Planned while the chord is held: no plan, and nothing said yet.
  scene.form.ArmClipboard();
  EXPECT_FALSE(scene.form.flow().armed());
  EXPECT_TRUE(scene.notifier.messages.empty()) << scene.message();
  scene.form.TypeClipboard();
  EXPECT_TRUE(scene.keys.accepted.empty());
  EXPECT_NE(scene.message().find(GetParam().says), std::string::npos) << scene.message();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotkeyRefuses,
    ::testing::Values(
        Refusal{"KeyrelayInFront", [](Scene& s) { s.desktop.set_foreground_window(s.own); },
                "keyrelay's own window is in front"},
        Refusal{"EmptyClipboard", [](Scene& s) { s.clipboard.content.reset(); },
                "The clipboard is empty"},
        Refusal{"NoTextOnTheClipboard",
                [](Scene& s) {
                  // The text set by the test is still in `content`; the scripted read result is
                  // what makes the clipboard count as holding no text.
                  s.clipboard.read = {{delivery::ClipboardContent::Status::NotText, {}, {}}};
                },
                "holds no text"},
        Refusal{"HungWindow", [](Scene& s) { s.desktop.window(s.target).hung = true; },
                "does not respond"},
        Refusal{"HiddenWindow", [](Scene& s) { s.desktop.window(s.target).visible = false; },
                "is hidden"},
        Refusal{"ElevatedWindow",
                [](Scene& s) { s.desktop.window(s.target).integrity = SimDesktop::kHighLevel; },
                "higher integrity level"},
        Refusal{"WaitingForItsDialog",
                [](Scene& s) {
                  // A modal dialog disables its owner while it is open, so the case needs both the
                  // disabled target and a window owned by it.
                  s.desktop.window(s.target).enabled = false;
                  s.desktop.create({.title = u"Save changes?", .owner = s.target});
                },
                "waiting for its dialog"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace keyrelay::testing
