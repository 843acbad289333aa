#pragma once
// Bringing a window to the front, whether it is a top-level window or a child of one.

#include "core/types.h"

namespace keyrelay::window_access {

class Window;
class WindowSystem;

// Whether the window, or the top-level window it belongs to, is the foreground window.
bool in_front(WindowHandle handle, WindowSystem& windows);

// Raises and activates the window `target` names. For a child window Windows raises and
// activates its top-level window as well; not every window manager does (Wine only reorders
// the child), so the top-level window is raised too when it is not yet in front.
void raise(Window& target, WindowSystem& windows);

}  // namespace keyrelay::window_access
