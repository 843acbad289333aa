#include "window_access/window_identity.h"

#include "window_access/window.h"

namespace keyrelay::window_access {

WindowIdentity identify(WindowHandle handle, WindowSystem& windows) {
  Window window(windows);
  window.hwnd = handle;
  return {handle, windows.process_of(handle), window.GetWindowClassName()};
}

}  // namespace keyrelay::window_access
