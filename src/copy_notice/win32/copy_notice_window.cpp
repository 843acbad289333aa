#include "copy_notice/win32/copy_notice_window.h"

#include <algorithm>

#include "platform/win32/wide_text.h"
#include "platform/win32/window_binding.h"

namespace keyrelay::main_window::win32 {
namespace {

constexpr UINT_PTR kHideTimer = 1;

// Padding inside the border, at the font's size.
SIZE padding(const TEXTMETRICW& metrics) {
  return {std::max(3L, metrics.tmAveCharWidth / 2 + 1), std::max(2L, metrics.tmHeight / 6)};
}

}  // namespace

bool CopyNoticeWindow::create() {
  if (window_) return true;
  if (!platform::win32::register_own_class(kClassName, &CopyNoticeWindow::window_proc)) return false;
  // A child of the form, above the controls it lies over: it moves and goes with the form, is
  // never a window of its own in a window list, and takes no focus, since nothing gives it one.
  // (A top-level popup would do on Windows; under Wine without a window manager the first
  // showing of one stays under the form on the display.)
  window_.reset(CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, owner_,
                                nullptr, GetModuleHandleW(nullptr), this));
  return static_cast<bool>(window_);
}

void CopyNoticeWindow::show(TextView text, HWND anchor, HFONT font) {
  hide();
  if (!create()) return;
  HWND hwnd = window_.get();
  font_ = font;
  const std::wstring wide = platform::win32::to_wide(text);
  SetWindowTextW(hwnd, wide.c_str());

  SIZE extent{};
  TEXTMETRICW metrics{};
  if (HDC dc = GetDC(hwnd)) {
    HGDIOBJ old = SelectObject(dc, font_);
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  const SIZE pad = padding(metrics);
  const int width = extent.cx + 2 * (pad.cx + 1);
  const int height = extent.cy + 2 * (pad.cy + 1);

  // On the anchor itself, over its middle, where it covers no other control (clicks reach the
  // anchor through it), inside the form's client area.
  RECT at{};
  GetWindowRect(anchor, &at);
  MapWindowPoints(HWND_DESKTOP, owner_, reinterpret_cast<POINT*>(&at), 2);
  RECT client{};
  GetClientRect(owner_, &client);
  int left = (at.left + at.right - width) / 2;
  int top = (at.top + at.bottom - height) / 2;
  left = std::clamp<int>(left, client.left, std::max<int>(client.left, client.right - width));
  top = std::clamp<int>(top, client.top, std::max<int>(client.top, client.bottom - height));
  SetWindowPos(hwnd, HWND_TOP, left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(hwnd);
  SetTimer(hwnd, kHideTimer, kShowMs, nullptr);
}

void CopyNoticeWindow::hide() {
  if (!window_) return;
  HWND hwnd = window_.get();
  KillTimer(hwnd, kHideTimer);
  if (IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_HIDE);
  font_ = nullptr;
}

void CopyNoticeWindow::paint(HWND hwnd) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
  wchar_t text[128]{};
  GetWindowTextW(hwnd, text, 128);
  HGDIOBJ old = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK CopyNoticeWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  auto* self = platform::win32::bound_owner<CopyNoticeWindow>(hwnd, message, lparam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(hwnd, message, wparam, lparam);
}

LRESULT CopyNoticeWindow::handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCHITTEST:
      // Clicks go through to the form's control underneath, which is what the user aimed at.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_TIMER:
      if (wparam == kHideTimer) hide();
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_NCDESTROY:
      hide();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      window_.release();
      return DefWindowProcW(hwnd, message, wparam, lparam);
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace keyrelay::main_window::win32
