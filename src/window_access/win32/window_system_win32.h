#pragma once
// The window manager seam over user32, and the one place where the program's signed 32-bit
// handles meet the platform's HWND.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "window_access/window_system.h"

namespace keyrelay::win32 {

// Handles are 32-bit values on 64-bit Windows too; a 64-bit HWND is the sign-extended value.
inline HWND to_hwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
}
inline WindowHandle from_hwnd(HWND hwnd) {
  return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd));
}

std::unique_ptr<WindowSystem> make_window_system();

}  // namespace keyrelay::win32
