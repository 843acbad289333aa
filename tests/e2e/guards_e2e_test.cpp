// A send that cannot be carried out says why in a message box of keyrelay's own and types
// nothing anywhere: not into the target, not into keyrelay, not into whatever is in front. The
// message names the window as the user sees it, and leaves a dialog it speaks of in sight.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/app_driver.h"

namespace keyrelay::e2e {
namespace {

using key::letter;
using key::two_character;

// A titled window of the test program that never stays in front: whenever it is activated it
// hands the front on to a partner window of its own. Both record the characters they get.
class PassesTheFront {
 public:
  PassesTheFront() {
    static const ATOM registered = [] {
      WNDCLASSEXW description{};
      description.cbSize = sizeof(description);
      description.lpfnWndProc = &PassesTheFront::proc;
      description.hInstance = GetModuleHandleW(nullptr);
      description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      description.lpszClassName = L"keyrelay.e2e.PassesTheFront";
      return RegisterClassExW(&description);
    }();
    received().clear();
    partner_ = create(registered, L"", 340);
    window_ = create(registered, L"keyrelay e2e passes the front on", 20);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(partner_));
    ShowWindow(partner_, SW_SHOWNOACTIVATE);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    pump(50);
  }
  ~PassesTheFront() {
    DestroyWindow(window_);
    DestroyWindow(partner_);
  }
  PassesTheFront(const PassesTheFront&) = delete;
  PassesTheFront& operator=(const PassesTheFront&) = delete;

  HWND hwnd() const { return window_; }
  static std::wstring& received() {
    static std::wstring characters;
    return characters;
  }

 private:
  static HWND create(ATOM window_class, const wchar_t* title, int left) {
    return CreateWindowExW(0, MAKEINTATOM(window_class), title, WS_OVERLAPPEDWINDOW, left,
                           700, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE) {
      if (auto partner = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        SetForegroundWindow(partner);
        return 0;
      }
    }
    if (message == WM_CHAR) received() += static_cast<wchar_t>(wparam);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  HWND partner_ = nullptr;
};

enum class Target {
  Nothing,
  NoSuchWindow,
  OutOfRange,
  KeyrelaysWindow,
  KeyrelaysTextBox,
  Hidden,
  Minimised,
  PassesTheFrontOn,
  Notepad,
};

struct Guard {
  const char* name;
  Target target;
  std::vector<int> keys;  // composed before the send
  std::wstring composed;
  std::wstring says;      // part of the message
  // How the message names the window, as the user knows it: title and program (empty for a
  // refusal that names none).
  std::wstring names = L"";
};

class GuardE2eTest : public ::testing::TestWithParam<Guard> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(notepad_.ready()) << "Notepad did not start";
    ASSERT_TRUE(app_.ready()) << "keyrelay's window did not come up";
    app_.place_beside(notepad_.window());
  }

  std::wstring handle_text(Target target) {
    switch (target) {
      case Target::Nothing: return L"";
      case Target::NoSuchWindow: return decimal(closed_);
      case Target::OutOfRange: return L"99999999999";
      case Target::KeyrelaysWindow: return decimal(app_.form());
      case Target::KeyrelaysTextBox: return decimal(app_.control("Text1"));
      case Target::Hidden: return decimal(hidden_.hwnd());
      case Target::Minimised:
        ShowWindow(notepad_.window(), SW_MINIMIZE);
        return decimal(notepad_.window());
      case Target::PassesTheFrontOn: return decimal(passes_.hwnd());
      case Target::Notepad: return decimal(notepad_.window());
    }
    return {};
  }

  Notepad notepad_;
  Keyrelay app_;
  TestWindow hidden_{L"keyrelay e2e hidden", false};
  // The handle of a window that has closed. (A small number such as 123 is no good: a
  // handle's upper half is only a use count, and a value without one names whichever window
  // holds that slot.)
  HWND closed_ = [] { return TestWindow(L"keyrelay e2e closed", true).hwnd(); }();
  PassesTheFront passes_;
};

TEST_P(GuardE2eTest, TheSendIsRefusedWithAMessageAndNothingIsTyped) {
  const Guard& guard = GetParam();
  ASSERT_FALSE(IsWindow(closed_));
  for (int command : guard.keys) ASSERT_TRUE(app_.click_keys({command}));
  ASSERT_TRUE(app_.composed_becomes(guard.composed)) << narrow(app_.composed());
  ASSERT_TRUE(app_.type_handle(handle_text(guard.target)));

  app_.click("cmdSendKeys");
  HWND box = nullptr;
  ASSERT_TRUE(wait_until([&] { return (box = message_box_of(app_.form())) != nullptr; }))
      << "no message box owned by keyrelay's window";
  EXPECT_EQ(title_of(box), L"keyrelay");
  const std::wstring message = message_box_text(box);
  EXPECT_NE(message.find(guard.says), std::wstring::npos) << narrow(message);
  EXPECT_NE(message.find(L"othing was typed"), std::wstring::npos) << narrow(message);
  EXPECT_NE(message.find(guard.names), std::wstring::npos) << narrow(message);
  ASSERT_TRUE(dismiss_message_box(box));

  // Anything typed would have arrived by the time keyrelay's window takes a click again.
  ASSERT_TRUE(app_.bring_to_front());
  ASSERT_TRUE(app_.click_keys({key::kSpace}));
  EXPECT_TRUE(app_.composed_becomes(guard.composed + L" ")) << narrow(app_.composed());
  EXPECT_EQ(notepad_.text(), L"");
  EXPECT_EQ(PassesTheFront::received(), L"");
}

const std::vector<int> kX = {letter('X')};

INSTANTIATE_TEST_SUITE_P(
    Refusals, GuardE2eTest,
    ::testing::Values(
        Guard{"EmptyHandleBox", Target::Nothing, kX, L"x", L"no window handle"},
        Guard{"HandleNamesNoWindow", Target::NoSuchWindow, kX, L"x", L"No window has the handle"},
        Guard{"HandleOutOfRange", Target::OutOfRange, kX, L"x", L"outside the range"},
        Guard{"KeyrelaysOwnWindow", Target::KeyrelaysWindow, kX, L"x", L"keyrelay's own",
              L"The window \"Form1\" (keyrelay.exe, handle "},
        // The title the window system gives a control of keyrelay's own is its text.
        Guard{"KeyrelaysOwnTextBox", Target::KeyrelaysTextBox, kX, L"x", L"keyrelay's own",
              L"The window \"x\" (keyrelay.exe, handle "},
        Guard{"HiddenWindow", Target::Hidden, kX, L"x", L"hidden",
              L"The window \"keyrelay e2e hidden\" (e2e_delivery_test.exe, handle "},
        Guard{"MinimisedWindow", Target::Minimised, kX, L"x", L"minimised",
              L" - Notepad\" (notepad.exe, handle "},
        Guard{"TargetDoesNotComeToTheFront", Target::PassesTheFrontOn, kX, L"x",
              L"did not come to the front",
              L"The window \"keyrelay e2e passes the front on\" (e2e_delivery_test.exe, handle "},
        Guard{"UnmatchedParenthesis", Target::Notepad,
              {letter('X'), key::kShift, two_character('9'), letter('Y')}, L"x(y",
              L"Unmatched ("},
        Guard{"UnmatchedBrace", Target::Notepad,
              {key::kShift, two_character('['), letter('Y')}, L"{y", L"Unmatched {"}),
    [](const auto& test) { return std::string(test.param.name); });


// A window of the test program waiting for a modal message box of its own, as a program that
// asks "Save changes?" does: the box runs on a thread of its own, which owns the window, while
// the test drives keyrelay.
class WaitsForItsDialog {
 public:
  static constexpr const wchar_t* kTitle = L"keyrelay e2e waits for its dialog";
  static constexpr const wchar_t* kDialogTitle = L"keyrelay e2e dialog";

  WaitsForItsDialog() {
    thread_ = CreateThread(nullptr, 0, &WaitsForItsDialog::run, this, 0, nullptr);
    wait_until([&] { return dialog_.load() != nullptr; });
  }
  ~WaitsForItsDialog() {
    // Cancelled only now: the test has seen it open all along.
    if (HWND dialog = dialog_.load()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    WaitForSingleObject(thread_, kPatienceMs);
    CloseHandle(thread_);
  }
  WaitsForItsDialog(const WaitsForItsDialog&) = delete;
  WaitsForItsDialog& operator=(const WaitsForItsDialog&) = delete;

  HWND window() const { return window_.load(); }
  HWND dialog() const { return dialog_.load(); }
  bool answered() const { return answered_.load(); }

 private:
  static DWORD WINAPI run(LPVOID context) {
    auto& self = *static_cast<WaitsForItsDialog*>(context);
    HWND window = CreateWindowExW(0, L"STATIC", kTitle, WS_OVERLAPPEDWINDOW, 20, 700, 300, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    self.window_ = window;
    // The hook tells when the box is up, with its handle; it is not the test's to place.
    self.hook_ = SetWindowsHookExW(WH_CBT, &WaitsForItsDialog::on_cbt, nullptr,
                                   GetCurrentThreadId());
    current() = &self;
    MessageBoxW(window, L"Save the changes?", kDialogTitle, MB_OKCANCEL);
    self.answered_ = true;
    UnhookWindowsHookEx(self.hook_);
    DestroyWindow(window);
    return 0;
  }
  static WaitsForItsDialog*& current() {
    static WaitsForItsDialog* self = nullptr;
    return self;
  }
  static LRESULT CALLBACK on_cbt(int code, WPARAM wparam, LPARAM lparam) {
    WaitsForItsDialog* self = current();
    if (code == HCBT_ACTIVATE && self != nullptr && self->dialog_.load() == nullptr &&
        class_of(reinterpret_cast<HWND>(wparam)) == L"#32770") {
      self->dialog_ = reinterpret_cast<HWND>(wparam);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  HANDLE thread_ = nullptr;
  HHOOK hook_ = nullptr;
  std::atomic<HWND> window_{nullptr};
  std::atomic<HWND> dialog_{nullptr};
  std::atomic<bool> answered_{false};
};

bool overlap(HWND a, HWND b) {
  RECT first{}, second{}, shared{};
  GetWindowRect(a, &first);
  GetWindowRect(b, &second);
  return IntersectRect(&shared, &first, &second) != FALSE;
}

// The message asks the user to answer the dialog, so it leaves the dialog wholly in sight, even
// where it would have opened on it (over keyrelay's window, where the dialog is put here), and
// names both windows as the user sees them.
TEST(DialogE2eTest, TheRefusalOverAWaitingDialogNamesItAndLeavesItInSight) {
  Keyrelay app;
  ASSERT_TRUE(app.ready()) << "keyrelay's window did not come up";
  WaitsForItsDialog program;
  ASSERT_NE(program.dialog(), nullptr) << "the dialog did not open";

  // The user has keyrelay's window in the middle of the screen and drags the dialog to the
  // middle of it, clear of its Send button: where the system opens a message box of keyrelay's,
  // over its window (Windows) or in the middle of the screen (Wine).
  const RECT work = [] {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }();
  const POINT middle{(work.left + work.right) / 2, (work.top + work.bottom) / 2};
  const auto centre_on = [](HWND window, POINT point) {
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, point.x - (rect.right - rect.left) / 2,
                 point.y - (rect.bottom - rect.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  centre_on(app.form(), middle);
  ASSERT_TRUE(wait_until([&] { return std::abs(centre_of(app.form()).y - middle.y) <= 1; }, 3000));
  ASSERT_TRUE(app.click_keys({letter('X')}));
  ASSERT_TRUE(app.choose_in_list(WaitsForItsDialog::kTitle));
  centre_on(program.dialog(), middle);
  ASSERT_TRUE(wait_until([&] { return overlap(program.dialog(), app.form()); }));

  app.click("cmdSendKeys");
  HWND box = nullptr;
  ASSERT_TRUE(wait_until([&] { return (box = message_box_of(app.form())) != nullptr; }))
      << "no message box owned by keyrelay's window";
  ASSERT_TRUE(wait_until([&] { return IsWindowVisible(box) != FALSE; }));
  const std::wstring message = message_box_text(box);
  EXPECT_NE(message.find(L"The window \"keyrelay e2e waits for its dialog\" "
                         L"(e2e_delivery_test.exe, handle " +
                         decimal(program.window()) + L")"),
            std::wstring::npos)
      << narrow(message);
  EXPECT_NE(message.find(L"is waiting for its dialog \"keyrelay e2e dialog\" "
                         L"(e2e_delivery_test.exe)"),
            std::wstring::npos)
      << narrow(message);
  EXPECT_FALSE(overlap(box, program.dialog())) << "the message covers the dialog";
  ASSERT_TRUE(dismiss_message_box(box));

  settle(200);
  EXPECT_FALSE(program.answered()) << "the dialog was answered";
  EXPECT_TRUE(IsWindowVisible(program.dialog()));
  EXPECT_FALSE(IsWindowEnabled(program.window()));
}

}  // namespace
}  // namespace keyrelay::e2e
