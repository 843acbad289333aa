// The keys on the real window under Wine: larger key sizes, the keycaps and the CAPS and
// SHIFT states they show, and hover to press driven by the real pointer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window_rooms.h"
#include "delivery/win32/clipboard_win32.h"
#include "delivery/win32/key_sink_win32.h"
#include "keyboard/composer.h"
#include "keycaps/win32/caption_fonts.h"
#include "keycaps/win32/keycap_draw.h"
#include "layout/layout.h"
#include "main_window/win32/form1_window.h"
#include "platform/win32/wide_text.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "window_access/win32/window_system_win32.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::testing::centre_of;
using keyrelay::testing::move_pointer_to;
using keyrelay::testing::rect_in_parent;
using keyrelay::testing::text_of;

// A control's face as it paints itself, read back pixel by pixel.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool operator==(const Image&) const = default;
};

Image render(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  Image image;
  image.width = client.right;
  image.height = client.bottom;
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = source[i] & 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return image;
}

// Ink: a pixel plainly darker or lighter than the key's face colour.
bool is_ink(std::uint32_t pixel) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  auto channel = [](std::uint32_t value, int shift) { return static_cast<int>((value >> shift) & 0xFF); };
  const int distance = std::abs(channel(pixel, 16) - GetRValue(face)) +
                       std::abs(channel(pixel, 8) - GetGValue(face)) +
                       std::abs(channel(pixel, 0) - GetBValue(face));
  return distance > 120;
}

// The caption's size as the control shows it, in its own font.
SIZE caption_extent(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring caption = shown_caption(text_of(control));
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return extent;
}

int font_height(HWND control) {
  LOGFONTW font{};
  HFONT handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  return GetObjectW(handle, sizeof(font), &font) == sizeof(font) ? font.lfHeight : 0;
}

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.ready());
    window_ = &main_.window();
    // Out of the way, so no key sits under a pointer left there by an earlier test.
    move_pointer_to(away());
    main_.pump(50);
  }
  void TearDown() override {
    if (window_ == nullptr) return;
    window_->set_hover_ms(0);
    move_pointer_to(away());
  }

  HWND control(std::string_view name) const { return main_.control(name); }
  POINT away() const {
    return {GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5};
  }
  void move_window_to(int left, int top) {
    SetWindowPos(window_->hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT frame() const {
    RECT rect{};
    GetWindowRect(window_->hwnd(), &rect);
    return rect;
  }
  RECT work_area() const {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window_->hwnd(), MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
  }
  // Pumps through the window's own loop until `condition` holds.
  bool pump_until(const std::function<bool()>& condition, DWORD timeout_ms = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
      if (GetTickCount() - start >= timeout_ms) return condition();
      main_.pump(10);
    }
    return true;
  }
  std::wstring text1() const { return text_of(control("Text1")); }

  keyrelay::testing::MainWindowUnderTest main_;
  Form1Window* window_ = nullptr;
};

TEST_F(KeysTest, EachSizeScalesEveryControlAndFontAndKeepsTheWindowOnTheWorkArea) {
  const int dpi = window_->dpi();
  const int message_at_100 = std::abs(font_height(control("Command1")));
  const RECT work = work_area();
  move_window_to(work.left + 40, work.top + 30);
  int left = work.left + 40;
  for (int percent : {125, 150, 200, 100}) {
    window_->set_size_percent(percent);
    main_.pump(30);
    ASSERT_EQ(window_->size_percent(), percent);
    RECT client{};
    GetClientRect(window_->hwnd(), &client);
    EXPECT_EQ(client.right, layout::client_width(dpi, percent)) << percent;
    EXPECT_EQ(client.bottom, layout::client_height(dpi, percent)) << percent;
    for (const layout::ControlSpec& entry : layout::controls()) {
      const RECT rect = rect_in_parent(control(entry.name));
      const layout::PixelRect expected = layout::pixel_rect(entry, dpi, percent);
      EXPECT_EQ(rect.left, expected.left) << entry.name << " at " << percent;
      EXPECT_EQ(rect.top, expected.top) << entry.name << " at " << percent;
      EXPECT_EQ(rect.right - rect.left, expected.width) << entry.name << " at " << percent;
      EXPECT_EQ(rect.bottom - rect.top, expected.height) << entry.name << " at " << percent;
    }
    // Both fonts grow with the keys.
    LOGFONTW times{};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control("Command45"), WM_GETFONT, 0, 0));
    ASSERT_EQ(GetObjectW(font, sizeof(times), &times), static_cast<int>(sizeof(times)));
    EXPECT_EQ(times.lfHeight, -MulDiv(825, layout::scaled_dpi(dpi, percent), 7200)) << percent;
    EXPECT_NEAR(std::abs(font_height(control("Command1"))), message_at_100 * percent / 100.0, 1.0)
        << percent;
    // The top-left corner stays, unless the window would leave the work area. At 200 % the
    // window is wider than the test's screen: its left edge then stays on the work area.
    const RECT now = frame();
    const int width = now.right - now.left;
    if (left + width > work.right) left = std::max(work.left, work.right - width);
    EXPECT_EQ(now.left, left) << percent;
    EXPECT_EQ(now.top, work.top + 30) << percent;
  }
  // Near the bottom-right corner, a larger window moves back just far enough.
  move_window_to(work.right - 720, work.bottom - 440);
  window_->set_size_percent(150);
  const RECT moved = frame();
  EXPECT_EQ(moved.right, work.right);
  EXPECT_EQ(moved.bottom, work.bottom);
  // Sizes the menu does not offer change nothing.
  window_->set_size_percent(175);
  EXPECT_EQ(window_->size_percent(), 150);
  window_->set_size_percent(100);
}

TEST_F(KeysTest, ADpiChangeKeepsTheChosenSize) {
  window_->set_size_percent(150);
  RECT suggested = frame();
  SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window_->dpi(), 120);
  EXPECT_EQ(rect_in_parent(control("Command39")).right - rect_in_parent(control("Command39")).left,
            layout::pixel_rect(*layout::find_command(39), 120, 150).width);
  EXPECT_EQ(rect_in_parent(control("Command39")).left, layout::to_pixels(360, 180));
}

// Every caption the system draws fits its button at every size: nothing is cut or wrapped.
TEST_F(KeysTest, EveryCaptionFitsItsButtonAtEverySize) {
  for (int percent : layout::kSizePercents) {
    window_->set_size_percent(percent);
    for (const layout::ControlSpec& entry : layout::controls()) {
      if (entry.kind != layout::ControlKind::Button || draws_own_face(entry)) continue;
      HWND button = control(entry.name);
      const SIZE extent = caption_extent(button);
      RECT client{};
      GetClientRect(button, &client);
      // Inside the two-pixel border on each side.
      EXPECT_LE(extent.cx, client.right - 4) << entry.name << " at " << percent;
      EXPECT_LE(extent.cy, client.bottom - 4) << entry.name << " at " << percent;
    }
  }
  window_->set_size_percent(100);
}

// Where a two-character key's ink lies: how much in each half, and how much touches the edge of
// its face (a character cut off by the border).
struct PairInk {
  int upper = 0, lower = 0, on_edge = 0;
  int first_row = 0, last_row = -1;
  RECT face{};
};

PairInk ink_of_pair(HWND button) {
  const Image image = render(button);
  PairInk ink;
  ink.face = key_face_rect({0, 0, image.width, image.height});
  const RECT& face = ink.face;
  const int middle = (face.top + face.bottom) / 2;
  ink.first_row = image.height;
  for (int y = face.top; y < face.bottom; ++y) {
    for (int x = face.left; x < face.right; ++x) {
      if (!is_ink(image.at(x, y))) continue;
      (y < middle ? ink.upper : ink.lower) += 1;
      ink.first_row = std::min(ink.first_row, y);
      ink.last_row = std::max(ink.last_row, y);
      if (x == face.left || x == face.right - 1 || y == face.top || y == face.bottom - 1) ++ink.on_edge;
    }
  }
  return ink;
}

// Each two-character key shows both its characters, one above the other, inside its face and
// clear of its border, at the smallest and the largest size.
TEST_F(KeysTest, TwoCharacterKeysShowBothCharactersInsideTheirFace) {
  for (int percent : {100, 200}) {
    window_->set_size_percent(percent);
    main_.pump(30);
    for (const keyboard::KeyRow& key : keyboard::keys()) {
      if (key.kind != keyboard::KeyKind::Pair) continue;
      const std::string name = "Command" + std::to_string(key.command);
      HWND button = control(name);
      // The caption stays what the window reports.
      EXPECT_EQ(text_of(button), platform::win32::to_wide(layout::find_command(key.command)->caption)) << name;
      const PairInk ink = ink_of_pair(button);
      EXPECT_GT(ink.upper, 0) << name << " at " << percent << ": no upper character";
      EXPECT_GT(ink.lower, 0) << name << " at " << percent << ": no lower character";
      EXPECT_EQ(ink.on_edge, 0) << name << " at " << percent << ": a character touches the border";
      // Set the same way on every key: the ink stays within the face's rows at every key.
      EXPECT_GT(ink.first_row, ink.face.top) << name;
      EXPECT_LT(ink.last_row, ink.face.bottom - 1) << name;
    }
  }
  window_->set_size_percent(100);
}

// The "_ -" key: the underscore lies at the bottom of its upper half and the dash in the middle
// of the lower one, so the two marks cannot be read as the same, at every size and DPI.
TEST_F(KeysTest, TheUnderscoreLiesLowInItsHalfAndTheDashMidwayInItsOwn) {
  struct Setting {
    int dpi;
    int percent;
  };
  for (const Setting setting : {Setting{96, 100}, Setting{96, 200}, Setting{144, 100}}) {
    if (setting.dpi != window_->dpi()) {
      RECT suggested = frame();
      SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(setting.dpi, setting.dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    window_->set_size_percent(setting.percent);
    main_.pump(30);
    const std::string at = std::to_string(setting.dpi) + " DPI at " + std::to_string(setting.percent) + " %";
    const Image image = render(control("Command49"));
    const RECT face = key_face_rect({0, 0, image.width, image.height});
    const int middle = (face.top + face.bottom) / 2;
    // The rows each mark's ink takes, and ink on the face's edge (a mark cut off by the border).
    int first[2] = {image.height, image.height}, last[2] = {-1, -1}, on_edge = 0;
    for (int y = face.top; y < face.bottom; ++y) {
      for (int x = face.left; x < face.right; ++x) {
        if (!is_ink(image.at(x, y))) continue;
        const int half = y < middle ? 0 : 1;
        first[half] = std::min(first[half], y);
        last[half] = std::max(last[half], y);
        if (x == face.left || x == face.right - 1 || y == face.top || y == face.bottom - 1) ++on_edge;
      }
    }
    ASSERT_GE(last[0], 0) << at << ": no underscore";
    ASSERT_GE(last[1], 0) << at << ": no dash";
    EXPECT_EQ(on_edge, 0) << at << ": a mark touches the border";
    // Where the marks stand within their halves, from 0 at a half's top to 1 at its bottom.
    const double upper_half = middle - face.top;
    const double lower_half = face.bottom - middle;
    const double underscore_bottom = (last[0] + 1 - face.top) / upper_half;
    const double underscore = ((first[0] + last[0] + 1) / 2.0 - face.top) / upper_half;
    const double dash = ((first[1] + last[1] + 1) / 2.0 - middle) / lower_half;
    const std::string rows = " (rows " + std::to_string(first[0]) + "-" + std::to_string(last[0]) +
                             " and " + std::to_string(first[1]) + "-" + std::to_string(last[1]) +
                             ", middle " + std::to_string(middle) + ")";
    EXPECT_GE(underscore_bottom, 0.85) << at << ": the underscore is not at the bottom" << rows;
    EXPECT_LT(last[0], middle) << at << ": the underscore runs into the lower half" << rows;
    EXPECT_NEAR(dash, 0.5, 0.1) << at << ": the dash is not midway" << rows;
    EXPECT_GE(underscore - dash, 0.3) << at << ": the underscore stands where a dash would" << rows;
  }
}

TEST_F(KeysTest, CapsAndShiftShowTheirStateUntilItEnds) {
  HWND caps = control("Command14");
  HWND shift = control("Command27");
  const Image caps_off = render(caps);
  const Image shift_off = render(shift);

  main_.click_button("Command14");
  ASSERT_EQ(window_->form().state().CAPS, 1);
  EXPECT_NE(render(caps), caps_off) << "CAPS does not look on";
  main_.click_button("Command1");  // a letter leaves CAPS on
  EXPECT_NE(render(caps), caps_off);
  main_.click_button("Command14");
  EXPECT_EQ(render(caps), caps_off) << "CAPS still looks on";

  main_.click_button("Command27");
  ASSERT_EQ(window_->form().state().SHFT, 1);
  EXPECT_NE(render(shift), shift_off) << "SHIFT does not look pending";
  main_.click_button("Command38");  // SPACE BAR keeps the shift
  EXPECT_NE(render(shift), shift_off);
  main_.click_button("Command39");  // a character consumes it
  EXPECT_EQ(window_->form().state().SHFT, 0);
  EXPECT_EQ(render(shift), shift_off) << "SHIFT still looks pending";
  // Escape presses the 9 key, which consumes a shift just the same.
  main_.click_button("Command27");
  keyrelay::testing::press_key(VK_ESCAPE);
  main_.pump(100);
  EXPECT_EQ(text1(), L"Q !(");
  EXPECT_EQ(render(shift), shift_off);
}

TEST_F(KeysTest, RestingThePointerOnKeysComposesWithoutAClick) {
  window_->set_hover_ms(500);
  auto rest_on = [&](std::string_view name, const std::function<bool()>& until) {
    move_pointer_to(centre_of(control(name)));
    return pump_until(until, 5000);
  };
  const auto& state = window_->form().state();
  ASSERT_TRUE(rest_on("Command27", [&] { return state.SHFT == 1; }));
  ASSERT_TRUE(rest_on("Command20", [&] { return text1() == L"H"; }));
  ASSERT_TRUE(rest_on("Command27", [&] { return state.SHFT == 1; }));
  ASSERT_TRUE(rest_on("Command8", [&] { return text1() == L"HI"; }));
  move_pointer_to(away());
  main_.pump(700);
  EXPECT_EQ(text1(), L"HI");  // each rest pressed once
  EXPECT_EQ(GetFocus(), control("Text1"));
}

TEST_F(KeysTest, MovingAcrossARowWithoutRestingTypesNothing) {
  window_->set_hover_ms(500);
  for (int command = 1; command <= 10; ++command) {
    move_pointer_to(centre_of(control("Command" + std::to_string(command))));
    main_.pump(40);
  }
  move_pointer_to(away());
  main_.pump(700);
  EXPECT_EQ(text1(), L"");
}

TEST_F(KeysTest, ARestingKeyShowsItsTimeRunningAndAClickDuringTheRestCountsOnce) {
  window_->set_hover_ms(2000);
  HWND key = control("Command15");  // A
  move_pointer_to(centre_of(key));
  main_.pump(900);
  // The bar along the bottom edge, in the highlight colour, read from the screen.
  RECT rect{};
  GetWindowRect(key, &rect);
  HDC screen = GetDC(nullptr);
  const COLORREF bar = GetPixel(screen, rect.left + 4, rect.bottom - 4);
  const COLORREF end = GetPixel(screen, rect.right - 4, rect.bottom - 4);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(bar, GetSysColor(COLOR_HIGHLIGHT)) << "no bar at the start of the bottom edge";
  EXPECT_NE(end, GetSysColor(COLOR_HIGHLIGHT)) << "the bar is full before its time";
  EXPECT_EQ(text1(), L"");

  keyrelay::testing::click(key);
  main_.pump(700);
  EXPECT_EQ(text1(), L"a");  // the click, and no press by the rest it interrupted
}

// A double click on a key the pointer rests on is two presses, and the rest it interrupted
// presses nothing more: on a key the window draws, whose second click is a double click.
TEST_F(KeysTest, ADoubleClickDuringARestTypesTwiceAndTheRestNothingMore) {
  window_->set_hover_ms(500);
  const POINT centre = centre_of(control("Command39"));  // "1"
  move_pointer_to(centre);
  main_.pump(100);
  keyrelay::testing::click_at(centre);
  Sleep(120);
  keyrelay::testing::click_at(centre);
  main_.pump(1500);
  EXPECT_EQ(text1(), L"11");
}

// Where the layout's fonts are missing, every caption and label is still whole, in whatever the
// system falls back to: for a face that does not exist, and for a wide font standing in for a
// wide fallback (Courier, which the test prefix has).
class FallbackFontTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(FallbackFontTest, EveryCaptionAndLabelIsWhole) {
  const auto windows = window_access::win32::make_window_system();
  const auto keys = delivery::win32::make_key_sink();
  const auto clipboard = delivery::win32::make_clipboard();
  const Form1Services services{*windows, *keys, *clipboard, false, keyrelay::app::window_rooms()};
  const auto window = Form1Window::create(GetModuleHandleW(nullptr), services, nullptr,
                                          FontFaces{GetParam(), GetParam()});
  ASSERT_NE(window, nullptr);
  window->quit_on_close = false;
  ShowWindow(window->hwnd(), SW_SHOWNOACTIVATE);
  for (int percent : {100, 200}) {
    window->set_size_percent(percent);
    keyrelay::testing::pump_messages(30);
    for (const layout::ControlSpec& entry : layout::controls()) {
      const std::string at = std::string(entry.name) + " at " + std::to_string(percent) + " %";
      HWND control = window->control(entry.name);
      if (entry.kind == layout::ControlKind::Button && draws_own_face(entry) &&
          keyboard::find_key(entry.command)->kind == keyboard::KeyKind::Pair) {
        const PairInk ink = ink_of_pair(control);
        EXPECT_GT(ink.upper, 0) << at << ": no upper character";
        EXPECT_GT(ink.lower, 0) << at << ": no lower character";
        EXPECT_EQ(ink.on_edge, 0) << at << ": a character touches the border";
        continue;
      }
      if (entry.kind != layout::ControlKind::Button && entry.kind != layout::ControlKind::Label) continue;
      const SIZE extent = caption_extent(control);
      RECT client{};
      GetClientRect(control, &client);
      // A button's caption inside its two-pixel border, a label's inside the label.
      const int border = entry.kind == layout::ControlKind::Button ? 4 : 0;
      EXPECT_LE(extent.cx, client.right - border) << at;
      EXPECT_LE(extent.cy, client.bottom - border) << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, FallbackFontTest,
                         ::testing::Values(L"keyrelay has no such font", L"Courier"),
                         [](const auto& face) {
                           return std::string(face.index == 0 ? "Missing" : "Wide");
                         });

}  // namespace
}  // namespace keyrelay::main_window::win32
