// A click on Send checks its target while the mouse button is down and types at its release;
// what the plan rests on is read again at the release, and whatever changed in between gets
// the whole send with its checks and messages, as a click from a standing start does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/form1_fixture.h"

namespace keyrelay::testing {
namespace {

struct PressedSend : ::testing::Test, Form1Fixture {
  PressedSend() {
    own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
    target = desktop.create({.title = u"Notepad"});
    desktop.set_foreground_window(own);
    Text1.set_text(u"hi");
    txtHwnd.set_text(decimal(target));
  }
  std::string message() const {
    return notifier.messages.empty() ? std::string() : to_utf8(notifier.messages.back());
  }
  // The events a click on Send types with nothing pressed before it, on a scene of its own.
  static std::vector<delivery::KeyEvent> clicked_alone(const Text& text) {
    PressedSend other;
    other.Text1.set_text(text);
    other.form.cmdSendKeys_Click();
    return other.keys.accepted;
  }
  void TestBody() override {}

  WindowHandle own = 0, target = 0;
};

TEST_F(PressedSend, TheReleaseTypesWhatThePressPlannedWithoutCheckingItAllAgain) {
  form.cmdSendKeys_Press();
  EXPECT_TRUE(keys.accepted.empty());
  EXPECT_EQ(desktop.count("bring_to_top"), 0) << "nothing is raised while the button is held";
  EXPECT_TRUE(notifier.messages.empty());
  const int integrity_reads = desktop.count("integrity_of");
  EXPECT_GT(integrity_reads, 0);

  form.cmdSendKeys_Click();
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.accepted, clicked_alone(u"hi"));
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_EQ(desktop.count("integrity_of"), integrity_reads) << "the plan was not taken";
}

// Between the press and the release the target changes, or what is sent does: the release
// then sends from the start, and says what a click alone would say.
TEST_F(PressedSend, WhatChangedBeforeTheReleaseGetsTheWholeSend) {
  struct Case {
    const char* name;
    std::function<void(PressedSend&)> change;
    const char* says;  // empty: typed, as `types`
    Text types;
  };
  const Case cases[] = {
      {"hidden", [](PressedSend& s) { s.desktop.window(s.target).visible = false; }, "is hidden", {}},
      {"minimised", [](PressedSend& s) { s.desktop.window(s.target).minimized = true; },
       "is minimised", {}},
      {"hung", [](PressedSend& s) { s.desktop.window(s.target).hung = true; }, "does not respond", {}},
      {"dialog opened",
       [](PressedSend& s) {
         s.desktop.window(s.target).enabled = false;
         s.desktop.create({.title = u"Save?", .owner = s.target});
       },
       "is waiting for its dialog", {}},
      {"closed", [](PressedSend& s) { s.desktop.destroy(s.target); }, "No window has the handle", {}},
      {"text changed", [](PressedSend& s) { s.Text1.set_text(u"ho"); }, "", u"ho"},
      {"another handle",
       [](PressedSend& s) {
         s.txtHwnd.set_text(decimal(s.desktop.create({.title = u"Other"})));
       },
       "", u"hi"},
      {"options changed",
       [](PressedSend& s) {
         delivery::SendOptions options = s.form.send_options();
         options.key_delay_ms = 10;
         s.form.set_send_options(options);
       },
       "", u"hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PressedSend s;
    s.form.cmdSendKeys_Press();
    c.change(s);
    const int integrity_reads = s.desktop.count("integrity_of");
    s.form.cmdSendKeys_Click();
    if (*c.says != '\0') {
      ASSERT_EQ(s.notifier.messages.size(), 1u);
      EXPECT_NE(s.message().find(c.says), std::string::npos) << s.message();
      EXPECT_TRUE(s.keys.accepted.empty());
      continue;
    }
    EXPECT_TRUE(s.notifier.messages.empty()) << s.message();
    EXPECT_GT(s.desktop.count("integrity_of"), integrity_reads) << "planned afresh";
    EXPECT_EQ(s.keys.accepted, clicked_alone(c.types));
  }
}

TEST_F(PressedSend, APlanIsForTheSendClickThatFollowsOnly) {
  // Another button pressed after Send went down drops the plan, also when what is sent has not
  // changed (the list's Refresh here).
  form.cmdSendKeys_Press();
  form.click(*main_window::layout::find("cmdListWindows"));
  const int integrity_reads = desktop.count("integrity_of");
  form.cmdSendKeys_Click();
  EXPECT_GT(desktop.count("integrity_of"), integrity_reads);
  EXPECT_EQ(keys.accepted, clicked_alone(u"hi"));

  // A refusal at the press is not shown then; the click shows it, once.
  PressedSend s;
  s.txtHwnd.set_text(u"");
  s.form.cmdSendKeys_Press();
  EXPECT_TRUE(s.notifier.messages.empty());
  s.form.cmdSendKeys_Click();
  EXPECT_EQ(s.notifier.messages.size(), 1u);
  EXPECT_TRUE(s.keys.accepted.empty());

  // A send that waits before typing plans nothing at the press.
  PressedSend w;
  w.form.set_wait_before_typing(1);
  w.form.cmdSendKeys_Press();
  EXPECT_EQ(w.desktop.count("integrity_of"), 0);
}

}  // namespace
}  // namespace keyrelay::testing
