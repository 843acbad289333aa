// keyrelay.exe: compose text on the on-screen keyboard and type it into a chosen window.

#include <windows.h>

#include <commctrl.h>

#include "delivery/win32/clipboard_win32.h"
#include "delivery/win32/key_sink_win32.h"
#include "main_window/win32/form1_window.h"
#include "main_window/win32/window_menu.h"
#include "main_window/win32/win32_error.h"
#include "settings/win32/registry_store.h"
#include "window_access/win32/window_system_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  auto windows = keyrelay::win32::make_window_system();
  auto keys = keyrelay::win32::make_key_sink();
  auto clipboard = keyrelay::win32::make_clipboard();
  auto window = keyrelay::win32::Form1Window::create(instance, {*windows, *keys, *clipboard});
  if (!window) {
    const std::wstring problem = keyrelay::win32::last_error_message(L"Creating the main window");
    MessageBoxW(nullptr, problem.c_str(), L"keyrelay", MB_OK | MB_ICONERROR);
    return 1;
  }
  keyrelay::win32::RegistryStore settings;
  // Before the window shows, so it opens at its stored size and place in the Z order.
  keyrelay::win32::WindowMenu menu(*window, settings);
  window->show(show_command);
  return keyrelay::win32::run_message_loop(*window);
}
