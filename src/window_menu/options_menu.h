#pragma once
// The options of keyrelay's window menu: the items that the options' rows (settings/options.h)
// make, which of them is checked for given settings, and what choosing one does. The Win32 side
// (win32/window_menu) only puts the items into the system menu, routes the user's choice here
// and carries out what an option's value means.

#include <span>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "delivery/send_options.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace keyrelay::main_window {

struct MenuItem {
  int id = 0;                                 // 0 for a separator
  const settings::OptionRow* option = nullptr;  // nullptr for a separator
  int value = 0;                              // the value it chooses (a toggle's: 1)
  std::string_view label;                     // UTF-8
  bool separator() const { return id == 0; }
  // One choice of a group, shown checked with a dot rather than a tick.
  bool in_group() const { return option != nullptr && option->kind == settings::OptionKind::Choice; }
};

// The items of `table` in its order, with a separator between a radio group and whatever is
// next to it. An item's id is made from its option's key and its place in the row, so adding an
// option changes no other item's id; ids are multiples of 16 below 0xF000, as the system menu
// keeps the low four bits of a command for itself.
std::vector<MenuItem> menu_items(std::span<const settings::OptionRow> table);
// keyrelay's own, made once.
std::span<const MenuItem> menu_items();

// The send's options for the settings' typing mode and key delay.
delivery::SendOptions send_options_of(const settings::Settings& current);

bool is_checked(const MenuItem& item, const settings::Settings& current);

// What the window does with an option's value.
class OptionEffects {
 public:
  virtual ~OptionEffects() = default;
  OptionEffects() = default;
  OptionEffects(const OptionEffects&) = delete;
  OptionEffects& operator=(const OptionEffects&) = delete;

  // Puts option `key`'s value in `now` into effect, or, for an action, carries it out. Empty
  // when done. Otherwise why not, in a few words ("another program has taken the hotkey"): the
  // option then keeps its previous value and nothing is stored; its item shows the reason after
  // its label until it takes effect, and a choice of it also shows "<label>: <reason>". An
  // action's reason is shown as it is.
  virtual Text apply(settings::OptionKey key, const settings::Settings& now) = 0;
  // The check marks, and the labels (OptionsMenu::label_of), should now show the current state.
  virtual void show_checks(const settings::Settings& current) = 0;
  virtual void show_problem(TextView message) = 0;
};

class OptionsMenu {
 public:
  OptionsMenu(settings::SettingsStore& store, OptionEffects& effects,
              std::span<const settings::OptionRow> table = settings::options());
  OptionsMenu(const OptionsMenu&) = delete;
  OptionsMenu& operator=(const OptionsMenu&) = delete;

  // Reads the stored settings and puts into effect those that are not the defaults, so that at
  // the defaults the window starts exactly as it always has. Writes nothing; an option whose
  // effect fails is at its default for this run and stays stored as it was.
  void start();
  // The user chose menu item `id`; false when it is not one of these items. A choice that
  // changes a setting stores that setting at once; one that changes nothing writes nothing.
  // Turning on an option that excludes another turns that one off too.
  bool choose(int id);

  const settings::Settings& current() const { return current_; }
  std::span<const MenuItem> items() const { return items_; }
  const MenuItem* find_item(int id) const;
  // The item's label as the menu shows it: with the reason, in parentheses, when its option
  // could not take that value.
  Text label_of(const MenuItem& item) const;

 private:
  // Sets `key` to `value` and puts it into effect; false, with the value put back and the reason
  // kept for the item, when the effect fails.
  bool change(const settings::OptionRow& row, int value, bool chosen);

  settings::SettingsStore& store_;
  OptionEffects& effects_;
  std::span<const settings::OptionRow> table_;
  std::vector<MenuItem> items_;
  settings::Settings current_;
  struct Refusal {
    settings::OptionKey key;
    int value;
    Text reason;
  };
  std::vector<Refusal> refusals_;
};

}  // namespace keyrelay::main_window
