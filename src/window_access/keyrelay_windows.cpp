#include "window_access/keyrelay_windows.h"

#include "window_access/window.h"
#include "window_access/window_identity.h"
#include "window_access/window_system.h"

namespace keyrelay::window_access {
namespace {

// The class every dialog of the system has, message boxes included.
constexpr TextView kDialogClass = u"#32770";
// A message box of keyrelay's is owned by its window, or by a window of its own that was
// opened from that; further down an owner chain it is no longer keyrelay's.
constexpr int kOwnerSteps = 3;

bool is_keyrelay_class(TextView class_name) {
  return class_name.substr(0, kKeyrelayClassPrefix.size()) == kKeyrelayClassPrefix;
}

Text class_of(WindowHandle handle, WindowSystem& windows) {
  Window window(windows);
  window.hwnd = handle;
  return window.GetWindowClassName();
}

// Whether the top-level window `top`, of class `top_class`, is one keyrelay made: of one of
// its classes, or a dialog one of those owns.
bool made_by_keyrelay(WindowHandle top, TextView top_class, WindowSystem& windows) {
  if (is_keyrelay_class(top_class)) return true;
  if (top_class != kDialogClass) return false;
  WindowHandle owner = top;
  for (int step = 0; step < kOwnerSteps; ++step) {
    owner = windows.owner_of(owner);
    if (owner == 0) return false;
    const Text owner_class = class_of(owner, windows);
    if (is_keyrelay_class(owner_class)) return true;
    if (owner_class != kDialogClass) return false;
  }
  return false;
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

// File names compare as Windows compares them, here for the letters a program's name uses.
bool same_file_name(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_keyrelay_program(TextView program, WindowSystem& windows) {
  if (program.empty()) return false;
  return same_file_name(program, u"keyrelay.exe") ||
         same_file_name(program, windows.own_program_file());
}

}  // namespace

bool is_keyrelay_window(const WindowIdentity& window, WindowHandle top, WindowSystem& windows) {
  if (window.process == 0) return false;
  if (window.process == windows.own_process()) return true;
  // A child of keyrelay's window carries the class of its control (an edit box, a button):
  // what it belongs to shows in its top-level window.
  const bool is_top = top == 0 || top == window.handle;
  const Text top_class = is_top ? window.class_name : class_of(top, windows);
  if (!is_keyrelay_class(window.class_name) &&
      !made_by_keyrelay(is_top ? window.handle : top, top_class, windows)) {
    return false;
  }
  return is_keyrelay_program(window.program, windows);
}

bool is_keyrelay_top_window(WindowHandle window, std::uint32_t process, TextView class_name,
                            WindowSystem& windows) {
  if (process == 0) return false;
  if (process == windows.own_process()) return true;
  if (!made_by_keyrelay(window, class_name, windows)) return false;
  return is_keyrelay_program(windows.program_file(window, process), windows);
}

}  // namespace keyrelay::window_access
