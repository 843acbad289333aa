/*
 * Raises a window, then its top-level window if the first call did not bring it to the front.
 */
#include "window_access/raise.h"

#include "window_access/window.h"

namespace keyrelay::window_access {

bool in_front(WindowHandle handle, WindowSystem& windows) {
  const WindowHandle foreground = windows.foreground_window();
  // Without this, a root_of that answers 0 would match the missing foreground window.
  if (foreground == 0) return false;
  return foreground == handle || foreground == windows.root_of(handle);
}

void raise(Window& target, WindowSystem& windows) {
  const WindowHandle handle = target.hwnd;
  target.BringToTop();
  const WindowHandle root = windows.root_of(handle);
  if (root != 0 && root != handle && !in_front(handle, windows)) windows.bring_to_top(root);
}

}  // namespace keyrelay::window_access
