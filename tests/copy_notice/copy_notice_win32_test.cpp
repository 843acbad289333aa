// The notice a copy shows, on the real window under Wine and driven by real clicks and keys: at
// the copy button, neither the focus nor the foreground moving, gone at the next click or key
// or after about two seconds; a failed copy says why in a message box instead.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "copy_notice/win32/copy_notice_window.h"
#include "main_window/win32/form1_window.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::testing::text_of;

BOOL CALLBACK find_notice(HWND window, LPARAM found) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  if (std::wstring(name) != CopyNoticeWindow::kClassName || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The notice: a window of keyrelay's showing now, in its window or beside it; nullptr when none.
HWND notice_of(HWND form) {
  HWND found = nullptr;
  EnumChildWindows(form, &find_notice, reinterpret_cast<LPARAM>(&found));
  if (found == nullptr) EnumThreadWindows(GetCurrentThreadId(), &find_notice, reinterpret_cast<LPARAM>(&found));
  return found;
}

class CopyNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(main_.ready()); }

  HWND control(std::string_view name) const { return main_.control(name); }
  HWND shown_notice() const { return notice_of(main_.hwnd()); }
  void set_text(const std::wstring& text) { SetWindowTextW(control("Text1"), text.c_str()); }
  // Copies with a real click and waits for the notice.
  HWND copy() {
    main_.click_button("Command51", 100);
    HWND notice = nullptr;
    pump_until([&] { return (notice = shown_notice()) != nullptr; }, 3000);
    return notice;
  }
  bool pump_until(const std::function<bool()>& condition, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    while (!condition()) {
      if (GetTickCount() - start >= timeout_ms) return condition();
      main_.pump(10);
    }
    return true;
  }
  bool notice_goes(DWORD timeout_ms = 1000) {
    return pump_until([&] { return shown_notice() == nullptr; }, timeout_ms);
  }

  keyrelay::testing::MainWindowUnderTest main_;
};

TEST_F(CopyNoticeTest, ACopySaysHowMuchAtTheButtonAndTakesNeitherFocusNorForeground) {
  set_text(L"Hi\r\n\U0001F600!");
  const HWND notice = copy();
  ASSERT_NE(notice, nullptr) << "no notice after the copy";
  EXPECT_EQ(text_of(notice), L"Copied 5 characters");
  EXPECT_EQ(GetForegroundWindow(), main_.hwnd());
  EXPECT_EQ(GetActiveWindow(), main_.hwnd());
  EXPECT_EQ(GetFocus(), control("Command51"));
  // On the button, over its middle.
  RECT at{}, button{};
  GetWindowRect(notice, &at);
  GetWindowRect(control("Command51"), &button);
  const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  EXPECT_TRUE(PtInRect(&at, middle));
  RECT covered{};
  EXPECT_TRUE(IntersectRect(&covered, &at, &button) && EqualRect(&covered, &at))
      << "the notice reaches beyond the button";
  // On the screen, in the tooltip colour.
  HDC screen = GetDC(nullptr);
  const COLORREF shown = GetPixel(screen, at.left + 2, at.top + 2);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(shown, GetSysColor(COLOR_INFOBK)) << "the notice is not on the screen";
  // Its text fits it.
  HDC dc = GetDC(notice);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control("Command51"), WM_GETFONT, 0, 0)));
  SIZE extent{};
  const std::wstring text = text_of(notice);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(notice, dc);
  RECT client{};
  GetClientRect(notice, &client);
  EXPECT_LT(extent.cx, client.right);
  EXPECT_LT(extent.cy, client.bottom);

  // Up for about two seconds: still there after one, gone within a few.
  main_.pump(1000);
  EXPECT_EQ(shown_notice(), notice);
  EXPECT_TRUE(notice_goes(3000));
  EXPECT_EQ(GetForegroundWindow(), main_.hwnd());
}

TEST_F(CopyNoticeTest, TheNextKeyOrClickEndsIt) {
  set_text(L"a");
  HWND notice = copy();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(text_of(notice), L"Copied 1 character");
  keyrelay::testing::press_key(VK_SHIFT);
  EXPECT_TRUE(notice_goes()) << "a key press left it up";

  ASSERT_NE(copy(), nullptr);
  main_.click_button("Text1", 50);
  EXPECT_TRUE(notice_goes()) << "a click in the window left it up";

  // A click on the notice reaches the button under it: it copies again.
  set_text(L"ab");
  ASSERT_NE(notice = copy(), nullptr);
  RECT at{};
  GetWindowRect(notice, &at);
  EXPECT_EQ(WindowFromPoint({(at.left + at.right) / 2, (at.top + at.bottom) / 2}), control("Command51"));
  set_text(L"abc");
  keyrelay::testing::click_at({at.left + 3, at.top + 3});
  ASSERT_TRUE(pump_until([&] { return shown_notice() != nullptr && text_of(shown_notice()) == L"Copied 3 characters"; }, 3000))
      << "the click on the notice did not copy";

  // A click on another program's window.
  HWND other = CreateWindowExW(0, L"EDIT", L"elsewhere", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0,
                               60, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  main_.pump(50);
  ASSERT_NE(copy(), nullptr);
  keyrelay::testing::click_at({30, 20});
  EXPECT_TRUE(notice_goes()) << "a click outside the window left it up";
  DestroyWindow(other);
}

TEST_F(CopyNoticeTest, TheEmptyTextSaysTheClipboardIsEmptyAndAFailedCopyOnlySaysWhy) {
  set_text(L"");
  HWND notice = copy();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(text_of(notice), L"Copied the empty text: the clipboard is now empty");
  // Wider than the button, and still inside the window.
  RECT at{}, client{}, inside{};
  GetWindowRect(notice, &at);
  GetClientRect(main_.hwnd(), &client);
  MapWindowPoints(main_.hwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(IntersectRect(&inside, &at, &client) && EqualRect(&inside, &at));

  // Another thread holds the clipboard open for the whole copy.
  set_text(L"kept");
  std::atomic<int> opened{-1};  // -1 until the thread has tried
  std::atomic<bool> done{false};
  std::thread holder([&] {
    opened = OpenClipboard(nullptr) ? 1 : 0;
    if (opened == 1) {
      while (!done) Sleep(10);
      CloseClipboard();
    }
  });
  while (opened == -1) Sleep(5);
  if (opened == 1) {
    keyrelay::testing::MessageBoxCloser closer(main_.hwnd());
    main_.click_button("Command51", 200);
    ASSERT_TRUE(pump_until([&] { return !closer.messages().empty(); }, 5000));
    EXPECT_EQ(shown_notice(), nullptr) << "a failed copy said it copied";
  }
  done = true;
  holder.join();
  ASSERT_EQ(opened, 1) << "the test could not hold the clipboard";
}

}  // namespace
}  // namespace keyrelay::main_window::win32
