#pragma once
// Names one window of the window manager by its handle; owns nothing.

#include "core/types.h"
#include "window_access/window_system.h"

namespace keyrelay {

class Window {
 public:
  explicit Window(WindowSystem& system) : system_(system) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowHandle hwnd = 0;

 private:
  WindowSystem& system_;
};

}  // namespace keyrelay
