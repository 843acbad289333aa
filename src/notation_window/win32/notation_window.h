#pragma once
// The "Keystroke notation" window: a small window of keyrelay's, owned by the main window, that
// shows the notation's rules in a read-only text box the user can scroll and copy from. Escape
// closes it.

#include <windows.h>

#include <optional>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {

inline constexpr wchar_t kNotationTitle[] = L"Keystroke notation";

class NotationWindow {
 public:
  NotationWindow() = default;
  ~NotationWindow();
  NotationWindow(const NotationWindow&) = delete;
  NotationWindow& operator=(const NotationWindow&) = delete;

  // Opens the window beside `owner`, or brings it to the front if it is open; the failed call
  // when it cannot be made. It shows its text in a copy of `font`, and `dpi` sizes it, so it is
  // as large as the main window.
  std::optional<platform::win32::Win32Error> show(HWND owner, HFONT font, int dpi);
  // The window while it is open, nullptr otherwise.
  HWND hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK text_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  HWND text_ = nullptr;
  platform::win32::OwnedFont font_;
  WNDPROC text_default_ = nullptr;
};

}  // namespace keyrelay::main_window::win32
