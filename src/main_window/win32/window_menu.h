#pragma once
// keyrelay's options in the main window's window menu (the system menu: the icon at the left of
// the title bar, or Alt+Space). Puts the items of main_window/options_menu into it, keeps their
// check marks, and carries out what each option's value means.

#include <windows.h>

#include <memory>

#include "main_window/options_menu.h"
#include "main_window/win32/clipboard_hotkey.h"
#include "main_window/win32/notation_window.h"
#include "settings/settings.h"

namespace keyrelay::main_window::win32 {

class Form1Window;

class WindowMenu : public OptionEffects {
 public:
  // Adds the items to the window's menu, puts the stored settings into effect (call it before
  // the window is shown) and takes the menu's commands until it goes away. Keep `store` alive
  // as long as this.
  WindowMenu(Form1Window& window, settings::SettingsStore& store);
  ~WindowMenu() override;

  // The user's choice of item `command`; false when the command is the system's own.
  bool choose(int command) { return options_.choose(command); }
  const settings::Settings& current() const { return options_.current(); }
  const OptionsMenu& options() const { return options_; }
  HWND notation_window() const { return notation_.hwnd(); }

  Text apply(settings::OptionKey key, const settings::Settings& now) override;
  void show_checks(const settings::Settings& current) override;
  void show_problem(TextView message) override;

 private:
  Text show_notation(const settings::Settings& now);

  Form1Window& window_;
  ClipboardHotkey hotkey_;  // before options_, which puts the stored settings into effect
  OptionsMenu options_;
  NotationWindow notation_;
};

}  // namespace keyrelay::main_window::win32
