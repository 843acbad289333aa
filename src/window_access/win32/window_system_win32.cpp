#include "window_access/win32/window_system_win32.h"

namespace keyrelay::win32 {
namespace {

// Placeholder until the user32 adapter lands: answers as for a desktop with no windows.
class User32WindowSystem : public WindowSystem {
 public:
  WindowHandle desktop_window() override { return from_hwnd(GetDesktopWindow()); }
  WindowHandle get_window(WindowHandle, Relation) override { return 0; }
  int window_text(WindowHandle, char16_t* buffer, int capacity) override {
    if (capacity > 0) buffer[0] = 0;
    return 0;
  }
  int class_name(WindowHandle, char16_t* buffer, int capacity) override {
    if (capacity > 0) buffer[0] = 0;
    return 0;
  }
  std::int32_t set_window_text(WindowHandle, TextView) override { return 0; }
  bool window_rect(WindowHandle, Rect&) override { return false; }
  WindowHandle window_from_point(std::int32_t, std::int32_t) override { return 0; }
  std::int32_t menu(WindowHandle) override { return 0; }
  std::int32_t set_menu(WindowHandle, std::int32_t) override { return 0; }
  std::int32_t draw_menu_bar(WindowHandle) override { return 0; }
  WindowHandle set_parent(WindowHandle, WindowHandle) override { return 0; }
  std::int32_t flash_window(WindowHandle, bool) override { return 0; }
  std::int32_t bring_to_top(WindowHandle) override { return 0; }
  std::int32_t move_window(WindowHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t) override {
    return 0;
  }
  std::int32_t minimize(WindowHandle) override { return 0; }
  std::int32_t destroy_window(WindowHandle) override { return 0; }
  std::int32_t request_close(WindowHandle) override { return 0; }
  bool is_window(WindowHandle) override { return false; }
  bool is_visible(WindowHandle) override { return false; }
  bool is_minimized(WindowHandle) override { return false; }
  WindowHandle root_of(WindowHandle) override { return 0; }
  WindowHandle foreground_window() override { return 0; }
  bool set_foreground(WindowHandle) override { return false; }
  std::uint32_t process_of(WindowHandle) override { return 0; }
  std::uint32_t own_process() override { return GetCurrentProcessId(); }
};

}  // namespace

std::unique_ptr<WindowSystem> make_window_system() { return std::make_unique<User32WindowSystem>(); }

}  // namespace keyrelay::win32
