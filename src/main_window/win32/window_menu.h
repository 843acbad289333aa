#pragma once
// keyrelay's options in the main window's window menu (the system menu: the icon at the left of
// the title bar, or Alt+Space). Puts the items of main_window/options_menu into it, keeps their
// check marks, and carries out what a choice puts into effect.

#include <windows.h>

#include <memory>

#include "main_window/options_menu.h"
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
  HWND notation_window() const { return notation_.hwnd(); }

  void apply_send_options(const delivery::SendOptions& options) override;
  void apply_size_percent(int percent) override;
  void apply_hover_ms(int milliseconds) override;
  void apply_always_on_top(bool on) override;
  void apply_literal_reserved(bool on) override;
  void show_notation() override;
  void show_checks(const settings::Settings& current) override;
  void show_problem(TextView message) override;

 private:
  Form1Window& window_;
  OptionsMenu options_;
  NotationWindow notation_;
};

}  // namespace keyrelay::main_window::win32
