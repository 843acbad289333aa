#pragma once
// Binds a window of the program's own to the object that created it.

#include <windows.h>

namespace keyrelay::platform::win32 {

// The object passed as CreateWindowExW's last argument, stored with the window at WM_NCCREATE, so
// that every message after it, including those sent while the window is still being created,
// finds its object; nullptr for the few messages that come before.
template <typename Owner>
Owner* bound_owner(HWND hwnd, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return owner;
  }
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace keyrelay::platform::win32
