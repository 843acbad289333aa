#pragma once
// The window manager seam over user32, and the one place where the program's signed 32-bit
// handles meet the platform's HWND and HMENU.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "window_access/window_system.h"

namespace keyrelay::window_access::win32 {

// Window and menu handles are 32-bit values on 64-bit Windows too (so 32- and 64-bit programs
// can share them); a 64-bit handle is the sign-extended 32-bit value, and the top half that
// from_hwnd drops carries nothing.
inline HWND to_hwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
}
inline WindowHandle from_hwnd(HWND hwnd) {
  return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd));
}
inline HMENU to_hmenu(std::int32_t menu) {
  return reinterpret_cast<HMENU>(static_cast<std::intptr_t>(menu));
}
inline std::int32_t from_hmenu(HMENU menu) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(menu));
}

// How long Terminate waits for a window to answer its close request. A window that shows a
// "save changes?" prompt answers only when the user does; keyrelay gives up waiting (the prompt
// stays) instead of freezing until then.
inline constexpr UINT kCloseRequestTimeoutMs = 2000;

// How long a window may take to answer before it counts as not responding. A program that
// keeps up with its messages answers in milliseconds.
inline constexpr UINT kRespondTimeoutMs = 1000;

std::unique_ptr<WindowSystem> make_window_system();

}  // namespace keyrelay::window_access::win32
