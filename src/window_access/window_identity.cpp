/*
 * Reads a window's current details into one value that can be compared with a later reading.
 */
#include "window_access/window_identity.h"

#include "window_access/window.h"
#include "window_access/window_list.h"

namespace keyrelay::window_access {

WindowIdentity identify(WindowHandle handle, WindowSystem& windows) {
  Window window(windows);
  window.hwnd = handle;
  // 0 means a stale handle; the program lookup below is then skipped and its name stays empty.
  const std::uint32_t process = windows.process_of(handle);
  return {handle, process, window.GetWindowClassName(), Text(trim_spaces(window.GetText())),
          process != 0 ? windows.program_file(handle, process) : Text()};
}

}  // namespace keyrelay::window_access
