#include "window_access/window_identity.h"

#include "window_access/window.h"
#include "window_access/window_list.h"

namespace keyrelay::window_access {

WindowIdentity identify(WindowHandle handle, WindowSystem& windows) {
  Window window(windows);
  window.hwnd = handle;
  return {handle, windows.process_of(handle), window.GetWindowClassName(),
          Text(trim_spaces(window.GetText())), windows.program_file(handle)};
}

}  // namespace keyrelay::window_access
