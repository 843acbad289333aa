// Hover to press on the real window under Wine, driven by the real pointer: a long rest presses
// once, on a key and on Send, and the bar stays empty after the press.

#include <gtest/gtest.h>

#include <string>

#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

namespace keyrelay::pressing::win32 {
namespace {

using keyrelay::testing::centre_of;
using keyrelay::testing::move_pointer_to;
using keyrelay::testing::text_of;

class HoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.ready());
    move_pointer_to(away());
    main_.pump(50);
  }
  void TearDown() override {
    main_.window().set_hover_ms(0);
    move_pointer_to(away());
  }
  static POINT away() { return {GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5}; }
  std::wstring text1() const { return text_of(main_.control("Text1")); }
  // Whether the bottom-left corner of `name` shows the hover bar's colour on the screen.
  bool shows_bar(std::string_view name) const {
    RECT rect{};
    GetWindowRect(main_.control(name), &rect);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, rect.left + 4, rect.bottom - 4);
    ReleaseDC(nullptr, screen);
    return pixel == GetSysColor(COLOR_HIGHLIGHT);
  }

  keyrelay::testing::MainWindowUnderTest main_;
};

TEST_F(HoverTest, AThreeSecondRestOnAKeyPressesItOnceAndComingBackPressesAgain) {
  main_.window().set_hover_ms(500);
  move_pointer_to(centre_of(main_.control("Command15")));  // A
  main_.pump(300);
  EXPECT_TRUE(shows_bar("Command15")) << "no bar while the rest runs";
  main_.pump(2700);
  EXPECT_EQ(text1(), L"a");
  EXPECT_FALSE(shows_bar("Command15")) << "the bar came back after the press";

  move_pointer_to(away());
  main_.pump(200);
  move_pointer_to(centre_of(main_.control("Command15")));
  main_.pump(1000);
  EXPECT_EQ(text1(), L"aa");
}

// The pointer stands on a key before hover starts (as when keyrelay starts with hover on), or the
// window moves a key under the still pointer: neither is a rest until the hand moves.
TEST_F(HoverTest, AKeyUnderAPointerThatHasNotMovedIsNoRest) {
  const POINT on_a = centre_of(main_.control("Command15"));
  move_pointer_to(on_a);
  main_.pump(100);
  main_.window().set_hover_ms(500);
  main_.pump(1500);
  EXPECT_EQ(text1(), L"") << "a key pressed under a pointer that never moved";
  move_pointer_to({on_a.x + 1, on_a.y});
  main_.pump(1200);
  EXPECT_EQ(text1(), L"a") << "a nudge on the key should start a rest";

  // The window moves by one key's pitch to the left: S comes under the still pointer.
  const POINT on_s = centre_of(main_.control("Command16"));
  RECT window{};
  GetWindowRect(main_.hwnd(), &window);
  SetWindowPos(main_.hwnd(), nullptr, window.left - (on_s.x - on_a.x), window.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  main_.pump(1500);
  EXPECT_EQ(text1(), L"a") << "a key that came under the still pointer was pressed";
}

TEST_F(HoverTest, ALongRestOnSendSendsOnceEvenWhenItsMessageBoxInterruptsTheRest) {
  keyrelay::testing::MessageBoxCloser closer(main_.hwnd());
  SetWindowTextW(main_.control("txtHwnd"), L"not a handle");
  main_.window().set_hover_ms(500);
  move_pointer_to(centre_of(main_.control("cmdSendKeys")));
  main_.pump(3500);
  EXPECT_EQ(closer.messages().size(), 1u) << "the refusal should come once for one rest";
}

}  // namespace
}  // namespace keyrelay::pressing::win32
