// How the send types under Wine, with the real key sink and window system: characters as the
// target layout's keys (checked in a target that keeps only real key presses), the typing
// modes, a clean keyboard for the send, pauses and the guard against another window taking
// the front.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "delivery/key_sink.h"
#include "delivery/send.h"
#include "delivery/win32/key_sink_win32.h"
#include "e2e/app_driver.h"
#include "platform/win32/wide_text.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "target/target_client.h"
#include "window_access/win32/window_system_win32.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

using delivery::KeySink;
using platform::win32::from_wide;
using window_access::Window;
using window_access::WindowSystem;
using window_access::win32::from_hwnd;

using delivery::SendOptions;
using delivery::SendResult;
using delivery::TypingMode;

std::unique_ptr<TargetProcess> launch(const TargetProcess::Options& options) {
  std::string problem;
  auto target = TargetProcess::launch(options, &problem);
  EXPECT_NE(target, nullptr) << problem;
  return target;
}

// Keys pressed on the X display itself, as the user's keyboard would press them: Wine brings
// the modifier keys' state into line with the X server's whenever a window gets the focus, so
// a key held down only through SendInput is let go of at the next activation.
// Runs xdotool with `arguments` and waits until it has finished, then until `done` holds.
// Wine starts a Unix program without giving back a process to wait for (and leaves the thread
// handle unset), so the program marks its end with a file that this side waits for.
bool xdotool(const std::wstring& arguments, const std::function<bool()>& done = {}) {
  static int runs = 0;
  const std::wstring marker =
      L"/tmp/keyrelay-xdotool-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
      std::to_wstring(++runs);
  std::wstring windows_marker = L"Z:" + marker;
  for (wchar_t& c : windows_marker) {
    if (c == L'/') c = L'\\';
  }
  std::wstring command = L"Z:\\bin\\sh -c \"/usr/bin/xdotool " + arguments + L"; touch " +
                         marker + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  if (process.hProcess != nullptr) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  const bool finished = wait_until(
      [&] { return GetFileAttributesW(windows_marker.c_str()) != INVALID_FILE_ATTRIBUTES; },
      10000);
  DeleteFileW(windows_marker.c_str());
  return finished && (!done || wait_until(done, 5000));
}

// Caps Lock as the thread with the keyboard focus sees it, read from `window`'s thread after
// bringing it to the front.
bool caps_lock_on(HWND own_window) {
  activate(own_window);
  pump_messages(100);
  return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

class TypingWin32Test : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    keys_only_ = launch({.title = L"keys-only target", .keys_only = true}).release();
  }
  static void TearDownTestSuite() {
    delete keys_only_;
    keys_only_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(keys_only_, nullptr);
    keys_only_->wait_until_quiet(100);
    keys_only_->clear();
  }

  SendResult send(HWND target, const std::wstring& text, const SendOptions& options = {}) {
    Window window(*windows_);
    const Text handle = decimal(from_hwnd(target));
    return delivery::send_text(handle, from_wide(text), {*windows_, *keys_, window}, nullptr,
                               options);
  }

  static TargetProcess* keys_only_;
  std::unique_ptr<WindowSystem> windows_ = window_access::win32::make_window_system();
  std::unique_ptr<KeySink> keys_ = delivery::win32::make_key_sink();
};

TargetProcess* TypingWin32Test::keys_only_ = nullptr;

struct Case {
  const wchar_t* text;
  const wchar_t* arrives;
};
const Case kUsTexts[] = {
    {L"abcdefghijklmnopqrstuvwxyz", L"abcdefghijklmnopqrstuvwxyz"},
    {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {L"0123456789 ", L"0123456789 "},
    {L"`-=[]\\;',./!@#$&*_|:\"<>?", L"`-=[]\\;',./!@#$&*_|:\"<>?"},
    {L"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}", L"+^%~(){}[]"},
    {L"one\r\ntwo~", L"one\rtwo\r"},
};

TEST_F(TypingWin32Test, TextsOfTheUsLayoutArriveExactlyInATargetThatTakesOnlyRealKeys) {
  for (const Case& c : kUsTexts) {
    keys_only_->clear();
    const SendResult result = send(keys_only_->window(), c.text);
    EXPECT_EQ(result.problem, Text()) << to_utf8(from_wide(c.text));
    const std::wstring expected = c.arrives;
    EXPECT_TRUE(keys_only_->wait_for_chars(expected.size(), 10000));
    keys_only_->wait_until_quiet(200);
    EXPECT_EQ(keys_only_->chars(), expected);
  }
  EXPECT_FALSE(any_modifier_down());
}

TEST_F(TypingWin32Test, TheSameTextsAndCharactersOutsideTheLayoutArriveInNotepad) {
  e2e::Notepad notepad;
  ASSERT_TRUE(notepad.ready());
  std::wstring typed;
  for (const Case& c : kUsTexts) {
    EXPECT_EQ(send(notepad.window(), c.text).problem, Text()) << to_utf8(from_wide(c.text));
    typed += c.arrives;
  }
  EXPECT_EQ(send(notepad.window(), L"caf\u00e9 \u20ac \U0001F600").problem, Text());
  typed += L"caf\u00e9 \u20ac \U0001F600";
  // Notepad's box breaks a line with CR LF.
  std::wstring expected;
  for (const wchar_t c : typed) expected += c == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, c);
  EXPECT_TRUE(wait_until([&] { return notepad.text() == expected; }, 15000))
      << "Notepad holds " << e2e::narrow(notepad.text());
}

TEST_F(TypingWin32Test, CharactersOnlyModeSendsUnicodeCharactersThatAKeysOnlyTargetDrops) {
  const SendResult result = send(keys_only_->window(), L"ab", {TypingMode::CharactersOnly, 0});
  EXPECT_EQ(result.outcome, SendResult::Outcome::Typed);
  keys_only_->wait_until_quiet(300);
  EXPECT_EQ(keys_only_->chars(), L"");
}

TEST_F(TypingWin32Test, KeysOnlyModeRefusesACharacterTheLayoutLacksAndTypesNothing) {
  const SendResult result = send(keys_only_->window(), L"ab\u00e9c", {TypingMode::KeysOnly, 0});
  EXPECT_EQ(result.outcome, SendResult::Outcome::Refused);
  EXPECT_NE(to_utf8(result.problem).find("(U+00E9) at character 3"), std::string::npos)
      << to_utf8(result.problem);
  keys_only_->wait_until_quiet(300);
  EXPECT_TRUE(keys_only_->events().empty());
}

bool press_x_caps_lock() { return xdotool(L"key Caps_Lock"); }

// Presses Caps Lock on the X display while `target` has the focus, as a user's keyboard would,
// and makes sure the target itself got the press: Wine's threads each keep Caps Lock as the
// keys they got themselves left it, and under load the display's focus can lag behind the
// activation. A press that lands elsewhere is taken back there, and tried again.
bool press_caps_lock_in(TargetProcess& target) {
  const auto got_it = [&] {
    for (const TargetEvent& e : target.events()) {
      if (e.kind == TargetEvent::Kind::Up && e.value == VK_CAPITAL) return true;
    }
    return false;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    activate(target.window());
    pump_messages(300);
    target.clear();
    if (!press_x_caps_lock()) return false;
    if (wait_until(got_it, 3000)) return true;
    press_x_caps_lock();
    pump_messages(300);
  }
  return false;
}

TEST_F(TypingWin32Test, CapsLockIsOffForTheSendAndOnAgainAfter) {
  MainWindowUnderTest main;
  ASSERT_TRUE(main.ready());
  // A target of its own: under Wine a thread's Caps Lock changes only with the key events it
  // gets itself (Windows brings every thread up to date on activation), so Caps Lock goes on
  // while this target has the focus, as a user would press it there, and the target is gone
  // with whatever it kept when the test ends.
  auto target = launch({.title = L"caps target", .keys_only = true});
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(press_caps_lock_in(*target));
  ASSERT_TRUE(caps_lock_on(main.hwnd()));
  // The target is in front and settled before the send: Wine brings its Caps Lock back into
  // line with the X display's when the focus moves, and a focus change still being handled
  // would undo the send's toggle at a moment of its own choosing.
  activate(target->window());
  pump_messages(300);
  target->clear();
  const SendResult result = send(target->window(), L"Hello World");
  EXPECT_EQ(result.problem, Text());
  EXPECT_TRUE(target->wait_for_chars(11));
  target->wait_until_quiet(200);
  EXPECT_EQ(target->chars(), L"Hello World");
  EXPECT_TRUE(caps_lock_on(main.hwnd()));
  // Caps Lock off again on the display and for keyrelay's thread, as the other tests expect.
  activate(main.hwnd());
  press_x_caps_lock();
  EXPECT_TRUE(wait_until([&] { return !caps_lock_on(main.hwnd()); }, 5000));
}

TEST_F(TypingWin32Test, ShiftOrCtrlHeldWhenSendIsClickedIsReleasedFirst) {
  for (const auto& [held, code] :
       {std::pair{L"Control_L", VK_LCONTROL}, std::pair{L"Shift_L", VK_LSHIFT}}) {
    const auto is_down = [code = code] { return (GetAsyncKeyState(code) & 0x8000) != 0; };
    keys_only_->clear();
    MainWindowUnderTest main;
    ASSERT_TRUE(main.ready());
    SetWindowTextW(main.control("Text1"), L"abc");
    SetWindowTextW(main.control("txtHwnd"),
                   std::to_wstring(from_hwnd(keys_only_->window())).c_str());
    ASSERT_TRUE(xdotool(std::wstring(L"keydown ") + held, is_down));
    main.click_button("cmdSendKeys");
    EXPECT_TRUE(keys_only_->wait_for_chars(3));
    keys_only_->wait_until_quiet(200);
    xdotool(std::wstring(L"keyup ") + held, [&] { return !is_down(); });
    EXPECT_EQ(keys_only_->chars(), L"abc") << "held " << to_utf8(from_wide(held));
    pump_messages(100);
    EXPECT_FALSE(any_modifier_down());
  }
}

// What the key sink reads as held, with keys held on the X display as a hand holds them: each
// side's Shift, Ctrl and Windows key alone, then all of them at once. It must read every side's
// key the system reports down (under Wine a right-hand key held on the display reads as both
// sides' down). A lone Alt let go of would open the focused window's menu, so Alt is held only
// by the release tests of the send.
TEST_F(TypingWin32Test, TheKeySinkSeesEachSidesModifierKeyHeldOnTheKeyboard) {
  using delivery::HeldKey;
  struct Side {
    HeldKey key;
    int code;
    const wchar_t* keysym;  // null: not held here
  };
  // In the order the sink reports them.
  const Side kSides[] = {
      {HeldKey::LeftShift, VK_LSHIFT, L"Shift_L"},       {HeldKey::RightShift, VK_RSHIFT, L"Shift_R"},
      {HeldKey::LeftControl, VK_LCONTROL, L"Control_L"}, {HeldKey::RightControl, VK_RCONTROL, L"Control_R"},
      {HeldKey::LeftAlt, VK_LMENU, nullptr},             {HeldKey::RightAlt, VK_RMENU, nullptr},
      {HeldKey::LeftWin, VK_LWIN, L"Super_L"},           {HeldKey::RightWin, VK_RWIN, L"Super_R"},
  };
  const auto down = [](const Side& side) { return (GetAsyncKeyState(side.code) & 0x8000) != 0; };
  MainWindowUnderTest main;
  ASSERT_TRUE(main.ready());
  std::vector<std::vector<Side>> hands;
  std::vector<Side> all;
  for (const Side& side : kSides) {
    if (side.keysym == nullptr) continue;
    hands.push_back({side});
    all.push_back(side);
  }
  hands.push_back(all);
  for (const std::vector<Side>& hand : hands) {
    std::wstring keysyms;
    for (const Side& side : hand) keysyms += std::wstring(L" ") + side.keysym;
    SCOPED_TRACE(to_utf8(from_wide(keysyms)));
    ASSERT_TRUE(xdotool(L"keydown" + keysyms,
                        [&] { return std::all_of(hand.begin(), hand.end(), down); }));
    const delivery::KeyboardState state = keys_->keyboard_state();
    std::vector<HeldKey> reported;
    for (const Side& side : kSides) {
      if (down(side)) reported.push_back(side.key);
    }
    EXPECT_TRUE(xdotool(L"keyup" + keysyms,
                        [&] { return std::none_of(hand.begin(), hand.end(), down); }));
    EXPECT_EQ(state.held, reported);
    for (const Side& side : hand) {
      EXPECT_NE(std::find(state.held.begin(), state.held.end(), side.key), state.held.end())
          << to_utf8(from_wide(side.keysym)) << " held, not seen";
    }
  }
  EXPECT_FALSE(any_modifier_down());
}

TEST_F(TypingWin32Test, APauseLeavesItsGapBetweenTheKeysAroundIt) {
  const SendResult result = send(keys_only_->window(), L"a{DELAY 500}b");
  EXPECT_EQ(result.problem, Text());
  ASSERT_TRUE(keys_only_->wait_for_chars(2));
  unsigned long a = 0, b = 0;
  for (const TargetEvent& e : keys_only_->events()) {
    if (e.kind == TargetEvent::Kind::Char && e.value == 'a') a = e.time_ms;
    if (e.kind == TargetEvent::Kind::Char && e.value == 'b') b = e.time_ms;
  }
  EXPECT_GE(b - a, 500u);
}

TEST_F(TypingWin32Test, AKeyDelayOf10MsOver200CharactersTakesAtLeastTwoSeconds) {
  const std::wstring text(200, L'k');
  const DWORD start = GetTickCount();
  const SendResult result = send(keys_only_->window(), text, {TypingMode::Automatic, 10});
  const DWORD took = GetTickCount() - start;
  EXPECT_EQ(result.problem, Text());
  EXPECT_GE(took, 1990u);
  ASSERT_TRUE(keys_only_->wait_for_chars(200));
  const auto& events = keys_only_->events();
  unsigned long first = 0, last = 0;
  for (const TargetEvent& e : events) {
    if (e.kind != TargetEvent::Kind::Char) continue;
    if (first == 0) first = e.time_ms;
    last = e.time_ms;
  }
  EXPECT_GE(last - first, 1990u);
}

TEST_F(TypingWin32Test, AWindowThatTakesTheFrontDuringAPauseStopsTheSend) {
  auto helper = launch({.title = L"helper"});
  ASSERT_NE(helper, nullptr);
  helper->clear();
  // Another thread brings the helper to the front once the first 20 characters arrived, while
  // the send waits in its pause.
  std::atomic<bool> done{false};
  std::thread intruder([&] {
    const DWORD start = GetTickCount();
    while (!done && keys_only_->char_count() < 20 && GetTickCount() - start < 10000) Sleep(10);
    SetForegroundWindow(helper->window());
  });
  const SendResult result =
      send(keys_only_->window(), std::wstring(20, L'a') + L"{DELAY 1000}" + std::wstring(25, L'b'));
  done = true;
  intruder.join();
  EXPECT_EQ(result.outcome, SendResult::Outcome::Stopped);
  EXPECT_NE(to_utf8(result.problem).find("20 of 45 characters were typed"), std::string::npos)
      << to_utf8(result.problem);
  // Both windows named by title and program: the one that came to the front and the target.
  EXPECT_NE(to_utf8(result.problem).find("another window, \"helper\" (keyrelay_target.exe)"),
            std::string::npos)
      << to_utf8(result.problem);
  EXPECT_NE(to_utf8(result.problem).find("the window \"keys-only target\" (keyrelay_target.exe, "
                                         "handle " +
                                         std::to_string(from_hwnd(keys_only_->window())) + ")"),
            std::string::npos)
      << to_utf8(result.problem);
  keys_only_->wait_until_quiet(300);
  helper->wait_until_quiet(300);
  EXPECT_EQ(keys_only_->chars(), std::wstring(20, L'a'));
  EXPECT_EQ(helper->char_count(), 0u);
  EXPECT_FALSE(any_modifier_down());
}

TEST_F(TypingWin32Test, ALongSendShowsItsProgressInTheTitleAndStopsWhenKeyrelayIsClicked) {
  MainWindowUnderTest main;
  ASSERT_TRUE(main.ready());
  MessageBoxCloser boxes(main.hwnd());
  SetWindowTextW(main.control("Text1"), L"ab{DELAY 8000}cd");
  SetWindowTextW(main.control("txtHwnd"), std::to_wstring(from_hwnd(keys_only_->window())).c_str());
  // From another thread, while the send waits in its pause: read the title (the pause answers
  // the messages other threads send), then click keyrelay's composition box.
  std::wstring title_during;
  std::thread user([&] {
    const DWORD start = GetTickCount();
    while (keys_only_->char_count() < 2 && GetTickCount() - start < 10000) Sleep(10);
    Sleep(300);
    wchar_t title[128]{};
    GetWindowTextW(main.hwnd(), title, 128);
    title_during = title;
    click(main.control("Text1"));
  });
  const DWORD start = GetTickCount();
  main.click_button("cmdSendKeys");
  const DWORD took = GetTickCount() - start;
  user.join();
  EXPECT_TRUE(wait_until([&] { return !boxes.messages().empty(); }, 5000));
  EXPECT_EQ(title_during, L"Form1 - typing 2 of 4 characters; click here to stop");
  EXPECT_LT(took, 6000u) << "the click did not cut the pause short";
  ASSERT_FALSE(boxes.messages().empty());
  EXPECT_NE(to_utf8(from_wide(boxes.messages().front()))
                .find("you clicked keyrelay's window. 2 of 4 characters were typed"),
            std::string::npos)
      << to_utf8(from_wide(boxes.messages().front()));
  EXPECT_EQ(text_of(main.hwnd()), L"Form1");
  keys_only_->wait_until_quiet(200);
  EXPECT_EQ(keys_only_->chars(), L"ab");
}

}  // namespace
}  // namespace keyrelay::testing
