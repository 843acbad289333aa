#pragma once
// keyrelay's own windows: its main window, its controls, its message boxes and notices, in this
// process and in every other keyrelay that runs at the same time. Keys typed into one of them
// would press keyrelay's own buttons or land in its own text, so none is a window to send to,
// and the list can leave them out.

#include <cstdint>

#include "core/types.h"

namespace keyrelay::window_access {

class WindowSystem;
struct WindowIdentity;

// The names of the window classes keyrelay registers begin with this.
inline constexpr TextView kKeyrelayClassPrefix = u"keyrelay.";

// Whether the window is keyrelay's: one of this process, or one of another keyrelay, which is
// told by its class and its program. Its top-level window has one of keyrelay's classes, or is
// a dialog (a message box) owned by such a window, and its program's file name is keyrelay's
// own (or keyrelay.exe, for a copy of this program started under its own name). `window` was
// just read; `top` is its top-level window (the window itself for a top-level one).
bool is_keyrelay_window(const WindowIdentity& window, WindowHandle top, WindowSystem& windows);

// The same for a top-level window of the list, whose process and class were just read; its
// program is read only when its class is keyrelay's.
bool is_keyrelay_top_window(WindowHandle window, std::uint32_t process, TextView class_name,
                            WindowSystem& windows);

}  // namespace keyrelay::window_access
