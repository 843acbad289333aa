#include "window_menu/options_menu.h"

#include <algorithm>

namespace keyrelay::main_window {
namespace {

using settings::OptionKind;
using settings::OptionRow;
using settings::Settings;
using settings::Typing;

constexpr int item_id(settings::OptionKey key, std::size_t place) {
  return 0x1000 + 0x100 * static_cast<int>(key) + 0x10 * static_cast<int>(place);
}
static_assert(settings::kMaxOptionItems <= 16, "an option's items would run into the next's ids");

// The item that stands for `row` taking `value`: a toggle's one item, whichever way it goes.
bool stands_for(const MenuItem& item, const OptionRow& row, int value) {
  return item.option == &row && (row.kind == OptionKind::Toggle || item.value == value);
}

}  // namespace

std::vector<MenuItem> menu_items(std::span<const OptionRow> table) {
  std::vector<MenuItem> items;
  const OptionRow* previous = nullptr;
  for (const OptionRow& row : table) {
    if (previous != nullptr && (row.kind == OptionKind::Choice || previous->kind == OptionKind::Choice)) {
      items.emplace_back();
    }
    const auto row_items = row.items();
    for (std::size_t i = 0; i < row_items.size(); ++i) {
      items.push_back(MenuItem{item_id(row.key, i), &row, row_items[i].value, row_items[i].label});
    }
    previous = &row;
  }
  return items;
}

std::span<const MenuItem> menu_items() {
  static const std::vector<MenuItem> items = menu_items(settings::options());
  return items;
}

delivery::SendOptions send_options_of(const Settings& current) {
  delivery::SendOptions options;
  switch (current.typing()) {
    case Typing::Automatic: options.mode = delivery::TypingMode::Automatic; break;
    case Typing::CharactersOnly: options.mode = delivery::TypingMode::CharactersOnly; break;
    case Typing::KeysOnly: options.mode = delivery::TypingMode::KeysOnly; break;
  }
  options.key_delay_ms = current[settings::OptionKey::KeyDelay];
  return options;
}

bool is_checked(const MenuItem& item, const Settings& current) {
  if (item.option == nullptr) return false;
  switch (item.option->kind) {
    case OptionKind::Choice: return current[item.option->key] == item.value;
    case OptionKind::Toggle: return current[item.option->key] == 1;
    case OptionKind::Action: return false;
  }
  return false;
}

OptionsMenu::OptionsMenu(settings::SettingsStore& store, OptionEffects& effects,
                         std::span<const OptionRow> table)
    : store_(store), effects_(effects), table_(table), items_(menu_items(table)), current_(table) {}

const MenuItem* OptionsMenu::find_item(int id) const {
  if (id == 0) return nullptr;
  for (const MenuItem& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

Text OptionsMenu::label_of(const MenuItem& item) const {
  Text label = to_text(item.label);
  for (const Refusal& refusal : refusals_) {
    if (item.option != nullptr && refusal.key == item.option->key &&
        stands_for(item, *item.option, refusal.value)) {
      label += u" (" + refusal.reason + u")";
    }
  }
  return label;
}

void OptionsMenu::start() {
  const Settings stored = settings::read_settings(store_, table_);
  current_ = Settings(table_);
  for (const OptionRow& row : table_) {
    if (stored[row.key] != current_[row.key]) change(row, stored[row.key], false);
  }
  effects_.show_checks(current_);
}

bool OptionsMenu::choose(int id) {
  const MenuItem* item = find_item(id);
  if (item == nullptr) return false;
  const OptionRow& row = *item->option;
  if (row.kind == OptionKind::Action) {
    const Text reason = effects_.apply(row.key, current_);
    if (!reason.empty()) effects_.show_problem(reason);
    return true;
  }
  const int value = row.kind == OptionKind::Toggle ? (current_[row.key] == 1 ? 0 : 1) : item->value;
  if (value == current_[row.key]) return true;
  const Settings before = current_;
  // In effect for this run even when it cannot be stored: the user asked for it.
  if (change(row, value, true) && value != row.off_value()) {
    const OptionRow* other = settings::excluded_by(table_, row);
    if (other != nullptr && current_[other->key] != other->off_value()) {
      change(*other, other->off_value(), true);
    }
  }
  effects_.show_checks(current_);
  const Text problem = settings::write_changes(before, current_, store_, table_);
  if (!problem.empty()) {
    effects_.show_problem(
        to_text("The setting is in use now, but keyrelay could not store it for its next run: ") +
        problem);
  }
  return true;
}

bool OptionsMenu::change(const OptionRow& row, int value, bool chosen) {
  const int previous = current_[row.key];
  current_.set(row.key, value);
  Text reason = effects_.apply(row.key, current_);
  std::erase_if(refusals_, [&](const Refusal& refusal) { return refusal.key == row.key; });
  if (reason.empty()) return true;
  current_.set(row.key, previous);
  if (chosen) {
    for (const MenuItem& item : items_) {
      if (stands_for(item, row, value)) {
        effects_.show_problem(to_text(item.label) + u": " + reason);
      }
    }
  }
  refusals_.push_back(Refusal{row.key, value, std::move(reason)});
  return false;
}

}  // namespace keyrelay::main_window
