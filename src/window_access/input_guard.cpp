#include "window_access/input_guard.h"

#include "window_access/window_system.h"

namespace keyrelay::window_access {

LevelCheck compare_level(WindowHandle window, WindowSystem& windows) {
  return compare_level(window, windows.process_of(window), windows);
}

LevelCheck compare_level(WindowHandle window, std::uint32_t process, WindowSystem& windows) {
  const std::optional<std::uint32_t> ours = windows.own_integrity();
  // A system without integrity levels types into every window.
  if (!ours) return LevelCheck::NotHigher;
  const std::optional<std::uint32_t> theirs = windows.integrity_of(window, process);
  // Reading another program's level needs its process and its token opened for querying. For
  // a program of the same user at our level or below both are granted; they are denied for a
  // program above our level, which is the one Windows keeps our keys from. A program whose
  // level cannot be read is therefore refused as well: letting it through would lose every key
  // without a word.
  if (!theirs) return LevelCheck::Unreadable;
  return *theirs > *ours ? LevelCheck::Higher : LevelCheck::NotHigher;
}

WindowHandle dialog_waited_for(WindowHandle window, WindowSystem& windows) {
  const WindowSystem::Showing showing = windows.showing(window);
  return dialog_waited_for_top(showing.top, showing.top_enabled, windows);
}

WindowHandle dialog_waited_for_top(WindowHandle top, bool top_enabled, WindowSystem& windows) {
  // A dialog disables the top-level window that owns it; a child window is cut off with it.
  if (top_enabled) return 0;
  const WindowHandle popup = windows.enabled_popup(top);
  return popup != top ? popup : 0;
}

}  // namespace keyrelay::window_access
