#include "window_access/input_guard.h"

#include "window_access/window_system.h"

namespace keyrelay::window_access {

namespace {

template <typename ReadTheirs>
LevelCheck compare_with(WindowSystem& windows, ReadTheirs read_theirs) {
  const std::optional<std::uint32_t> ours = windows.own_integrity();
  // A system without integrity levels types into every window.
  if (!ours) return LevelCheck::NotHigher;
  const std::optional<std::uint32_t> theirs = read_theirs();
  // Reading another program's level needs its process and its token opened for querying. For
  // a program of the same user at our level or below both are granted; they are denied for a
  // program above our level, which is the one Windows keeps our keys from. A program whose
  // level cannot be read is therefore refused as well: letting it through would lose every key
  // without a word.
  if (!theirs) return LevelCheck::Unreadable;
  return *theirs > *ours ? LevelCheck::Higher : LevelCheck::NotHigher;
}

}  // namespace

LevelCheck compare_level(WindowHandle window, WindowSystem& windows) {
  return compare_with(windows, [&] { return windows.integrity_of(window); });
}

LevelCheck compare_level(WindowHandle window, std::uint32_t process, WindowSystem& windows) {
  return compare_with(windows, [&] { return windows.integrity_of(window, process); });
}

WindowHandle dialog_waited_for(WindowHandle window, WindowSystem& windows) {
  // A dialog disables the top-level window that owns it; a child window is cut off with it.
  const WindowHandle root = windows.root_of(window);
  const WindowHandle top = root != 0 ? root : window;
  return dialog_waited_for_top(top, windows.is_enabled(top), windows);
}

WindowHandle dialog_waited_for_top(WindowHandle top, bool top_enabled, WindowSystem& windows) {
  if (top_enabled) return 0;
  const WindowHandle popup = windows.enabled_popup(top);
  return popup != top ? popup : 0;
}

}  // namespace keyrelay::window_access
