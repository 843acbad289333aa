#include "main_window/options_menu.h"

#include <array>

namespace keyrelay::main_window {
namespace {

using settings::Settings;
using settings::Typing;

constexpr int id(int n) { return 0x1000 + 16 * n; }
constexpr MenuItem kSeparator{};

constexpr std::array kItems{
    MenuItem{id(0), "Typing: Automatic", Option::TypingMode, static_cast<int>(Typing::Automatic)},
    MenuItem{id(1), "Typing: Characters only", Option::TypingMode,
             static_cast<int>(Typing::CharactersOnly)},
    MenuItem{id(2), "Typing: Keys only", Option::TypingMode, static_cast<int>(Typing::KeysOnly)},
    kSeparator,
    MenuItem{id(3), "Key delay: none", Option::KeyDelay, 0},
    MenuItem{id(4), "Key delay: 10 ms", Option::KeyDelay, 10},
    MenuItem{id(5), "Key delay: 30 ms", Option::KeyDelay, 30},
    MenuItem{id(6), "Key delay: 100 ms", Option::KeyDelay, 100},
    kSeparator,
    MenuItem{id(7), "Size 100 %", Option::Size, 100},
    MenuItem{id(8), "125 %", Option::Size, 125},
    MenuItem{id(9), "150 %", Option::Size, 150},
    MenuItem{id(10), "200 %", Option::Size, 200},
    kSeparator,
    MenuItem{id(11), "Hover to press: off", Option::Hover, 0},
    MenuItem{id(12), "0.5 s", Option::Hover, 500},
    MenuItem{id(13), "1 s", Option::Hover, 1000},
    MenuItem{id(14), "1.5 s", Option::Hover, 1500},
    MenuItem{id(15), "2 s", Option::Hover, 2000},
    kSeparator,
    MenuItem{id(16), "Always on top", Option::AlwaysOnTop, 0},
    MenuItem{id(17), "Type + ^ % ~ ( ) { } [ ] as themselves", Option::LiteralReserved, 0},
    MenuItem{id(18), "Keystroke notation\xE2\x80\xA6", Option::NotationWindow, 0},
};

}  // namespace

std::span<const MenuItem> menu_items() { return kItems; }

const MenuItem* find_item(int item_id) {
  if (item_id == 0) return nullptr;
  for (const MenuItem& item : kItems) {
    if (item.id == item_id) return &item;
  }
  return nullptr;
}

delivery::SendOptions send_options_of(const Settings& current) {
  delivery::SendOptions options;
  switch (current.typing_mode) {
    case Typing::Automatic: options.mode = delivery::TypingMode::Automatic; break;
    case Typing::CharactersOnly: options.mode = delivery::TypingMode::CharactersOnly; break;
    case Typing::KeysOnly: options.mode = delivery::TypingMode::KeysOnly; break;
  }
  options.key_delay_ms = current.key_delay_ms;
  return options;
}

bool is_checked(const MenuItem& item, const Settings& current) {
  switch (item.option) {
    case Option::TypingMode: return static_cast<int>(current.typing_mode) == item.value;
    case Option::KeyDelay: return current.key_delay_ms == item.value;
    case Option::Size: return current.size_percent == item.value;
    case Option::Hover: return current.hover_ms == item.value;
    case Option::AlwaysOnTop: return current.always_on_top;
    case Option::LiteralReserved: return current.literal_reserved;
    case Option::NotationWindow: return false;
  }
  return false;
}

Settings chosen(const MenuItem& item, Settings current) {
  switch (item.option) {
    case Option::TypingMode: current.typing_mode = static_cast<Typing>(item.value); break;
    case Option::KeyDelay: current.key_delay_ms = item.value; break;
    case Option::Size: current.size_percent = item.value; break;
    case Option::Hover: current.hover_ms = item.value; break;
    case Option::AlwaysOnTop: current.always_on_top = !current.always_on_top; break;
    case Option::LiteralReserved: current.literal_reserved = !current.literal_reserved; break;
    case Option::NotationWindow: break;
  }
  return current;
}

void OptionsMenu::start() {
  const Settings stored = settings::read_settings(store_);
  take_effect(Settings{}, stored);
  current_ = stored;
  effects_.show_checks(current_);
}

bool OptionsMenu::choose(int item_id) {
  const MenuItem* item = find_item(item_id);
  if (item == nullptr) return false;
  if (item->option == Option::NotationWindow) {
    effects_.show_notation();
    return true;
  }
  const Settings after = chosen(*item, current_);
  if (after == current_) return true;
  const Settings before = current_;
  current_ = after;
  // In effect for this run even when it cannot be stored: the user asked for it.
  take_effect(before, after);
  effects_.show_checks(current_);
  const Text problem = settings::write_changes(before, after, store_);
  if (!problem.empty()) {
    effects_.show_problem(
        to_text("The setting is in use now, but keyrelay could not store it for its next run: ") +
        problem);
  }
  return true;
}

void OptionsMenu::take_effect(const Settings& before, const Settings& after) {
  if (after.typing_mode != before.typing_mode || after.key_delay_ms != before.key_delay_ms) {
    effects_.apply_send_options(send_options_of(after));
  }
  if (after.size_percent != before.size_percent) effects_.apply_size_percent(after.size_percent);
  if (after.hover_ms != before.hover_ms) effects_.apply_hover_ms(after.hover_ms);
  if (after.always_on_top != before.always_on_top) effects_.apply_always_on_top(after.always_on_top);
  if (after.literal_reserved != before.literal_reserved) {
    effects_.apply_literal_reserved(after.literal_reserved);
  }
}

}  // namespace keyrelay::main_window
