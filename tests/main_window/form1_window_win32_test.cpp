// The real main window under Wine: layout, captions, fonts, keyboard behaviour and real clicks.

#include "main_window/win32/form1_window.h"

#include <gtest/gtest.h>


#include <string>

#include "platform/win32/wide_text.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::testing::press_key;
using keyrelay::testing::rect_in_parent;
using keyrelay::testing::text_of;
using keyrelay::testing::wait_until;

class Form1WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.ready());
    window_ = &main_.window();
    ASSERT_TRUE(wait_until([&] { return GetFocus() == control("Text1"); }));
  }

  HWND control(std::string_view name) const { return main_.control(name); }
  std::wstring text1() const { return text_of(control("Text1")); }

  // Real input reaches the focused control only while the window is foreground; the pump runs
  // it through the window's own keyboard handling, as the program's loop does.
  void press(WORD key, bool shift = false) {
    press_key(key, shift);
    main_.pump(100);
  }
  void click_control(std::string_view name) { main_.click_button(name, 100); }
  void pump_through_window(DWORD milliseconds) { main_.pump(milliseconds); }

  keyrelay::testing::MainWindowUnderTest main_;
  Form1Window* window_ = nullptr;
};

TEST_F(Form1WindowTest, EveryControlStandsAtItsPlaceAndSize) {
  const int dpi = window_->dpi();
  RECT client;
  GetClientRect(window_->hwnd(), &client);
  EXPECT_EQ(client.right, layout::to_pixels(layout::kClientWidthTwips, dpi));
  EXPECT_EQ(client.bottom, layout::to_pixels(layout::kClientHeightTwips, dpi));
  if (dpi == 96) {
    EXPECT_EQ(client.right, 688);
    EXPECT_EQ(client.bottom, 381);
  }
  for (const layout::ControlSpec& entry : layout::controls()) {
    const RECT rect = rect_in_parent(control(entry.name));
    EXPECT_EQ(rect.left, layout::to_pixels(entry.left, dpi)) << entry.name;
    EXPECT_EQ(rect.top, layout::to_pixels(entry.top, dpi)) << entry.name;
    EXPECT_EQ(rect.right - rect.left, layout::to_pixels(entry.width, dpi)) << entry.name;
    EXPECT_EQ(rect.bottom - rect.top, layout::to_pixels(entry.height, dpi)) << entry.name;
  }
}

TEST_F(Form1WindowTest, MovingToAMonitorWithAnotherDpiRescalesEveryControl) {
  RECT frame;
  GetWindowRect(window_->hwnd(), &frame);
  RECT suggested{frame.left, frame.top, frame.left + 1060, frame.top + 620};
  SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  ASSERT_EQ(window_->dpi(), 144);
  for (const layout::ControlSpec& entry : layout::controls()) {
    const RECT rect = rect_in_parent(control(entry.name));
    EXPECT_EQ(rect.left, layout::to_pixels(entry.left, 144)) << entry.name;
    EXPECT_EQ(rect.top, layout::to_pixels(entry.top, 144)) << entry.name;
    EXPECT_EQ(rect.right - rect.left, layout::to_pixels(entry.width, 144)) << entry.name;
    EXPECT_EQ(rect.bottom - rect.top, layout::to_pixels(entry.height, 144)) << entry.name;
  }
  LOGFONTW times{};
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control("Command45"), WM_GETFONT, 0, 0));
  ASSERT_EQ(GetObjectW(font, sizeof(times), &times), static_cast<int>(sizeof(times)));
  EXPECT_EQ(times.lfHeight, -17);  // 8.25 points at 144 DPI
}

TEST_F(Form1WindowTest, TheHandleLabelStaysUnderTheHandleBoxItReachesInto) {
  HWND label = control("lblHandle");
  HWND box = control("txtHwnd");
  RECT label_rect, box_rect, overlap;
  GetWindowRect(label, &label_rect);
  GetWindowRect(box, &box_rect);
  ASSERT_TRUE(IntersectRect(&overlap, &label_rect, &box_rect));
  const POINT inside{(overlap.left + overlap.right) / 2, (overlap.top + overlap.bottom) / 2};
  EXPECT_EQ(WindowFromPoint(inside), box);
  // Without clipping to its siblings the label paints over the first digits of the handle.
  EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & WS_CLIPSIBLINGS);
}

TEST_F(Form1WindowTest, ResizingMovesNothing) {
  RECT before = rect_in_parent(control("Command53"));
  for (int size : {1000, 300}) {
    SetWindowPos(window_->hwnd(), nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER);
    pump_through_window(50);
    const RECT after = rect_in_parent(control("Command53"));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
  }
}

TEST_F(Form1WindowTest, CaptionsKindsAndFonts) {
  EXPECT_EQ(text_of(window_->hwnd()), L"Form1");
  const std::wstring text_box = L"Edit";
  for (const layout::ControlSpec& entry : layout::controls()) {
    HWND hwnd = control(entry.name);
    wchar_t class_name[64]{};
    GetClassNameW(hwnd, class_name, 64);
    const std::wstring kind = class_name;
    switch (entry.kind) {
      case layout::ControlKind::MultiLineText:
      case layout::ControlKind::SingleLineText:
        EXPECT_EQ(_wcsicmp(kind.c_str(), L"Edit"), 0) << entry.name;
        break;
      case layout::ControlKind::List:
        EXPECT_EQ(_wcsicmp(kind.c_str(), L"ListBox"), 0) << entry.name;
        break;
      case layout::ControlKind::Label:
        EXPECT_EQ(_wcsicmp(kind.c_str(), L"Static"), 0) << entry.name;
        break;
      case layout::ControlKind::Button:
        EXPECT_EQ(_wcsicmp(kind.c_str(), L"Button"), 0) << entry.name;
        EXPECT_EQ(text_of(hwnd), platform::win32::to_wide(entry.caption)) << entry.name;
        break;
    }
  }
  EXPECT_EQ(text1(), L"");  // created as "Text1", emptied by the load event
  EXPECT_EQ(text_of(control("lblHandle")), L"Handle:");
  const LONG text1_style = GetWindowLongW(control("Text1"), GWL_STYLE);
  EXPECT_TRUE(text1_style & ES_MULTILINE);
  EXPECT_TRUE(text1_style & WS_VSCROLL);
  const LONG list_style = GetWindowLongW(control("lstWindow"), GWL_STYLE);
  EXPECT_FALSE(list_style & LBS_SORT);
  EXPECT_FALSE(list_style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
  EXPECT_FALSE(GetWindowLongW(control("lblHandle"), GWL_STYLE) & WS_TABSTOP);

  auto face_of = [](HWND hwnd, LOGFONTW& font) {
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return handle != nullptr && GetObjectW(handle, sizeof(font), &font) == sizeof(font);
  };
  LOGFONTW times{};
  ASSERT_TRUE(face_of(control("Command45"), times));
  EXPECT_STREQ(times.lfFaceName, L"Times New Roman");
  EXPECT_EQ(times.lfHeight, -MulDiv(825, window_->dpi(), 7200));
  EXPECT_EQ(times.lfWeight, FW_NORMAL);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  for (std::string_view name : {"Text1", "Command1", "cmdSendKeys", "lstWindow", "lblHandle"}) {
    LOGFONTW font{};
    ASSERT_TRUE(face_of(control(name), font)) << name;
    EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName) << name;
  }
}

TEST_F(Form1WindowTest, TabVisitsControlsInTabOrderAndShiftTabGoesBack) {
  std::vector<std::string_view> order;
  for (const layout::ControlSpec& entry : layout::controls()) {
    if (entry.kind != layout::ControlKind::Label) order.push_back(entry.name);
  }
  for (std::size_t i = 1; i <= order.size(); ++i) {
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), control(order[i % order.size()])) << "after " << i << " tabs";
  }
  EXPECT_EQ(text1(), L"");  // a Tab in the multi-line box moves on, it types nothing
  press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), control("txtHwnd"));
}

TEST_F(Form1WindowTest, EscapeClicksTheNineKeyAnywhereInTheWindow) {
  press(VK_ESCAPE);
  EXPECT_EQ(text1(), L"9");
  click_control("Command27");  // SHIFT
  press(VK_ESCAPE);
  EXPECT_EQ(text1(), L"9(");
  SetFocus(control("txtHwnd"));
  press(VK_ESCAPE);
  EXPECT_EQ(text1(), L"9(9");
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
  EXPECT_EQ(GetFocus(), control("Text1"));
}

TEST_F(Form1WindowTest, EnterInTheTextBoxBreaksTheLineAndClicksNothing) {
  press('A');
  press(VK_RETURN);
  press('B');
  EXPECT_EQ(text1(), L"a\r\nb");
  EXPECT_EQ(window_->form().state().SHFT, 0);
}

TEST_F(Form1WindowTest, ClickingKeysComposesAndReturnsFocusWithCaretAtEnd) {
  for (std::string_view key : {"Command27", "Command20", "Command8", "Command38", "Command14",
                               "Command1", "Command39", "Command52", "Command26"}) {
    click_control(key);
  }
  // SHIFT H I SPACE, CAPS Q 1 ENTER BACKSPACE
  EXPECT_EQ(text1(), L"Hi Q1\r");
  EXPECT_EQ(window_->form().state().CAPS, 1);
  EXPECT_EQ(GetFocus(), control("Text1"));
  DWORD start = 0, end = 0;
  SendMessageW(control("Text1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 6u);

  // A key appends at the end wherever the caret was, and the caret follows.
  SendMessageW(control("Text1"), EM_SETSEL, 1, 2);
  click_control("Command2");
  EXPECT_EQ(text1(), L"Hi Q1\rW");
  click_control("Command53");  // CLEAR
  EXPECT_EQ(text1(), L"");
  EXPECT_EQ(GetFocus(), control("Text1"));
}

TEST_F(Form1WindowTest, TextBoxTakesMoreThanThirtyTwoThousandCharacters) {
  std::wstring line(69, L'x');
  line += L"\r\n";
  std::wstring long_text;
  while (long_text.size() < 40000) long_text += line;
  SetWindowTextW(control("Text1"), long_text.c_str());
  click_control("Command1");
  EXPECT_EQ(GetWindowTextLengthW(control("Text1")), static_cast<int>(long_text.size() + 1));
  press('Z');
  EXPECT_EQ(GetWindowTextLengthW(control("Text1")), static_cast<int>(long_text.size() + 2));
}

TEST(ProgramFile, CarriesVersionAndIcon) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring exe = path;
  // The test binary sits in tests/main_window below the build folder that holds the program.
  for (int up = 0; up < 3; ++up) exe = exe.substr(0, exe.find_last_of(L"\\/"));
  exe += L"\\keyrelay.exe";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version information in " << std::string(exe.begin(), exe.end());
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
  FreeLibrary(module);
}

}  // namespace
}  // namespace keyrelay::main_window::win32
