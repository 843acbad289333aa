// Faults met between picking a target and typing into it, on the simulated desktop: the
// target changes under keyrelay, stops answering, or the system takes only part of the keys.
// Each case checks that nothing is typed where it should not be and no key is left held down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/key_events.h"
#include "delivery/send.h"
#include "support/form1_fixture.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

using delivery::KeyEvent;
using window_access::Window;

// Nothing the accepted events pressed is still down.
bool nothing_held(const std::vector<KeyEvent>& accepted) {
  return delivery::releases_after(accepted, accepted.size()).empty();
}

class TargetFaults : public ::testing::Test, public Form1Fixture {
 public:
  TargetFaults() {
    own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
    target = desktop.create({.title = u"Notepad", .class_name = u"Notepad"});
    desktop.set_foreground_window(own);
  }

  void send(const Text& text) {
    Text1.set_text(text);
    form.cmdSendKeys_Click();
  }
  std::string message() const {
    return notifier.messages.empty() ? std::string() : to_utf8(notifier.messages.back());
  }
  void expect_refused_untyped(const char* says, const Text& text) {
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(message().find(says), std::string::npos) << message();
    EXPECT_TRUE(keys.batches.empty());
    EXPECT_EQ(Text1.text(), text);
  }

  WindowHandle own = 0, target = 0;
};

TEST_F(TargetFaults, AHandleReusedByAnotherProgramsWindowAfterThePickGetsNoKeys) {
  form.HwndProp(target);
  desktop.destroy(target);
  desktop.create_with_handle(target, {.title = u"Terminal", .class_name = u"Console",
                                      .process = SimDesktop::kOtherProcess + 1});
  send(u"rm -rf ~");
  expect_refused_untyped("now names another window, \"Terminal\"", u"rm -rf ~");
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
}

TEST_F(TargetFaults, AHandleReusedByTheSameProgramsWindowOfTheSameClassStillTakesKeys) {
  // A program that closes a window and opens another like it: the same target to the user.
  form.HwndProp(target);
  desktop.destroy(target);
  desktop.create_with_handle(target, {.title = u"Notepad", .class_name = u"Notepad"});
  send(u"x");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.accepted.size(), 2u);
}

TEST_F(TargetFaults, AHungTargetIsNotRaisedAndGetsNoKeys) {
  // Raising a hung program's window would wait for it for ever.
  desktop.window(target).hung = true;
  form.HwndProp(target);
  send(u"hello");
  expect_refused_untyped("does not respond", u"hello");
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
  EXPECT_EQ(desktop.foreground_window(), own);
}

TEST_F(TargetFaults, ATargetThatClosesWhileComingToTheFrontGetsNoKeysAndNeitherDoesKeyrelay) {
  // The target is slow to come forward and closes meanwhile; keyrelay is in front again.
  desktop.window(target).refuses_activation = true;
  keys.on_wait = [&](int waited) {
    if (waited == 50) {
      desktop.destroy(target);
      desktop.set_foreground_window(own);
    }
  };
  form.HwndProp(target);
  send(u" ~");
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(message().find("did not come to the front"), std::string::npos) << message();
  EXPECT_TRUE(keys.batches.empty());
}

// Takes, call by call, the number of events listed (then everything).
class RationedKeySink : public RecordingKeySink {
 public:
  explicit RationedKeySink(std::vector<std::size_t> ration) : ration_(std::move(ration)) {}
  Accepted send(std::span<const KeyEvent> events) override {
    accept_limit.reset();
    if (call_ < ration_.size()) accept_limit = ration_[call_];
    ++call_;
    return RecordingKeySink::send(events);
  }

 private:
  std::vector<std::size_t> ration_;
  std::size_t call_ = 0;
};

class CutShort : public ::testing::Test {
 public:
  CutShort() {
    target = desktop.create({.title = u"Notepad"});
    desktop.set_foreground_window(target);
  }
  delivery::SendResult send(RationedKeySink& sink, const Text& text) {
    Window window(desktop);
    return delivery::send_text(decimal(target), text, {desktop, sink, window});
  }
  SimDesktop desktop;
  WindowHandle target = 0;
};

TEST_F(CutShort, KeysLeftDownAreReleasedEvenWhenTheSystemRefusesTheFirstReleases) {
  // a a-up Ctrl-down b-down taken; the releases are refused twice, then taken one at a time.
  RationedKeySink sink({4, 0, 0, 1, 1});
  const delivery::SendResult result = send(sink, u"a^(bc)d");
  EXPECT_EQ(result.outcome, delivery::SendResult::Outcome::CutShort);
  EXPECT_TRUE(nothing_held(sink.accepted));
  EXPECT_EQ(to_utf8(result.problem).find("held down"), std::string::npos) << to_utf8(result.problem);
}

TEST_F(CutShort, KeysTheSystemNeverLetsGoOfAreNamedToTheUser) {
  // a a-up Shift-down taken, then nothing more: Shift is left down.
  std::vector<std::size_t> ration{3};
  ration.resize(50, 0);
  RationedKeySink blocked(ration);
  const delivery::SendResult result = send(blocked, u"a+bc");
  EXPECT_EQ(result.outcome, delivery::SendResult::Outcome::CutShort);
  EXPECT_FALSE(nothing_held(blocked.accepted));
  EXPECT_NE(to_utf8(result.problem).find("These keys may still be held down: Shift"),
            std::string::npos)
      << to_utf8(result.problem);
  // The tries are bounded: the user gets the window back.
  EXPECT_LE(blocked.batches.size(), 12u);
}

TEST(ExpandFaults, ATextRefusedLateGivesNoSegmentsAtAll) {
  // Segments of two events close before the Ctrl+e that the layout cannot type.
  const delivery::Notation notation = delivery::parse_notation(u"abcd^\u00e9");
  ASSERT_FALSE(notation.error);
  const delivery::Expansion expansion = delivery::expand(notation.strokes, {}, 2);
  ASSERT_TRUE(expansion.error);
  EXPECT_TRUE(expansion.segments.empty());
}

}  // namespace
}  // namespace keyrelay::testing
