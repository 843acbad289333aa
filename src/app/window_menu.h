#pragma once
// keyrelay's options as the program puts them together: the window menu's items
// (window_menu/), and what each option's value does to the window and its rooms, one row an
// option (window_menu.cpp's effects table). Also takes the window's hotkeys for the clipboard
// hotkey, which one of the options turns on.

#include <windows.h>

#include <functional>
#include <span>

#include "clipboard_hotkey/win32/clipboard_hotkey.h"
#include "main_window/win32/form1_window.h"
#include "notation_window/win32/notation_window.h"
#include "settings/settings.h"
#include "window_menu/options_menu.h"

namespace keyrelay::app {

class WindowMenu : public main_window::OptionEffects {
 public:
  // Adds the items to the window's menu, puts the stored settings into effect (call it before
  // the window is shown) and takes the menu's commands and the window's hotkeys until it goes
  // away. Keep `store` alive as long as this.
  WindowMenu(main_window::win32::Form1Window& window, settings::SettingsStore& store);
  ~WindowMenu() override;

  // The user's choice of item `command`; false when the command is the system's own.
  bool choose(int command) { return options_.choose(command); }
  const settings::Settings& current() const { return options_.current(); }
  const main_window::OptionsMenu& options() const { return options_; }
  HWND notation_window() const { return notation_.hwnd(); }

  Text apply(settings::OptionKey key, const settings::Settings& now) override;
  void show_checks(const settings::Settings& current) override;
  void show_problem(TextView message) override;

  // What an option's value does: empty when done, otherwise why not (OptionEffects::apply).
  struct Effect {
    settings::OptionKey key;
    Text (*effect)(WindowMenu& menu, const settings::Settings& now);
  };
  static std::span<const Effect> effects();

  // What the effects work on.
  main_window::win32::Form1Window& window() { return window_; }
  clipboard_hotkey::win32::ClipboardHotkey& hotkey() { return hotkey_; }
  // Opens the notation window beside the main window, at its size.
  Text open_notation(const settings::Settings& now);

 private:

  main_window::win32::Form1Window& window_;
  // Before options_, which puts the stored settings into effect.
  clipboard_hotkey::win32::ClipboardHotkey hotkey_;
  main_window::OptionsMenu options_;
  main_window::win32::NotationWindow notation_;
};

}  // namespace keyrelay::app
