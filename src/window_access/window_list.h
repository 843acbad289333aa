#pragma once
// The windows the user can pick from: the desktop's titled children, topmost first.

#include <vector>

#include "core/types.h"

namespace keyrelay::window_access {

class Window;
class WindowSystem;

struct WindowEntry {
  WindowHandle handle = 0;
  Text title;  // as the list shows it: spaces trimmed from both ends
};

// Walks the desktop's children with `walker` (its hwnd moves along the walk and is left on the
// last window looked at) and keeps those with a title.
std::vector<WindowEntry> list_windows(Window& walker);

// Which of the titled windows a list holds.
enum class Listing {
  Titled,      // all of them, hidden ones and keyrelay's own included
  ToTypeInto,  // only those a user would type into: shown (and not cloaked), not keyrelay's
               // (of any running keyrelay), and not the input method's ("Default IME")
};

// The same walk, keeping what `listing` asks for; `windows` is the walker's window system.
std::vector<WindowEntry> list_windows(Window& walker, WindowSystem& windows, Listing listing);

// Only the space character is trimmed: a title's tabs or other blanks are part of it.
TextView trim_spaces(TextView title);

}  // namespace keyrelay::window_access
