#pragma once
// The options of keyrelay's window menu, one row each: the option's key, the name its value is
// stored under, its values with the menu's label for each, its default. The menu's items, their
// check marks, the reading and writing of the stored values and README's list of the options
// all follow from these rows; what a value does is the business of the code that uses it.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace keyrelay::settings {

// What the code that uses an option asks for. A key names one row; keep the numbers of the
// keys as they are, since the menu's command ids are made from them.
enum class OptionKey : int {
  TypingMode = 0,
  KeyDelay = 1,
  Size = 2,
  Hover = 3,
  AlwaysOnTop = 4,
  LiteralReserved = 5,
  NotationWindow = 6,
  Scan = 7,
  WordSuggestions = 8,
  ForgetLearnedWords = 9,
  WaitBeforeTyping = 10,
  ClipboardHotkey = 11,
  ListOnlyToTypeInto = 12,
  ScanOrder = 13,
};

// The typing mode as the user chose it: TypingMode's values. The send has its own
// (delivery::TypingMode), which this layer stands below; the window menu turns one into the other.
enum class Typing { Automatic = 0, CharactersOnly = 1, KeysOnly = 2 };

enum class OptionKind {
  Choice,  // a radio group: one item for each value, the current one checked
  Toggle,  // one item, checked while on; stored as 1 (on) or 0 (off)
  Action,  // one item that does something when chosen, and keeps no value
};

struct OptionItem {
  int value = 0;
  std::string_view label;  // UTF-8, exactly as the menu shows it
};

inline constexpr std::size_t kMaxOptionItems = 8;

struct OptionRow {
  OptionKey key{};
  OptionKind kind = OptionKind::Action;
  std::string_view stored_as;  // the stored value's name; empty for an action
  std::array<OptionItem, kMaxOptionItems> item_slots{};
  std::size_t item_count = 0;
  int default_value = 0;
  // The option this one excludes, and that excludes it: setting either to anything but its off
  // value turns the other off. Named in one of the two rows.
  std::optional<OptionKey> excludes;

  // In menu order. A toggle's one item carries the value 1.
  constexpr std::span<const OptionItem> items() const { return {item_slots.data(), item_count}; }
  // The value that means "not in use": a toggle's 0, a choice's default.
  constexpr int off_value() const { return kind == OptionKind::Toggle ? 0 : default_value; }
  constexpr bool offers(int value) const {
    if (kind == OptionKind::Action) return false;
    if (kind == OptionKind::Toggle) return value == 0 || value == 1;
    for (const OptionItem& item : items()) {
      if (item.value == value) return true;
    }
    return false;
  }
  constexpr OptionRow excluding(OptionKey other) const {
    OptionRow row = *this;
    row.excludes = other;
    return row;
  }
  constexpr OptionRow with_default(int value) const {
    OptionRow row = *this;
    row.default_value = value;
    return row;
  }
};

// A radio group; its default is its first item unless with_default says otherwise.
constexpr OptionRow choice(OptionKey key, std::string_view stored_as,
                           std::initializer_list<OptionItem> items) {
  OptionRow row;
  row.key = key;
  row.kind = OptionKind::Choice;
  row.stored_as = stored_as;
  for (const OptionItem& item : items) row.item_slots[row.item_count++] = item;
  row.default_value = row.item_slots[0].value;
  return row;
}

// An on/off item, off unless with_default(1).
constexpr OptionRow toggle(OptionKey key, std::string_view stored_as, std::string_view label) {
  OptionRow row;
  row.key = key;
  row.kind = OptionKind::Toggle;
  row.stored_as = stored_as;
  row.item_slots[0] = {1, label};
  row.item_count = 1;
  return row;
}

constexpr OptionRow action(OptionKey key, std::string_view label) {
  OptionRow row;
  row.key = key;
  row.item_slots[0] = {0, label};
  row.item_count = 1;
  return row;
}

// keyrelay's options, in menu order.
std::span<const OptionRow> options();

// The row of `key` in `table`; nullptr when it has none.
const OptionRow* find_option(std::span<const OptionRow> table, OptionKey key);

// The other option that `row` excludes or is excluded by; nullptr when there is none.
const OptionRow* excluded_by(std::span<const OptionRow> table, const OptionRow& row);

}  // namespace keyrelay::settings
