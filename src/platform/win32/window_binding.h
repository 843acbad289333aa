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

// Registers the class `name` of a window of the program's own, with the arrow cursor, unless
// the program has it already: a window made again after its first one closed, or a second of
// its kind. False, with the system's reason in GetLastError, when it cannot be registered.
inline bool register_own_class(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (GetClassInfoExW(instance, name, &window_class)) return true;
  window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = background;
  window_class.lpszClassName = name;
  return RegisterClassExW(&window_class) != 0;
}

}  // namespace keyrelay::platform::win32
