// The send flow on a simulated desktop, a recording key sink and a clock the test moves: every
// stage of one request, every refusal, a stop in the middle and a second request while one runs.

#include "send_flow/send_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_clipboard.h"
#include "support/recording_key_sink.h"
#include "support/sim_desktop.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

using send_flow::Origin;
using send_flow::Outcome;
using send_flow::Request;
using Ended = send_flow::Outcome::Ended;

// Time passes as the key sink waits, and as the test moves it on.
struct FakeClock : send_flow::Clock {
  explicit FakeClock(const RecordingKeySink& sink) : keys(sink) {}
  std::int64_t now_ms() override { return moved + keys.waited_ms; }
  const RecordingKeySink& keys;
  std::int64_t moved = 0;
};

struct RecordingView : send_flow::SendView {
  void show_problem(TextView message,
                    const std::optional<window_access::Rect>& keep_in_sight) override {
    problems.emplace_back(message);
    in_sight = keep_in_sight;
  }
  void show_countdown(int seconds_left) override { countdown.push_back(seconds_left); }
  void show_progress(const Text& status) override { progress.push_back(status); }

  std::vector<Text> problems;
  std::optional<window_access::Rect> in_sight;
  std::vector<int> countdown;
  std::vector<Text> progress;
};

struct Desktop : SimDesktop {
  bool focus_is_password(WindowHandle window) override { return window == password_window; }
  WindowHandle password_window = 0;
};

struct Flow : ::testing::Test {
  Flow() {
    own = desktop.create({.title = u"keyrelay", .process = SimDesktop::kOwnProcess});
    target = desktop.create({.title = u"Notepad"});
    other = desktop.create({.title = u"Other"});
    desktop.set_foreground_window(own);
    flow.emplace(send_flow::FlowServices{desktop, keys, clipboard, window, clock, view,
                                         {[this](TextView text) { learned.emplace_back(text); },
                                          [this](WindowHandle typed_into) {
                                            front_given_back.push_back(typed_into);
                                          }}});
  }
  void TestBody() override {}

  Request to(WindowHandle handle, Text text = u"hi", Origin origin = Origin::SendButton) const {
    Request request;
    request.origin = origin;
    request.send = {std::move(text), false, decimal(handle), {}};
    request.learn = origin == Origin::SendButton || origin == Origin::Scanning;
    return request;
  }
  Request to_front(Origin origin = Origin::Hotkey) const {
    Request request;
    request.origin = origin;
    request.send = {{}, true, std::nullopt, {}};
    request.from_clipboard = true;
    return request;
  }
  // The events the same text types into a window of its own from a standing start.
  static std::vector<delivery::KeyEvent> events_of(const Text& text) {
    Flow alone;
    alone.flow->run(alone.to(alone.target, text));
    return alone.keys.accepted;
  }
  std::string problem() const {
    return view.problems.empty() ? std::string() : to_utf8(view.problems.back());
  }

  Desktop desktop;
  RecordingKeySink keys;
  FakeClipboard clipboard;
  window_access::Window window{desktop};
  FakeClock clock{keys};
  RecordingView view;
  std::vector<Text> learned;
  std::vector<WindowHandle> front_given_back;
  std::optional<send_flow::SendFlow> flow;
  WindowHandle own = 0, target = 0, other = 0;
};

TEST_F(Flow, ARequestTypesIntoTheWindowItNamesAndLearnsWhatArrived) {
  desktop.set_foreground_window(other);
  const Outcome outcome = flow->run(to(target));
  EXPECT_EQ(outcome.ended, Ended::Typed);
  EXPECT_TRUE(view.problems.empty()) << problem();
  EXPECT_EQ(outcome.target, target);
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_FALSE(keys.accepted.empty());
  EXPECT_EQ(learned, std::vector<Text>{u"hi"});
  EXPECT_TRUE(front_given_back.empty()) << "only a press of the switch takes the front back";
  EXPECT_TRUE(view.countdown.empty());
}

TEST_F(Flow, ARequestOfTheSwitchTypesIntoTheChosenWindowAndGivesTheFrontBackAfterEveryEnd) {
  // Whatever is in front when the switch is pressed, the keys go to the window chosen.
  desktop.set_foreground_window(other);
  EXPECT_EQ(flow->run(to(target, u"hi", Origin::Scanning)).ended, Ended::Typed);
  EXPECT_EQ(front_given_back, std::vector<WindowHandle>{target});
  EXPECT_EQ(keys.accepted, events_of(u"hi"));

  // A refusal typed into nothing: no window has keys to read before keyrelay is back in front.
  Flow refused;
  refused.flow->run(refused.to(0, u"hi", Origin::Scanning));
  EXPECT_EQ(refused.front_given_back, std::vector<WindowHandle>{0});

  // So does a countdown cancelled with a click on keyrelay.
  Flow cancelled;
  Request request = cancelled.to(cancelled.target, u"hi", Origin::Scanning);
  request.wait_s = 3;
  cancelled.keys.click_at_ms = 1000;
  EXPECT_EQ(cancelled.flow->run(request).ended, Ended::Cancelled);
  EXPECT_EQ(cancelled.front_given_back, std::vector<WindowHandle>{0});
}

TEST_F(Flow, TheWaitCountsDownBeforeAnythingIsRaisedAndAClickCancelsIt) {
  Request request = to(target);
  request.wait_s = 3;
  keys.on_wait = [this](int waited_ms) {
    if (waited_ms < 3000) {
      EXPECT_EQ(desktop.count("bring_to_top"), 0);
      EXPECT_TRUE(keys.accepted.empty());
    }
  };
  EXPECT_EQ(flow->run(request).ended, Ended::Typed);
  EXPECT_EQ(view.countdown, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(keys.accepted, events_of(u"hi"));

  Flow s;
  Request waits = s.to(s.target);
  waits.wait_s = 5;
  s.keys.click_at_ms = 2000;
  const Outcome outcome = s.flow->run(waits);
  EXPECT_EQ(outcome.ended, Ended::Cancelled);
  EXPECT_EQ(s.view.countdown, (std::vector<int>{5, 4, 0}));
  EXPECT_EQ(s.desktop.count("bring_to_top"), 0);
  EXPECT_TRUE(s.keys.accepted.empty());
  EXPECT_TRUE(s.view.problems.empty()) << "a cancel says nothing";
  EXPECT_TRUE(s.learned.empty());
}

TEST_F(Flow, ALongSendShowsItsProgressAndClearsItAtTheEnd) {
  Request request = to(target, u"ab");
  request.send.options.key_delay_ms = 100;
  request.send.text = Text(40, u'a');  // 40 keys at 100 ms: over the long send's limit
  EXPECT_EQ(flow->run(request).ended, Ended::Typed);
  ASSERT_GE(view.progress.size(), 2u);
  EXPECT_FALSE(view.progress.front().empty());
  EXPECT_TRUE(view.progress.back().empty());

  Flow quick;
  quick.flow->run(quick.to(quick.target));
  EXPECT_TRUE(quick.view.progress.empty());
}

struct Refusal {
  const char* name;
  std::function<Request(Flow&)> set_up;
  std::string says;
};

class FlowRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(FlowRefuses, WithItsMessageTypingNothingAndLearningNothing) {
  Flow s;
  const Request request = GetParam().set_up(s);
  const Outcome outcome = s.flow->run(request);
  EXPECT_EQ(outcome.ended, Ended::Refused);
  EXPECT_TRUE(s.keys.accepted.empty());
  EXPECT_EQ(s.desktop.count("bring_to_top"), 0);
  ASSERT_EQ(s.view.problems.size(), 1u);
  EXPECT_NE(s.problem().find(GetParam().says), std::string::npos) << s.problem();
  EXPECT_EQ(to_utf8(outcome.problem), s.problem());
  EXPECT_TRUE(s.learned.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowRefuses,
    ::testing::Values(
        Refusal{"NoHandle", [](Flow& s) { return s.to(0); }, "There is no window handle"},
        Refusal{"ClosedWindow",
                [](Flow& s) {
                  s.desktop.destroy(s.target);
                  return s.to(s.target);
                },
                "No window has the handle"},
        Refusal{"OwnWindow", [](Flow& s) { return s.to(s.own); }, "one of keyrelay's own"},
        Refusal{"Hidden",
                [](Flow& s) {
                  s.desktop.window(s.target).visible = false;
                  return s.to(s.target);
                },
                "is hidden"},
        Refusal{"Hung",
                [](Flow& s) {
                  s.desktop.window(s.target).hung = true;
                  return s.to(s.target);
                },
                "does not respond"},
        Refusal{"BadNotation", [](Flow& s) { return s.to(s.target, u"(a"); }, "Nothing was typed."},
        Refusal{"KeyrelayInFront",
                [](Flow& s) {
                  s.clipboard.content = u"hi";
                  return s.to_front();
                },
                "keyrelay's own window is in front"},
        Refusal{"EmptyClipboard",
                [](Flow& s) {
                  s.desktop.set_foreground_window(s.target);
                  return s.to_front();
                },
                "The clipboard is empty"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Flow, ARefusalNamingADialogKeepsTheDialogInSight) {
  desktop.window(target).enabled = false;
  desktop.create({.title = u"Save?", .rect = {10, 20, 110, 80}, .owner = target});
  EXPECT_EQ(flow->run(to(target)).ended, Ended::Refused);
  EXPECT_NE(problem().find("is waiting for its dialog"), std::string::npos) << problem();
  ASSERT_TRUE(view.in_sight);
  EXPECT_EQ(view.in_sight->left, 10);
  EXPECT_EQ(view.in_sight->bottom, 80);
}

TEST_F(Flow, AnotherWindowComingToTheFrontStopsTheSendInTheMiddle) {
  keys.on_send = [this](std::size_t batch) {
    if (batch == 2) desktop.set_foreground_window(other);
  };
  Request request = to(target, Text(20, u'a'));
  request.send.options.key_delay_ms = 10;  // one key a batch
  const Outcome outcome = flow->run(request);
  EXPECT_EQ(outcome.ended, Ended::Stopped);
  EXPECT_GT(outcome.events_sent, 0u);
  EXPECT_LT(keys.accepted.size(), events_of(Text(20, u'a')).size());
  EXPECT_NE(problem().find("came to the front"), std::string::npos) << problem();
  EXPECT_TRUE(learned.empty()) << "only a text that arrived whole is learned";
}

TEST_F(Flow, AClickOnKeyrelayDuringAPauseStopsTheSend) {
  keys.click_at_ms = 200;
  const Outcome outcome = flow->run(to(target, u"a{DELAY 500}b"));
  EXPECT_EQ(outcome.ended, Ended::Stopped);
  EXPECT_NE(problem().find("you clicked keyrelay's window"), std::string::npos) << problem();
}

TEST_F(Flow, ASecondRequestWhileOneRunsIsDroppedUnseen) {
  std::optional<Outcome> second;
  keys.on_send = [this, &second](std::size_t batch) {
    if (batch == 0) second = flow->run(to(other, u"zz"));
  };
  const Outcome first = flow->run(to(target));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ended, Ended::Busy);
  EXPECT_EQ(first.ended, Ended::Typed);
  EXPECT_EQ(keys.accepted, events_of(u"hi"));
  EXPECT_TRUE(view.problems.empty()) << problem();
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_FALSE(flow->running());
  // Once it has ended the flow takes the next one.
  EXPECT_EQ(flow->run(to(other, u"zz")).ended, Ended::Typed);
}

TEST_F(Flow, APasswordBoxGetsTheKeysButNothingIsLearned) {
  desktop.password_window = target;
  EXPECT_EQ(flow->run(to(target)).ended, Ended::Typed);
  EXPECT_FALSE(keys.accepted.empty());
  EXPECT_TRUE(learned.empty());
  // Nor from a request that does not learn (the clipboard's text).
  Flow s;
  s.clipboard.content = u"secret words";
  s.desktop.set_foreground_window(s.target);
  EXPECT_EQ(s.flow->run(s.to_front()).ended, Ended::Typed);
  EXPECT_TRUE(s.learned.empty());
}

// Arming: the checks and keys made ahead are typed at the run without being made again, by the
// one rule for a plan made ahead.
TEST_F(Flow, AnArmedPlanStillFreshIsTypedWithoutCheckingAgain) {
  flow->arm(to(target));
  ASSERT_TRUE(flow->armed());
  EXPECT_TRUE(keys.accepted.empty());
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
  flow->confirm_soon();
  const int integrity_reads = desktop.count("integrity_of");
  clock.moved += send_flow::kArmedPlanMaxAgeMs;
  const Outcome outcome = flow->run(to(target));
  EXPECT_TRUE(outcome.used_armed_plan);
  EXPECT_EQ(desktop.count("integrity_of"), integrity_reads);
  EXPECT_EQ(keys.accepted, events_of(u"hi"));
  EXPECT_FALSE(flow->armed()) << "a plan is typed once";
}

struct Stale {
  const char* name;
  std::function<Request(Flow&)> change;  // after the arm: the request the run is given
  std::string says;                      // empty: typed afresh
};

class ArmedPlanNotTaken : public ::testing::TestWithParam<Stale> {};

TEST_P(ArmedPlanNotTaken, TheRunChecksEverythingAgain) {
  Flow s;
  s.flow->arm(s.to(s.target));
  ASSERT_TRUE(s.flow->armed());
  const Request request = GetParam().change(s);
  const int integrity_reads = s.desktop.count("integrity_of");
  const Outcome outcome = s.flow->run(request);
  EXPECT_FALSE(outcome.used_armed_plan);
  if (GetParam().says.empty()) {
    EXPECT_EQ(outcome.ended, Ended::Typed) << s.problem();
    EXPECT_GT(s.desktop.count("integrity_of"), integrity_reads) << "checked afresh";
    return;
  }
  EXPECT_EQ(outcome.ended, Ended::Refused);
  EXPECT_TRUE(s.keys.accepted.empty());
  EXPECT_NE(s.problem().find(GetParam().says), std::string::npos) << s.problem();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmedPlanNotTaken,
    ::testing::Values(
        Stale{"TooOld",
              [](Flow& s) {
                s.clock.moved += send_flow::kArmedPlanMaxAgeMs + 1;
                return s.to(s.target);
              },
              ""},
        Stale{"TextChanged", [](Flow& s) { return s.to(s.target, u"ho"); }, ""},
        Stale{"AnotherTarget", [](Flow& s) { return s.to(s.other); }, ""},
        Stale{"Disarmed",
              [](Flow& s) {
                s.flow->disarm();
                return s.to(s.target);
              },
              ""},
        Stale{"TargetHidden",
              [](Flow& s) {
                s.desktop.window(s.target).visible = false;
                return s.to(s.target);
              },
              "is hidden"},
        Stale{"TargetHung",
              [](Flow& s) {
                s.desktop.window(s.target).hung = true;
                return s.to(s.target);
              },
              "does not respond"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Flow, APlanForTheWindowInFrontIsTakenOnlyWhileThatWindowIsStillInFront) {
  clipboard.content = u"hi";
  desktop.set_foreground_window(target);
  flow->arm(to_front());
  ASSERT_TRUE(flow->armed());
  const std::size_t calls = desktop.calls.size();
  Outcome outcome = flow->run(to_front());
  EXPECT_TRUE(outcome.used_armed_plan);
  EXPECT_EQ(desktop.count("bring_to_top"), 0) << "the window in front is not raised";
  for (std::size_t i = calls; i < desktop.calls.size(); ++i) {
    const std::string name = desktop.calls[i].name;
    EXPECT_TRUE(name == "foreground_window" || name == "root_of") << name;
  }

  // Another window came to the front meanwhile: the send is made for that one, from the start.
  Flow s;
  s.clipboard.content = u"hi";
  s.desktop.set_foreground_window(s.target);
  s.flow->arm(s.to_front());
  s.desktop.set_foreground_window(s.other);
  outcome = s.flow->run(s.to_front());
  EXPECT_FALSE(outcome.used_armed_plan);
  EXPECT_EQ(outcome.target, s.other);
  EXPECT_EQ(outcome.ended, Ended::Typed);
}

TEST_F(Flow, ARequestThatWouldBeRefusedOrWaitsArmsNothingAndItsRunSaysWhy) {
  flow->arm(to(0));
  EXPECT_FALSE(flow->armed());
  EXPECT_TRUE(view.problems.empty()) << "nothing is said while the press is under way";
  Request waits = to(target);
  waits.wait_s = 1;
  flow->arm(waits);
  EXPECT_FALSE(flow->armed());
  EXPECT_EQ(desktop.count("integrity_of"), 0);
  flow->run(to(0));
  EXPECT_EQ(view.problems.size(), 1u);
}

}  // namespace
}  // namespace keyrelay::testing
