// The send and the copy as Form1 runs them, on the simulated desktop: what is checked before
// anything is typed, and that a refused send types nothing anywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "delivery/handle_text.h"
#include "delivery/key_events.h"
#include "delivery/send.h"
#include "support/form1_fixture.h"
#include "support/key_model.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

using delivery::KeyEvent;

// A desktop with keyrelay's window (and a button of it) in front and Notepad behind it.
struct SendScene : Form1Fixture {
  SendScene() {
    own = desktop.create(
        {.title = u"Form1", .process = SimDesktop::kOwnProcess, .program = u"keyrelay.exe"});
    own_control = desktop.create(
        {.class_name = u"Button", .process = SimDesktop::kOwnProcess, .program = u"keyrelay.exe"},
        own);
    target = desktop.create({.title = u"Notepad", .program = u"notepad.exe"});
    target_edit = desktop.create({.class_name = u"Edit", .program = u"notepad.exe"}, target);
    desktop.set_foreground_window(own);
  }

  void send(const Text& handle_box, const Text& text) {
    txtHwnd.set_text(handle_box);
    Text1.set_text(text);
    Text1.caret = 2;
    focus_before = Text1.focus_count;
    form.cmdSendKeys_Click();
  }

  std::vector<KeyEvent> expected_events(const Text& text) {
    const delivery::Notation notation = delivery::parse_notation(text);
    const delivery::LayoutTable layout = keys.layout->table();
    const delivery::Expansion expansion = delivery::expand(
        notation.strokes, {form.send_options().mode, &layout, keys.ime_open});
    std::vector<KeyEvent> all;
    for (const auto& segment : expansion.segments) all.insert(all.end(), segment.begin(), segment.end());
    return all;
  }

  std::string message() const {
    return notifier.messages.empty() ? std::string() : to_utf8(notifier.messages.back());
  }

  void expect_composition_untouched(const Text& text) {
    EXPECT_EQ(Text1.text(), text);
    EXPECT_EQ(Text1.caret, 2u);
    EXPECT_EQ(Text1.focus_count, focus_before);
    EXPECT_EQ(form.state().CAPS, 0);
    EXPECT_EQ(form.state().SHFT, 0);
  }

  // A modal dialog of the target's: the target is disabled while it is open.
  WindowHandle open_dialog(const Text& title) {
    desktop.window(target).enabled = false;
    return desktop.create({.title = title,
                           .class_name = u"#32770",
                           .rect = {300, 200, 600, 320},
                           .owner = target,
                           .program = u"notepad.exe"});
  }

  // How a message names each window of the scene, as the user knows it.
  std::string name_of(WindowHandle window) const {
    const std::string handle = std::to_string(window);
    if (window == target) return "\"Notepad\" (notepad.exe, handle " + handle + ")";
    if (window == target_edit) {
      return "without a title (notepad.exe, class \"Edit\", handle " + handle + ")";
    }
    if (window == own) return "\"Form1\" (keyrelay.exe, handle " + handle + ")";
    if (window == own_control) {
      return "without a title (keyrelay.exe, class \"Button\", handle " + handle + ")";
    }
    return "(a window the scene does not know)";
  }

  WindowHandle own = 0, own_control = 0, target = 0, target_edit = 0;
  int focus_before = 0;
};

class SendTest : public ::testing::Test, public SendScene {};

TEST_F(SendTest, TypesTheTextIntoTheRaisedTarget) {
  const Text text = u"Hi +a^(c)\r\n\u00e9";
  send(decimal(target), text);
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(form.objWindow().hwnd, target);
  EXPECT_EQ(desktop.count("bring_to_top"), 1);
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_EQ(keys.accepted, expected_events(text));
  EXPECT_FALSE(keys.accepted.empty());
  expect_composition_untouched(text);
}

TEST_F(SendTest, AChildWindowCountsAsInFrontWhenItsTopLevelWindowIs) {
  send(decimal(target_edit), u"x");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.accepted.size(), 2u);
}

TEST_F(SendTest, TheHandleBoxCountsNotTheList) {
  const WindowHandle typed = desktop.create_with_handle(123, {.title = u"Other"});
  form.HwndProp(target);
  send(u"1 2 3", u"x");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(form.objWindow().hwnd, typed);
  EXPECT_EQ(desktop.foreground_window(), typed);
  EXPECT_EQ(form.hwndSelected(), target);
}

TEST_F(SendTest, AnEmptyTextRaisesTheTargetAndTypesNothing) {
  send(decimal(target), u"");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(desktop.foreground_window(), target);
  EXPECT_TRUE(keys.batches.empty());
}

TEST_F(SendTest, WaitsBrieflyForATargetThatComesToTheFrontLate) {
  desktop.window(target).refuses_activation = true;
  keys.on_wait = [&](int waited) {
    if (waited >= 200) desktop.set_foreground_window(target);
  };
  send(decimal(target), u"x");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.waited_ms, 200);
  EXPECT_EQ(keys.accepted.size(), 2u);
}

TEST_F(SendTest, TypesOnceTheTargetsThreadHasTakenTheFocusOrAfterTheSameWait) {
  for (const int focus_after : {100, -1}) {  // -1: the focus never comes
    SCOPED_TRACE(focus_after);
    keys.accepted.clear();
    keys.waited_ms = 0;
    desktop.set_foreground_window(0);
    desktop.window(target).focus_late = true;
    keys.on_wait = [&](int waited) {
      EXPECT_TRUE(keys.accepted.empty()) << "typed before the focus was there";
      if (focus_after >= 0 && waited >= focus_after) desktop.window(target).focus_late = false;
    };
    send(decimal(target), u"x");
    EXPECT_TRUE(notifier.messages.empty()) << message();
    EXPECT_EQ(keys.waited_ms, focus_after >= 0 ? focus_after : delivery::kForegroundWaitMs);
    EXPECT_EQ(keys.accepted.size(), 2u);
  }
}

// Other programs' windows may keep changing while the target comes to the front, and each
// change ends a wait early: the limit is on the time that passed, not on the number of looks.
TEST_F(SendTest, WindowChangesElsewhereDoNotShortenTheWaitForTheTarget) {
  keys.window_change_every_ms = 1;
  struct Case {
    const char* what;
    bool focus;  // the focus comes late, not the front
  };
  for (const Case& c : {Case{"front", false}, Case{"focus", true}}) {
    SCOPED_TRACE(c.what);
    keys.accepted.clear();
    keys.waited_ms = 0;
    desktop.set_foreground_window(0);
    desktop.window(target).refuses_activation = !c.focus;
    desktop.window(target).focus_late = c.focus;
    keys.on_wait = [&](int waited) {
      if (waited < 600) {
        EXPECT_TRUE(keys.accepted.empty()) << "typed before the target was ready";
        return;
      }
      if (c.focus) {
        desktop.window(target).focus_late = false;
      } else {
        desktop.set_foreground_window(target);
      }
    };
    send(decimal(target), u"x");
    EXPECT_TRUE(notifier.messages.empty()) << message();
    EXPECT_EQ(keys.waited_ms, 600);
    EXPECT_EQ(keys.accepted.size(), 2u);
  }
}

struct Refusal {
  const char* name;
  std::function<void(SendTest&, Text& handle_box, Text& text)> arrange;
  const char* message_part;
  bool raised;  // whether the target was raised before the check failed
  // Whether the message names the window the handle box names (a refusal of the text or of
  // the handle box itself names none).
  bool names_the_window = true;
};

class SendRefusal : public SendTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SendRefusal, SaysWhyAndTypesNothing) {
  Text handle_box = decimal(target);
  Text text = u"hello";
  GetParam().arrange(*this, handle_box, text);
  const std::vector<WindowHandle> z_order = desktop.children();
  send(handle_box, text);
  if (!GetParam().raised) {
    EXPECT_EQ(desktop.children(), z_order);
    EXPECT_EQ(desktop.foreground_window(), own);
  }
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(message().find(GetParam().message_part), std::string::npos) << message();
  EXPECT_NE(message().find("othing was typed"), std::string::npos) << message();
  if (GetParam().names_the_window) {
    const WindowHandle named = *delivery::read_handle(handle_box).handle;
    EXPECT_NE(message().find("window " + name_of(named)), std::string::npos) << message();
  }
  EXPECT_TRUE(keys.batches.empty());
  EXPECT_EQ(desktop.count("bring_to_top"), GetParam().raised ? 1 : 0);
  expect_composition_untouched(text);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, SendRefusal,
    ::testing::Values(
        Refusal{"EmptyHandleBox", [](SendTest&, Text& h, Text&) { h = u""; },
                "There is no window handle", false, false},
        Refusal{"BlankHandleBox", [](SendTest&, Text& h, Text&) { h = u" \t\r\n"; },
                "There is no window handle", false, false},
        Refusal{"HandleBoxWithoutNumber", [](SendTest&, Text& h, Text&) { h = u" abc "; },
                "The handle box holds \"abc\", which is not a number", false, false},
        Refusal{"KeysOnlyCharacterWithoutKey",
                [](SendTest& s, Text&, Text& body) {
                  s.form.set_send_options({delivery::TypingMode::KeysOnly, 0});
                  body = u"ab\u00e9";
                },
                "at character 3 has no key on the keyboard layout", false, false},
        Refusal{"BadPause", [](SendTest&, Text&, Text& body) { body = u"a{DELAY 60001}"; },
                "Bad pause {DELAY 60001} at character 2", false, false},
        Refusal{"HandleOutOfRange", [](SendTest&, Text& h, Text&) { h = u"2147483648"; },
                "outside the range of window handles", false, false},
        Refusal{"StaleHandle", [](SendTest& s, Text&, Text&) { s.desktop.destroy(s.target); },
                "No window has the handle", false, false},
        Refusal{"PickedWindowClosed",
                [](SendTest& s, Text&, Text&) {
                  s.form.HwndProp(s.target);
                  s.desktop.destroy(s.target);
                },
                "The window \"Notepad\" (notepad.exe) that was picked in the list has closed: "
                "no window has the handle",
                false, false},
        Refusal{"OwnWindow", [](SendTest& s, Text& h, Text&) { h = decimal(s.own); },
                "keyrelay's own windows", false},
        Refusal{"OwnControl", [](SendTest& s, Text& h, Text&) { h = decimal(s.own_control); },
                "keyrelay's own windows", false},
        Refusal{"HiddenTarget",
                [](SendTest& s, Text&, Text&) { s.desktop.window(s.target).visible = false; },
                "is hidden", false},
        Refusal{"MinimisedTarget",
                [](SendTest& s, Text& h, Text&) {
                  s.desktop.window(s.target).minimized = true;
                  h = decimal(s.target_edit);
                },
                "is minimised", false},
        Refusal{"TargetAtAHigherLevel",
                [](SendTest& s, Text&, Text&) {
                  s.desktop.window(s.target).integrity = SimDesktop::kHighLevel;
                },
                "runs at a higher integrity level than keyrelay", false},
        Refusal{"TargetWhoseLevelCannotBeRead",
                [](SendTest& s, Text& h, Text&) {
                  s.desktop.window(s.target_edit).integrity = std::nullopt;
                  h = decimal(s.target_edit);
                },
                "cannot read the integrity level", false},
        Refusal{"TargetWaitingForItsDialog",
                [](SendTest& s, Text&, Text&) { s.open_dialog(u"Save changes?"); },
                "is waiting for its dialog \"Save changes?\"", false},
        Refusal{"ChildOfATargetWaitingForItsDialog",
                [](SendTest& s, Text& h, Text&) {
                  s.open_dialog(u"Save changes?");
                  h = decimal(s.target_edit);
                },
                "is waiting for its dialog \"Save changes?\"", false},
        Refusal{"TargetWaitingForTheDialogOfItsDialog",
                [](SendTest& s, Text&, Text&) {
                  const WindowHandle first = s.open_dialog(u"Options");
                  s.desktop.window(first).enabled = false;
                  s.desktop.create({.title = u"Pick a colour", .owner = first});
                },
                "its dialog \"Pick a colour\"", false},
        Refusal{"TargetWaitingForAnUntitledDialog",
                [](SendTest& s, Text&, Text&) { s.open_dialog(u""); },
                "its dialog without a title (notepad.exe, class \"#32770\")", false},
        Refusal{"TextWithUnmatchedGroup", [](SendTest&, Text&, Text& body) { body = u"abc(d"; },
                "Unmatched ( at character 4", false, false},
        Refusal{"TextWithUnknownKey", [](SendTest&, Text&, Text& body) { body = u"{NOPE}"; },
                "Unknown key name {NOPE}", false, false},
        Refusal{"ModifiedCharacterWithoutKey",
                [](SendTest&, Text&, Text& body) { body = u"ab^\u00e9"; },
                "cannot be typed with Ctrl", false, false},
        Refusal{
            "TargetDoesNotComeToTheFront",
            [](SendTest& s, Text&, Text&) { s.desktop.window(s.target).refuses_activation = true; },
            "did not come to the front", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The message about a dialog asks the user to answer it, so it must leave the dialog in sight;
// every other message goes where messages always go.
TEST_F(SendTest, OnlyTheRefusalOverADialogIsShownClearOfTheDialog) {
  const WindowHandle dialog = open_dialog(u"Save changes?");
  send(decimal(target), u"x");
  ASSERT_EQ(notifier.kept_in_sight.size(), 1u);
  EXPECT_EQ(notifier.kept_in_sight[0], (main_window::ScreenRect{300, 200, 600, 320}));

  desktop.destroy(dialog);
  desktop.window(target).enabled = true;
  desktop.window(target).visible = false;
  send(decimal(target), u"x");
  EXPECT_EQ(notifier.messages.size(), 2u);
  EXPECT_EQ(notifier.kept_in_sight.size(), 1u);
}

// What the guards let through: the keys arrive in each of these.
struct LetThrough {
  const char* name;
  std::function<void(SendTest&)> arrange;
};

class SendLetThrough : public SendTest, public ::testing::WithParamInterface<LetThrough> {};

TEST_P(SendLetThrough, TypesTheText) {
  GetParam().arrange(*this);
  send(decimal(target), u"x");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.accepted.size(), 2u);
  EXPECT_EQ(desktop.foreground_window(), target);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, SendLetThrough,
    ::testing::Values(
        LetThrough{"TargetAtALowerLevel",
                   [](SendTest& s) { s.desktop.window(s.target).integrity = 0x1000; }},
        LetThrough{"BothAtTheHighLevel",
                   [](SendTest& s) {
                     s.desktop.set_own_integrity(SimDesktop::kHighLevel);
                     s.desktop.window(s.target).integrity = SimDesktop::kHighLevel;
                   }},
        LetThrough{"SystemWithoutLevels",
                   [](SendTest& s) {
                     s.desktop.set_own_integrity(std::nullopt);
                     s.desktop.window(s.target).integrity = std::nullopt;
                   }},
        // A modeless dialog, such as a search box, leaves its owner enabled.
        LetThrough{"TargetWithAModelessDialog",
                   [](SendTest& s) { s.desktop.create({.title = u"Find", .owner = s.target}); }},
        LetThrough{"DialogOfAnotherWindow",
                   [](SendTest& s) {
                     const WindowHandle other = s.desktop.create({.title = u"Other"});
                     s.desktop.window(other).enabled = false;
                     s.desktop.create({.title = u"Save changes?", .owner = other});
                   }},
        LetThrough{"ClosedDialog",
                   [](SendTest& s) {
                     s.desktop.destroy(s.open_dialog(u"Save changes?"));
                     s.desktop.window(s.target).enabled = true;
                   }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SendTest, TheWaitForTheFrontIsBounded) {
  desktop.window(target).refuses_activation = true;
  send(decimal(target), u"x");
  EXPECT_GE(keys.waited_ms, delivery::kForegroundWaitMs);
  EXPECT_LE(keys.waited_ms, delivery::kForegroundWaitMs + delivery::kForegroundPollMs);
}

TEST_F(SendTest, ASendCutShortReleasesEveryKeyItPressedAndSaysSo) {
  const Text text = u"a^(bc)d";
  const std::size_t total = expected_events(text).size();
  keys.accept_limit = 4;  // u(a) /u(a) Ctrl k(b): Ctrl and b are left down
  send(decimal(target), text);
  ASSERT_GE(keys.batches.size(), 2u);  // the releases are offered again while refused
  EXPECT_EQ(delivery::releases_after(keys.batches[0], 4), keys.batches[1]);
  ASSERT_EQ(keys.batches[1].size(), 2u);
  EXPECT_TRUE(keys.batches[1][0].up && keys.batches[1][1].up);
  EXPECT_NE(message().find("Only part of the text was typed into the window " + name_of(target) +
                           ": the system accepted 4 of " + std::to_string(total) +
                           " key events"),
            std::string::npos)
      << message();
}

TEST_F(SendTest, ASendCutShortNamesTheSystemsReasonWhenItGivesOne) {
  keys.accept_limit = 1;
  send(decimal(target), u"ab");
  const std::string without_reason = message();
  EXPECT_EQ(without_reason.find("The system said"), std::string::npos) << without_reason;

  keys.batches.clear();
  notifier.messages.clear();
  keys.accept_limit = 1;
  keys.refusal_reason = u"SendInput failed: Access is denied";
  send(decimal(target), u"ab");
  // The reason stands with what happened, before the advice about keys left down.
  std::string with_reason = without_reason;
  const std::string said = " The system said: SendInput failed: Access is denied.";
  with_reason.insert(with_reason.find("before sending again.") + 21, said);
  EXPECT_EQ(message(), with_reason);
}

TEST_F(SendTest, ALongTextGoesInSegmentsAndStopsAtTheFirstRefusedOne) {
  const Text text(3000, u'x');
  keys.accept_limit = 2 * delivery::kSegmentEvents + 11;
  send(decimal(target), text);
  // Two whole segments, eleven events of the third, and the release of the unit left down.
  ASSERT_GE(keys.batches.size(), 4u);  // the release is offered again while refused
  EXPECT_EQ(keys.accepted.size(), 2 * delivery::kSegmentEvents + 11);
  EXPECT_EQ(keys.batches[3], (std::vector<KeyEvent>{delivery::layout_event(u'x', true)}));
  EXPECT_NE(message().find("accepted " + std::to_string(2 * delivery::kSegmentEvents + 11) +
                           " of 6000"),
            std::string::npos)
      << message();
}

TEST_F(SendTest, AskesTheTargetsOwnLayoutAndTypesByItsKeys) {
  keys.layout = &ModelLayout::german();
  send(decimal(target_edit), u"Zy@");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.layouts_asked, std::vector<WindowHandle>{target_edit});
  EXPECT_EQ(keys.accepted, expected_events(u"Zy@"));
  EXPECT_EQ(keys.accepted.at(1), delivery::layout_event('Z', false, 0x15));
}

// Replays the accepted events on a keyboard: what is down at the end and Caps Lock's state.
struct Replayed {
  std::vector<KeyEvent> down;
  bool caps = false;
};
Replayed replay(const std::vector<KeyEvent>& events, bool caps,
                std::vector<delivery::HeldKey> held) {
  Replayed out{{}, caps};
  for (const delivery::HeldKey key : held) out.down.push_back(delivery::held_event(key, false));
  for (KeyEvent e : events) {
    const bool up = e.up;
    e.up = false;
    const auto found = std::find(out.down.begin(), out.down.end(), e);
    if (up && found != out.down.end()) out.down.erase(found);
    if (!up && found == out.down.end()) {
      out.down.push_back(e);
      if (e == delivery::named_event(delivery::Key::CapsLock, false)) out.caps = !out.caps;
    }
  }
  return out;
}

TEST_F(SendTest, ReleasesHeldModifiersAndTypesWithCapsLockOffThenTurnsItOnAgain) {
  using delivery::HeldKey;
  keys.state = {true, {HeldKey::LeftControl, HeldKey::RightAlt}};
  send(decimal(target), u"abc");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  const std::vector<KeyEvent> prelude{delivery::held_event(HeldKey::Mask, false),
                                      delivery::held_event(HeldKey::Mask, true),
                                      delivery::held_event(HeldKey::LeftControl, true),
                                      delivery::held_event(HeldKey::RightAlt, true),
                                      delivery::named_event(delivery::Key::CapsLock, false),
                                      delivery::named_event(delivery::Key::CapsLock, true)};
  ASSERT_GE(keys.accepted.size(), prelude.size() + 2);
  EXPECT_TRUE(std::equal(prelude.begin(), prelude.end(), keys.accepted.begin()));
  EXPECT_EQ(keys.accepted[prelude.size()], delivery::layout_event('a', false));
  const Replayed after = replay(keys.accepted, true, keys.state.held);
  EXPECT_TRUE(after.down.empty());
  EXPECT_TRUE(after.caps);
}

// Every kind of modifier key a hand can hold, each alone and all at once: all of them let go of
// before the text's first key, which goes with Caps Lock off, and Caps Lock on again after.
TEST_F(SendTest, EveryKindOfHeldKeyAloneOrAllTogetherIsLetGoOfBeforeTheFirstKey) {
  using delivery::HeldKey;
  const std::pair<HeldKey, const char*> kinds[] = {
      {HeldKey::LeftShift, "left Shift"},     {HeldKey::RightShift, "right Shift"},
      {HeldKey::LeftControl, "left Ctrl"},    {HeldKey::RightControl, "right Ctrl"},
      {HeldKey::LeftAlt, "left Alt"},         {HeldKey::RightAlt, "right Alt"},
      {HeldKey::LeftWin, "left Windows"},     {HeldKey::RightWin, "right Windows"}};
  std::vector<std::pair<std::vector<HeldKey>, std::string>> hands;
  std::vector<HeldKey> all;
  for (const auto& [kind, name] : kinds) {
    hands.push_back({{kind}, name});
    all.push_back(kind);
  }
  hands.push_back({all, "all of them"});
  for (const auto& [held, name] : hands) {
    SCOPED_TRACE(name);
    SendScene s;
    s.keys.state = {true, held};
    s.send(decimal(s.target), u"ab");
    EXPECT_TRUE(s.notifier.messages.empty()) << s.message();
    std::vector<KeyEvent> down;
    for (const HeldKey key : held) down.push_back(delivery::held_event(key, false));
    KeyModel keyboard(down, true);
    bool typing = false;
    for (const KeyEvent& event : s.keys.accepted) {
      if (!typing && event.kind == KeyEvent::Kind::Layout) {
        typing = true;
        EXPECT_TRUE(keyboard.nothing_down()) << "a held key is still down at the first key";
        EXPECT_FALSE(keyboard.caps_lock());
      }
      ASSERT_TRUE(keyboard.feed(event)) << keyboard.fault();
    }
    EXPECT_TRUE(typing);
    EXPECT_TRUE(keyboard.nothing_down());
    EXPECT_TRUE(keyboard.caps_lock());
    // Let go of behind the mask key's tap: the Start menu or the target's menu stays shut.
    EXPECT_EQ(keyboard.menus_opened(), 0);
  }
}

TEST_F(SendTest, EveryWayOutLeavesNoKeyDownAndCapsLockAsItWas) {
  struct Way {
    const char* name;
    std::function<void(SendScene&)> arrange;
    delivery::SendResult::Outcome outcome;
  };
  using Outcome = delivery::SendResult::Outcome;
  const Way ways[] = {
      {"typed", [](SendScene&) {}, Outcome::Typed},
      {"cut short, input unblocked for the releases",
       [](SendScene& s) {
         s.keys.accept_limit = 9;  // inside the Ctrl group
         s.keys.on_wait = [&s](int) { s.keys.accept_limit.reset(); };
       },
       Outcome::CutShort},
      {"another window took the front",
       [](SendScene& s) {
         const WindowHandle helper = s.desktop.create({.title = u"Helper"});
         s.keys.on_send = [&s, helper](std::size_t batch) {
           if (batch == 1) s.desktop.set_foreground_window(helper);
         };
       },
       Outcome::Stopped},
      {"the user clicked keyrelay", [](SendScene& s) { s.keys.click_at_ms = 1; },
       Outcome::Stopped},
  };
  for (const Way& way : ways) {
    SendScene s;
    s.keys.state = {true, {delivery::HeldKey::LeftShift}};
    way.arrange(s);
    s.send(decimal(s.target), u"ab^(cd){DELAY 5}ef");
    const Replayed after = replay(s.keys.accepted, true, s.keys.state.held);
    EXPECT_TRUE(after.down.empty()) << way.name;
    EXPECT_TRUE(after.caps) << way.name;
    EXPECT_EQ(s.notifier.messages.empty(), way.outcome == Outcome::Typed) << way.name;
  }
}

TEST_F(SendTest, AWindowThatTakesTheFrontDuringAPauseStopsTheSendWithTheCount) {
  const WindowHandle helper = desktop.create({.title = u"Helper"});
  desktop.raise(target);
  keys.on_wait = [&](int waited) {
    if (waited >= 1000) desktop.set_foreground_window(helper);
  };
  send(decimal(target), Text(20, u'a') + u"{DELAY 1000}" + Text(25, u'b'));
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(message().find("another window, \"Helper\" (program.exe), came to the front: 20 of 45 "
                           "characters were typed; the rest, from character 33 on, was not. "
                           "Nothing was typed into that window. Check what arrived in the "
                           "window " +
                           name_of(target)),
            std::string::npos)
      << message();
  EXPECT_EQ(
      std::count(keys.accepted.begin(), keys.accepted.end(), delivery::layout_event('a', false)),
      20);
  EXPECT_EQ(
      std::count(keys.accepted.begin(), keys.accepted.end(), delivery::layout_event('b', false)),
      0);
}

TEST_F(SendTest, TheTargetIsCheckedBeforeEverySegmentOfALongText) {
  const WindowHandle helper = desktop.create({.title = u"Helper"});
  keys.on_send = [&](std::size_t batch) {
    if (batch == 3) desktop.set_foreground_window(helper);
  };
  send(decimal(target), Text(300, u'x'));
  // four segments of 50 characters went before the check saw the helper in front
  EXPECT_EQ(keys.batches.size(), 4u);
  EXPECT_NE(message().find("200 of 300 characters were typed"), std::string::npos) << message();
  EXPECT_TRUE(delivery::releases_after(keys.accepted, keys.accepted.size()).empty());
}

TEST_F(SendTest, AKeyDelayPausesAfterEveryKeyPressAndChecksTheTargetAfterEach) {
  form.set_send_options({delivery::TypingMode::Automatic, 30});
  send(decimal(target), u"ab{DELAY 200}c");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  EXPECT_EQ(keys.pauses, (std::vector<int>{30, 30, 200}));
  EXPECT_EQ(keys.batches.size(), 3u);
  EXPECT_GE(desktop.count("foreground_window"), 4);
}

// The simulated time at which each key press goes, against the gaps the key delay owes: one
// between every two presses, the last two included, and none after the last.
TEST_F(SendTest, AKeyDelayLeavesItsGapBetweenEveryTwoKeyPressesAndNoneAfterTheLast) {
  struct Case {
    Text text;
    std::vector<int> gaps;
  };
  const Case cases[] = {
      {u"abc", {30, 30}},
      {u"+a~{LEFT 2}", {30, 30, 30}},
      {u"ab{DELAY 200}c", {30, 230}},
  };
  for (const Case& c : cases) {
    SendScene s;
    s.form.set_send_options({delivery::TypingMode::Automatic, 30});
    std::vector<int> sent_at;
    s.keys.on_send = [&](std::size_t) { sent_at.push_back(s.keys.waited_ms); };
    s.send(decimal(s.target), c.text);
    EXPECT_TRUE(s.notifier.messages.empty()) << s.message();
    std::vector<int> gaps;
    for (std::size_t k = 1; k < sent_at.size(); ++k) gaps.push_back(sent_at[k] - sent_at[k - 1]);
    EXPECT_EQ(gaps, c.gaps) << to_utf8(c.text);
    EXPECT_EQ(s.keys.waited_ms, sent_at.empty() ? -1 : sent_at.back()) << to_utf8(c.text);
  }
}

TEST_F(SendTest, ALongSendShowsItsProgressInTheTitleAndTheTitleComesBack) {
  send(decimal(target), u"ab{DELAY 2000}c{DELAY 1500}d");
  EXPECT_TRUE(notifier.messages.empty()) << message();
  ASSERT_GE(notifier.titles.size(), 3u);
  EXPECT_EQ(to_utf8(notifier.titles.front()),
            "Form1 - typing 0 of 4 characters; click here to stop");
  EXPECT_EQ(to_utf8(notifier.titles[2]), "Form1 - typing 2 of 4 characters; click here to stop");
  EXPECT_EQ(notifier.titles.back(), u"Form1");

  notifier.titles.clear();
  send(decimal(target), u"ab{DELAY 100}c");
  EXPECT_TRUE(notifier.titles.empty());
}

TEST_F(SendTest, AClickOnKeyrelayDuringAPauseStopsTheSendAndSaysWhatWasTyped) {
  // The click is seen by the pause itself, or as keyrelay's window coming to the front.
  const std::function<void(SendScene&)> clicks[] = {
      [](SendScene& s) { s.keys.click_at_ms = 1; },
      [](SendScene& s) {
        s.keys.on_wait = [&s](int waited) {
          if (waited >= 1000) s.desktop.set_foreground_window(s.own);
        };
      }};
  for (const auto& click : clicks) {
    SendScene s;
    click(s);
    s.send(decimal(s.target), u"abc{DELAY 5000}def");
    EXPECT_NE(s.message().find("you clicked keyrelay's window. 3 of 6 characters were typed; "
                               "the rest, from character 16 on, was not."),
              std::string::npos)
        << s.message();
    EXPECT_EQ(s.notifier.titles.back(), u"Form1");
  }
}

TEST_F(SendTest, WithReservedCharactersAsThemselvesTheTextIsTypedAsItStands) {
  struct Case {
    Text composed;
    Text typed_as;  // the notation that types what arrives
  };
  const Case cases[] = {
      {u"1+1=2", u"1{+}1=2"},
      {u"+^%~(){}[]", u"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}"},
      {u"a(b\r\nc}", u"a{(}b{ENTER}c{}}"},  // unbalanced: refused without the option
      {u"{ENTER 2}", u"{{}ENTER 2{}}"},
  };
  form.set_literal_reserved(true);
  for (const Case& c : cases) {
    keys.accepted.clear();
    send(decimal(target), c.composed);
    EXPECT_TRUE(notifier.messages.empty()) << message();
    EXPECT_EQ(keys.accepted, expected_events(c.typed_as)) << to_utf8(c.composed);
    expect_composition_untouched(c.composed);
  }

  // Off again: the notation's meaning is back.
  form.set_literal_reserved(false);
  keys.accepted.clear();
  send(decimal(target), u"1+1=2");
  EXPECT_EQ(keys.accepted, expected_events(u"1+1=2"));
  EXPECT_NE(keys.accepted, expected_events(u"1{+}1=2"));
}

TEST_F(SendTest, CopyPutsTheExactTextOnTheClipboardAndLeavesTheFocus) {
  const Text text = u"one\r\ntwo +^%(){}[]~ \u00e9\U0001F600";
  Text1.set_text(text);
  Text1.caret = 2;
  focus_before = Text1.focus_count;
  form.Command51_Click();
  EXPECT_EQ(clipboard.content, text);
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_TRUE(keys.batches.empty());
  expect_composition_untouched(text);
}

TEST_F(SendTest, CopyThatFailsSaysWhy) {
  Text1.set_text(u"abc");
  clipboard.failure = ClipboardResult{ClipboardResult::Status::Busy, {}};
  form.Command51_Click();
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(message().find("another program is keeping the clipboard open"), std::string::npos);

  clipboard.failure =
      ClipboardResult{ClipboardResult::Status::Failed, u"GlobalAlloc failed: out of memory."};
  form.Command51_Click();
  ASSERT_EQ(notifier.messages.size(), 2u);
  EXPECT_NE(message().find("not copied to the clipboard. GlobalAlloc failed: out of memory."),
            std::string::npos)
      << message();
  EXPECT_FALSE(clipboard.content);
  EXPECT_EQ(Text1.text(), u"abc");
}

}  // namespace
}  // namespace keyrelay::testing
