// Faults with the real main window under Wine: targets of another program that close, hide,
// hang or will not come to the front, handles of keyrelay's own windows, a clipboard another
// program holds, and a thousand sends and refreshes in a row. Each case checks that no key
// event reached any program (a low-level hook sees them all), Text1 is as composed, and the
// window still works: a send afterwards arrives.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "faults/fault_support.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "target/target_client.h"
#include "platform/win32/wide_text.h"
#include "window_access/win32/window_system_win32.h"

namespace keyrelay::testing {
namespace {

std::wstring decimal(HWND window) { return std::to_wstring(window_access::win32::from_hwnd(window)); }

// The text of another program's control: GetWindowText gives only its title there.
std::wstring content_of(HWND control) {
  wchar_t buffer[256]{};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                      2000, &copied);
  return std::wstring(buffer, copied);
}
std::string narrow(const std::wstring& text) { return to_utf8(platform::win32::from_wide(text)); }

// The target's events [first, last) one a line, with the modifiers held at each key press.
std::string describe(const std::vector<TargetEvent>& events, std::size_t first, std::size_t last) {
  static constexpr const char* kKinds[] = {"CHAR", "SYSCHAR", "KEY", "UP"};
  std::string lines;
  for (std::size_t i = first; i < last && i < events.size(); ++i) {
    const TargetEvent& e = events[i];
    char line[64];
    std::snprintf(line, sizeof line, "  %s %04x %s%s%s @%lu\n", kKinds[static_cast<int>(e.kind)],
                  e.value, e.shift ? "S" : "-", e.ctrl ? "C" : "-", e.alt ? "A" : "-", e.time_ms);
    lines += line;
  }
  return lines;
}

class FaultsWin32Test : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    std::string problem;
    target_ = TargetProcess::launch({.title = L"keyrelay fault suite target"}, &problem).release();
    EXPECT_NE(target_, nullptr) << problem;
  }
  static void TearDownTestSuite() { delete target_; }

  void SetUp() override {
    ASSERT_NE(target_, nullptr);
    window_ = std::make_unique<MainWindowUnderTest>();
    ASSERT_TRUE(window_->ready());
    closer_ = std::make_unique<MessageBoxCloser>(window_->hwnd());
    target_->clear();
  }
  void TearDown() override {
    closer_.reset();
    window_.reset();
  }

  HWND control(std::string_view name) const { return window_->control(name); }
  void compose(const std::wstring& text) { SetWindowTextW(control("Text1"), text.c_str()); }
  void handle_box(const std::wstring& text) { SetWindowTextW(control("txtHwnd"), text.c_str()); }

  void click_button(std::string_view name, DWORD pump_ms = 300) {
    window_->click_button(name, pump_ms);
  }
  void pump_through_window(DWORD milliseconds) { window_->pump(milliseconds); }

  // The window still does its work: a send to the recording target arrives, and only there.
  void expect_still_usable() {
    SCOPED_TRACE("a send after the fault");
    closer_->clear();
    target_->clear();
    compose(L"ok");
    handle_box(decimal(target_->window()));
    click_button("cmdSendKeys");
    EXPECT_TRUE(target_->wait_for_chars(2, 5000));
    EXPECT_EQ(target_->chars(), L"ok");
    EXPECT_TRUE(closer_->messages().empty()) << narrow(closer_->messages().at(0));
    EXPECT_FALSE(any_modifier_down());
  }

  static TargetProcess* target_;
  std::unique_ptr<MainWindowUnderTest> window_;
  std::unique_ptr<MessageBoxCloser> closer_;
};

TargetProcess* FaultsWin32Test::target_ = nullptr;

struct Fault {
  const char* name;
  const wchar_t* program;  // the mode of keyrelay_fault_window.exe; nullptr for none
  // Arranges the fault; returns the text of the handle box for the send.
  std::function<std::wstring(FaultsWin32Test&, FaultWindow*)> arrange;
  const char* says;
  // Further checks once the send was refused.
  std::function<void(FaultWindow*)> afterwards = {};
};

class RefusedFault : public FaultsWin32Test, public ::testing::WithParamInterface<Fault> {};

TEST_P(RefusedFault, TypesNothingAnywhereAndKeyrelayCarriesOn) {
  std::unique_ptr<FaultWindow> program;
  if (GetParam().program != nullptr) {
    program = FaultWindow::launch(GetParam().program);
    ASSERT_NE(program, nullptr) << "keyrelay_fault_window.exe did not show its window";
  }
  ASSERT_TRUE(activate(window_->hwnd()));
  const std::wstring handle_text = GetParam().arrange(*this, program.get());
  // A space or an Enter reaching keyrelay itself would press its focused Send button again.
  const std::wstring composed = L" x~";
  compose(composed);
  handle_box(handle_text);
  KeyRecorder keys;
  ASSERT_TRUE(keys.installed());
  click_button("cmdSendKeys");
  ASSERT_TRUE(wait_until([&] { return !closer_->messages().empty(); }, 5000))
      << "no message box";
  pump_through_window(300);

  const std::string message = narrow(closer_->messages().at(0));
  EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
  EXPECT_NE(message.find("nothing was typed"), std::string::npos) << message;
  EXPECT_EQ(closer_->messages().size(), 1u);
  EXPECT_TRUE(keys.events().empty()) << keys.events().size() << " key events were delivered";
  EXPECT_EQ(text_of(control("Text1")), composed);
  EXPECT_EQ(text_of(control("txtHwnd")), handle_text);
  target_->wait_until_quiet(100);
  EXPECT_TRUE(target_->events().empty());
  EXPECT_FALSE(any_modifier_down());
  if (GetParam().afterwards) GetParam().afterwards(program.get());
  expect_still_usable();
}

// The dialog is still open, unanswered, and above its window, which was not raised; no key
// reached either.
void dialog_left_in_front(FaultWindow* program) {
  const HWND dialog = program->dialog();
  EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the dialog was answered";
  EXPECT_FALSE(IsWindowEnabled(program->window()));
  EXPECT_NE(GetForegroundWindow(), program->window());
  bool dialog_above = false;
  for (HWND below = GetWindow(dialog, GW_HWNDNEXT); below != nullptr;
       below = GetWindow(below, GW_HWNDNEXT)) {
    dialog_above = dialog_above || below == program->window();
  }
  EXPECT_TRUE(dialog_above) << "the window was raised above its dialog";
  EXPECT_EQ(content_of(program->edit()), L"");
}

// Picks the program's window in the list, as the user does.
void pick_in_list(FaultsWin32Test& test, HWND window) {
  Form1& form = test.window_->form();
  form.cmdListWindows_Click();
  const HWND list = test.control("lstWindow");
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
        static_cast<LRESULT>(window_access::win32::from_hwnd(window))) {
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      form.lstWindow_Click();
    }
  }
  ASSERT_EQ(text_of(test.control("txtHwnd")), decimal(window));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFault,
    ::testing::Values(
        Fault{"TargetClosedAfterItWasPicked", L"plain",
              [](FaultsWin32Test& test, FaultWindow* program) {
                pick_in_list(test, program->window());
                program->kill();
                return text_of(test.control("txtHwnd"));
              },
              "The window \"keyrelay fault window (plain)\" (keyrelay_fault_window.exe) that was "
              "picked in the list has closed: no window has the handle"},
        Fault{"HiddenWindow", L"plain",
              [](FaultsWin32Test&, FaultWindow* program) {
                ShowWindow(program->window(), SW_HIDE);
                wait_until([&] { return !IsWindowVisible(program->window()); }, 3000);
                return decimal(program->window());
              },
              "is hidden"},
        Fault{"KeyrelaysOwnWindow", nullptr,
              [](FaultsWin32Test& test, FaultWindow*) { return decimal(test.window_->hwnd()); },
              "keyrelay's own windows"},
        Fault{"KeyrelaysOwnText1", nullptr,
              [](FaultsWin32Test& test, FaultWindow*) { return decimal(test.control("Text1")); },
              "keyrelay's own windows"},
        Fault{"HungProgram", L"hang",
              [](FaultsWin32Test&, FaultWindow* program) { return decimal(program->window()); },
              "does not respond"},
        Fault{"ProgramThatRefusesActivation", L"refuse",
              [](FaultsWin32Test&, FaultWindow* program) { return decimal(program->window()); },
              "did not come to the front"},
        Fault{"ProgramWaitingForItsDialog", L"dialog",
              [](FaultsWin32Test&, FaultWindow* program) { return decimal(program->window()); },
              "is waiting for its dialog \"keyrelay fault dialog\" (keyrelay_fault_window.exe)",
              dialog_left_in_front},
        Fault{"ControlOfAProgramWaitingForItsDialog", L"dialog",
              [](FaultsWin32Test&, FaultWindow* program) { return decimal(program->edit()); },
              "without a title (keyrelay_fault_window.exe, class \"Edit\", handle ",
              dialog_left_in_front}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(FaultsWin32Test, AnotherProgramsChildControlGetsTheKeysAndNothingElseDoes) {
  auto program = FaultWindow::launch(L"plain");
  ASSERT_NE(program, nullptr);
  compose(L"in the box");
  handle_box(decimal(program->edit()));
  KeyRecorder keys;
  click_button("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return content_of(program->edit()) == L"in the box"; }, 5000))
      << narrow(content_of(program->edit()));
  EXPECT_TRUE(closer_->messages().empty()) << narrow(closer_->messages().at(0));
  EXPECT_EQ(GetForegroundWindow(), program->window());
  EXPECT_EQ(text_of(control("Text1")), L"in the box");
  target_->wait_until_quiet(100);
  EXPECT_TRUE(target_->events().empty());
  EXPECT_FALSE(any_modifier_down());
}

// What the clipboard holds as Unicode text; empty if it cannot be read now.
std::wstring clipboard_text() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

TEST_F(FaultsWin32Test, AClipboardHeldByAnotherProgramForASecondCostsOneRetryAndNoText) {
  const std::wstring text = L"copied (+^%~{}[])\r\nsecond line";
  compose(text);
  {
    auto holder = FaultWindow::launch(L"clipboard", 1000);
    ASSERT_NE(holder, nullptr);
    click_button("Command51");
    // Given up within the hold, or waited it out: either way the program says which.
    const std::vector<std::wstring> messages = closer_->messages();
    if (messages.empty()) {
      EXPECT_EQ(clipboard_text(), text);
    } else {
      EXPECT_NE(narrow(messages.at(0)).find("keeping the clipboard open"), std::string::npos)
          << narrow(messages.at(0));
    }
    EXPECT_EQ(text_of(control("Text1")), text);
    // The holder lets go.
    ASSERT_TRUE(wait_until(
        [] {
          if (!OpenClipboard(nullptr)) return false;
          CloseClipboard();
          return true;
        },
        5000));
  }
  closer_->clear();
  click_button("Command51");
  EXPECT_TRUE(closer_->messages().empty()) << narrow(closer_->messages().at(0));
  EXPECT_EQ(clipboard_text(), text);
  EXPECT_EQ(text_of(control("Text1")), text);
  expect_still_usable();
}

struct Objects {
  DWORD user = 0;  // GetGuiResources; 0 where the system does not count (Wine)
  DWORD gdi = 0;
  int windows = 0;
};

Objects count_objects() {
  return {GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), own_window_count()};
}

TEST_F(FaultsWin32Test, AThousandSendsAndRefreshesLeaveNoKeyDownAndNoObjectsBehind) {
  auto closed = FaultWindow::launch(L"plain");
  ASSERT_NE(closed, nullptr);
  const std::wstring stale = decimal(closed->window());
  closed->kill();
  const std::wstring target = decimal(target_->window());
  Form1& form = window_->form();

  // Three sends in four type "+a^b%cd"; the fourth fails in one of three ways, with its box.
  auto send = [&](int i) {
    if (i % 4 != 3) {
      compose(L"+a^b%cd");
      handle_box(target);
    } else if (i % 3 == 0) {
      compose(L"x");
      handle_box(stale);
    } else if (i % 3 == 1) {
      compose(L"ab(c");
      handle_box(target);
    } else {
      compose(L"x");
      handle_box(decimal(window_->hwnd()));
    }
    form.cmdSendKeys_Click();
    pump_through_window(0);
  };
  // Once of each first, so what the system makes once and keeps is not counted as growth.
  for (int i = 0; i < 12; ++i) send(i);
  form.cmdListWindows_Click();
  ASSERT_TRUE(wait_until([&] { return closer_->messages().size() == 3; }, 5000));
  ASSERT_TRUE(target_->wait_for_chars(9 * 3, 10000));
  const Objects before = count_objects();

  closer_->clear();
  target_->clear();
  constexpr int kSends = 1000;
  for (int i = 0; i < kSends; ++i) send(i);
  for (int i = 0; i < 1000; ++i) form.cmdListWindows_Click();

  // Each typing send gives A, Ctrl+B (0x02) and d as characters, and Alt+c as a system
  // character. (Wine delivers a few Alt+c, on the first send after keyrelay's message box,
  // as a plain key and character although Alt is held: counted either way.)
  constexpr int kTyping = kSends / 4 * 3;
  EXPECT_TRUE(target_->wait_for_chars(kTyping * 3, 60000)) << target_->char_count();
  target_->wait_until_quiet(300);
  std::map<unsigned, int> chars;
  const std::vector<TargetEvent>& events = target_->events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TargetEvent& e = events[i];
    if (e.kind != TargetEvent::Kind::Char && e.kind != TargetEvent::Kind::SysChar) continue;
    ++chars[e.value];
    if (e.value != 'A' && e.value != 0x02 && e.value != 'c' && e.value != 'd') {
      ADD_FAILURE() << "unexpected character " << e.value << "; the events before it:\n"
                    << describe(events, i >= 12 ? i - 12 : 0, i + 1);
    }
  }
  EXPECT_EQ(chars['A'], kTyping);
  EXPECT_EQ(chars[0x02], kTyping);
  EXPECT_EQ(chars['c'], kTyping);
  EXPECT_EQ(chars['d'], kTyping);
  EXPECT_EQ(chars.size(), 4u);
  EXPECT_TRUE(wait_until([&] { return closer_->messages().size() == kSends / 4; }, 5000))
      << closer_->messages().size();
  EXPECT_FALSE(any_modifier_down());
  pump_through_window(200);

  const Objects after = count_objects();
  EXPECT_EQ(after.windows, before.windows);
  // A leak would grow by hundreds; a few of the system's own caches may settle late.
  EXPECT_LE(after.user, before.user + 5);
  EXPECT_LE(after.gdi, before.gdi + 5);
  if (before.user == 0 && before.gdi == 0) {
    std::printf("GetGuiResources counts nothing on this system; windows counted: %d\n",
                after.windows);
  }
  EXPECT_EQ(text_of(control("Text1")), L"x");
  expect_still_usable();
}

}  // namespace
}  // namespace keyrelay::testing
