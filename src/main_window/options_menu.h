#pragma once
// The options of keyrelay's window menu: the items as data, which of them is checked for given
// settings, and what choosing one does. The Win32 side (win32/window_menu) only puts the items
// into the system menu and routes the user's choice here.

#include <span>
#include <string_view>

#include "core/types.h"
#include "delivery/send_options.h"
#include "settings/settings.h"

namespace keyrelay::main_window {

enum class Option {
  TypingMode, KeyDelay, Size, Hover,  // radio groups: `value` is the group's choice
  AlwaysOnTop, LiteralReserved,       // on/off, flipped by a choice
  NotationWindow,                     // opens a window, sets nothing
};

struct MenuItem {
  int id = 0;                  // 0 for a separator
  std::string_view label;      // UTF-8
  Option option = Option::NotationWindow;
  int value = 0;
  bool separator() const { return id == 0; }
  // One choice of a group, shown checked with a dot rather than a tick.
  bool in_group() const {
    return option == Option::TypingMode || option == Option::KeyDelay || option == Option::Size ||
           option == Option::Hover;
  }
};

// In menu order, separators included; ids are multiples of 16 below 0xF000, as the system menu
// keeps the low four bits of a command for itself.
std::span<const MenuItem> menu_items();
const MenuItem* find_item(int id);

// The send's options for the settings' typing mode and key delay.
delivery::SendOptions send_options_of(const settings::Settings& current);

bool is_checked(const MenuItem& item, const settings::Settings& current);
// The settings after the user chooses `item`.
settings::Settings chosen(const MenuItem& item, settings::Settings current);

// What the window does when a setting takes effect.
class OptionEffects {
 public:
  virtual ~OptionEffects() = default;
  OptionEffects() = default;
  OptionEffects(const OptionEffects&) = delete;
  OptionEffects& operator=(const OptionEffects&) = delete;

  virtual void apply_send_options(const delivery::SendOptions& options) = 0;
  virtual void apply_size_percent(int percent) = 0;
  virtual void apply_hover_ms(int milliseconds) = 0;
  virtual void apply_always_on_top(bool on) = 0;
  virtual void apply_literal_reserved(bool on) = 0;
  virtual void show_notation() = 0;
  // The check marks should now show `current`.
  virtual void show_checks(const settings::Settings& current) = 0;
  virtual void show_problem(TextView message) = 0;
};

class OptionsMenu {
 public:
  OptionsMenu(settings::SettingsStore& store, OptionEffects& effects)
      : store_(store), effects_(effects) {}
  OptionsMenu(const OptionsMenu&) = delete;
  OptionsMenu& operator=(const OptionsMenu&) = delete;

  // Reads the stored settings and puts into effect those that are not the defaults, so that at
  // the defaults the window starts exactly as it always has. Writes nothing.
  void start();
  // The user chose menu item `id`; false when it is not one of these items. A choice that
  // changes a setting stores that setting at once; one that changes nothing writes nothing.
  bool choose(int id);

  const settings::Settings& current() const { return current_; }

 private:
  void take_effect(const settings::Settings& before, const settings::Settings& after);

  settings::SettingsStore& store_;
  OptionEffects& effects_;
  settings::Settings current_;
};

}  // namespace keyrelay::main_window
