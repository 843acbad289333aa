#include "notation_window/win32/notation_window.h"

#include <commctrl.h>

#include "notation_window/notation_help.h"
#include "message_placement/placement.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_binding.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::OwnedWindow;
using platform::win32::Win32Error;

constexpr wchar_t kClassName[] = L"keyrelay.Notation";
// Client size at 96 DPI: the whole text in the message font, without scrolling, and narrow
// enough to stand beside the main window on a 1280-pixel screen.
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 500;

// A copy of the main window's font, at its scale: the main window replaces its own fonts when
// its scale changes.
HFONT copy_font(HFONT source) {
  LOGFONTW font{};
  if (source == nullptr || GetObjectW(source, sizeof(font), &font) == 0) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      return nullptr;
    }
    font = metrics.lfMessageFont;
  }
  return CreateFontIndirectW(&font);
}

}  // namespace

NotationWindow::~NotationWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

std::optional<Win32Error> NotationWindow::show(HWND owner, HFONT font, int dpi) {
  if (hwnd_ != nullptr) {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(text_);
    return std::nullopt;
  }
  if (!platform::win32::register_own_class(kClassName, &NotationWindow::window_proc,
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) {
    return Win32Error::last(L"RegisterClassExW");
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  RECT frame{0, 0, MulDiv(kClientWidth, dpi, 96), MulDiv(kClientHeight, dpi, 96)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  RECT owner_rect{};
  GetWindowRect(owner, &owner_rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
  }
  const RECT& work = monitor.rcWork;
  // The text scrolls when the work area is too small for all of it.
  const ScreenRect place = place_beside(
      {owner_rect.left, owner_rect.top, owner_rect.right, owner_rect.bottom},
      frame.right - frame.left, frame.bottom - frame.top,
      {work.left, work.top, work.right, work.bottom}, MulDiv(8, dpi, 96));
  // Owned until it is complete: a window without its text box goes again, after the error of
  // the call that failed has been read (the DestroyWindow sets one of its own).
  OwnedWindow made(CreateWindowExW(0, kClassName, kNotationTitle, style, place.left, place.top,
                                   place.width(), place.height(), owner, nullptr, instance, this));
  if (!made) return Win32Error::last(L"CreateWindowExW");
  const HWND hwnd = made.get();

  text_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                              ES_AUTOVSCROLL,
                          0, 0, 0, 0, hwnd, nullptr, instance, nullptr);
  if (text_ == nullptr) return Win32Error::last(L"CreateWindowExW");
  font_.reset(copy_font(font));
  if (font_) SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // Tab stops close enough that the reserved characters' explanations read as one column.
  const int tab_stop = 20;  // dialog units
  SendMessageW(text_, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab_stop));
  SetWindowTextW(text_, platform::win32::to_wide(notation_help()).c_str());
  // Escape reaches the text box, which has the focus, before the window: it closes from there.
  SetWindowLongPtrW(text_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  text_default_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(text_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotationWindow::text_proc)));

  RECT client{};
  GetClientRect(hwnd, &client);
  MoveWindow(text_, 0, 0, client.right, client.bottom, FALSE);
  // Shown without activation, then activated: a window created visible may come to the front
  // without taking the keyboard focus.
  ShowWindow(hwnd, SW_SHOWNA);
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  SetFocus(text_);
  SendMessageW(text_, EM_SETSEL, 0, 0);
  made.release();  // from here on the window goes when the user closes it, or with this
  return std::nullopt;
}

LRESULT CALLBACK NotationWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = platform::win32::bound_owner<NotationWindow>(hwnd, message, lparam);
  if (message == WM_NCCREATE && self != nullptr) self->hwnd_ = hwnd;
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT CALLBACK NotationWindow::text_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<NotationWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE && self != nullptr && self->hwnd_ != nullptr) {
    PostMessageW(self->hwnd_, WM_CLOSE, 0, 0);
    return 0;
  }
  const WNDPROC next = self != nullptr ? self->text_default_ : nullptr;
  if (next == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return CallWindowProcW(next, hwnd, message, wparam, lparam);
}

LRESULT NotationWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (text_ != nullptr) MoveWindow(text_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && text_ != nullptr) SetFocus(text_);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) {
        DestroyWindow(hwnd_);
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      text_ = nullptr;
      font_.reset();  // the text box that used it is gone
      return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace keyrelay::main_window::win32
