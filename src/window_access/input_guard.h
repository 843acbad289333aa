#pragma once
// Windows that are in front and still cannot take keys typed into them: the system drops the
// keys, or hands them to another window, and gives no sign of it. A send asks before it raises
// anything.

#include <cstdint>

#include "core/types.h"

namespace keyrelay::window_access {

class WindowSystem;

// How the level of the program that owns a window compares with keyrelay's. Windows drops
// every key a program types into a window of a program at a higher level (one started "as
// administrator", or a system program).
enum class LevelCheck {
  NotHigher,  // the keys arrive
  Higher,     // the keys are dropped
  Unreadable, // its level cannot be read, as is the case for a program above us: taken as higher
};

LevelCheck compare_level(WindowHandle window, WindowSystem& windows);
// The same for a window whose process the caller has just read.
LevelCheck compare_level(WindowHandle window, std::uint32_t process, WindowSystem& windows);

// The dialog the window waits for, or 0: the enabled pop-up window owned by its top-level
// window while that is disabled. A program disables its window while a dialog of its own is
// open (a "Save changes?" prompt): keys sent to the window are lost, and raising it would put
// it above its own dialog, while keys typed into the dialog could press its buttons.
WindowHandle dialog_waited_for(WindowHandle window, WindowSystem& windows);
// The same for a top-level window already known to be disabled (or enabled: then none).
WindowHandle dialog_waited_for_top(WindowHandle top, bool top_enabled, WindowSystem& windows);

}  // namespace keyrelay::window_access
