// keyrelay.exe: compose text on the on-screen keyboard and type it into a chosen window.

#include <windows.h>

#include <commctrl.h>

#include "command_line/run.h"
#include "command_line/win32/console_output.h"
#include "delivery/win32/clipboard_win32.h"
#include "delivery/win32/key_sink_win32.h"
#include "app/window_menu.h"
#include "app/window_rooms.h"
#include "main_window/win32/form1_window.h"
#include "press_targets/likely_keys.h"
#include "press_targets/press_targets.h"
#include "prediction/builtin_dictionary.h"
#include "platform/win32/error.h"
#include "prediction/win32/word_file_win32.h"
#include "saved_texts/win32/protector_win32.h"
#include "saved_texts/win32/saved_file_win32.h"
#include "pressing/win32/pressing_win32.h"
#include "settings/win32/registry_store.h"
#include "window_access/win32/window_system_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  namespace kr = keyrelay;
  auto windows = kr::window_access::win32::make_window_system();
  auto keys = kr::delivery::win32::make_key_sink();
  auto clipboard = kr::delivery::win32::make_clipboard();

  // Started with arguments, keyrelay carries out its command line and shows no window.
  if (const auto arguments = kr::command_line::win32::own_arguments(); !arguments.empty()) {
    auto output = kr::command_line::win32::make_output();
    kr::saved_texts::win32::SavedFile saved(kr::saved_texts::win32::SavedFile::default_path());
    kr::saved_texts::win32::DataProtector protector;
    return kr::command_line::run(kr::command_line::parse(arguments),
                                 {*windows, *keys, *clipboard, *output, saved, protector});
  }

  // Before the window, which may still be reading from it as it goes.
  kr::prediction::win32::WordFile words(kr::prediction::win32::WordFile::default_path());
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  kr::platform::win32::Win32Error failure(L"Creating the main window", 0);
  kr::settings::win32::RegistryStore settings;
  // With the row of word suggestions stored on, the window is made with room for it.
  const bool word_suggestions =
      kr::settings::read_settings(settings)[kr::settings::OptionKey::WordSuggestions] != 0;
  auto window = kr::main_window::win32::Form1Window::create(
      instance, {*windows, *keys, *clipboard, word_suggestions, kr::app::window_rooms()}, &failure);
  if (!window) {
    const std::wstring problem = L"The main window could not be created. " + failure.message() + L".";
    MessageBoxW(nullptr, problem.c_str(), L"keyrelay", MB_OK | MB_ICONERROR);
    return 1;
  }
  kr::pressing::win32::PressingWin32 pressing(window->hwnd(), kr::main_window::press_targets());
  window->press_modes = &pressing;
  kr::main_window::LikelyButtons likely([&form = window->form()] {
    return kr::main_window::LikelyButtons::Composing{form.composed(), form.state(),
                                                     form.word_suggestions()};
  }, [] {
    return kr::prediction::Dictionary::from_table(kr::prediction::builtin_dictionary_table());
  });
  pressing.scan().set_likely([&likely] { return likely.now(); });
  window->word_store = &words;
  // Before the window shows, so it opens at its stored size and place in the Z order.
  kr::app::WindowMenu menu(*window, settings);
  window->show(show_command);
  return kr::main_window::win32::run_message_loop(*window);
}
