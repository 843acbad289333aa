#pragma once
// Names one window of the window manager by its handle; owns nothing. Each operation is one
// call into the window system and acts on the window `hwnd` names at that moment; nothing is
// checked or cached, so a stale or zero handle answers with the platform's failure value.
//
// The class, its public hwnd and its 23 operations keep their fixed names and argument names
// (the names users and tests know them by): those names stop at this boundary, and everything
// behind it uses this code base's own naming.

#include <cstdint>

#include "core/types.h"
#include "window_access/window_system.h"

namespace keyrelay::window_access {

class Window {
 public:
  explicit Window(WindowSystem& system) : system_(system) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowHandle hwnd = 0;

  // Menu bar: redraw it, replace it (the call's result), read it (0 if none).
  std::int32_t DrawWindowMenuBar();
  std::int32_t SetWindowMenu(std::int32_t hMenu);
  std::int32_t GetWindowMenu();

  // Title and class: at most 254 characters arrive (a 255-unit buffer with its terminator).
  std::int32_t SetText(TextView sNewText);
  Text GetText();
  Text GetWindowClassName();

  // The window rectangle in screen coordinates; 0 when the call fails. GetWidth and GetHeight
  // are the right and bottom edges, not extents.
  std::int32_t GetTop();
  std::int32_t GetLeft();
  std::int32_t GetWidth();
  std::int32_t GetHeight();

  // The window at a screen point; ignores hwnd.
  WindowHandle GetFromXY(std::int32_t X, std::int32_t Y);

  // Asks the window to close; it may refuse. Returns the window's answer.
  std::int32_t Terminate();
  // Minimises; the window stays open.
  std::int32_t Minimize();
  std::int32_t Destroy();
  // Returns the previous parent, 0 on failure.
  WindowHandle SetWindowParent(WindowHandle hwndNewParent);
  std::int32_t Flash();
  // Raises the window and activates it (for a child, its top-level window).
  std::int32_t BringToTop();
  void Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
            std::int16_t bRepaint);

  // The tree, on the arguments alone: topmost child (0 if none), next sibling below (0 after
  // the last), and the desktop window at the root.
  WindowHandle GetChildWindow(WindowHandle hwndParent);
  WindowHandle NextWindow(WindowHandle hwndSibling);
  WindowHandle DesktopWindow();

 private:
  Rect rect();

  WindowSystem& system_;
};

}  // namespace keyrelay::window_access
