#pragma once
// What a window had when it was picked in the list: a handle freed by a closed window can come
// back naming another program's window, which must not get the keys meant for the first. The
// title and program are what the user knew the window by, for naming it in a message after
// it has gone.

#include <cstdint>

#include "core/types.h"

namespace keyrelay::window_access {

class WindowSystem;

struct WindowIdentity {
  WindowHandle handle = 0;
  std::uint32_t process = 0;
  Text class_name;
  Text title;                   // as the list shows it: spaces trimmed from both ends
  Text program;  // the program's file name; empty when it cannot be read

  friend bool operator==(const WindowIdentity&, const WindowIdentity&) = default;
};

// The identity of the window `handle` names now.
WindowIdentity identify(WindowHandle handle, WindowSystem& windows);

}  // namespace keyrelay::window_access
