#include "settings/options.h"

namespace keyrelay::settings {
namespace {

// The stored names and values are what earlier runs wrote: keep them, or users' settings read
// as the defaults.
constexpr std::array kOptions{
    choice(OptionKey::TypingMode, "TypingMode",
           {{static_cast<int>(Typing::Automatic), "Typing: Automatic"},
            {static_cast<int>(Typing::CharactersOnly), "Typing: Characters only"},
            {static_cast<int>(Typing::KeysOnly), "Typing: Keys only"}}),
    choice(OptionKey::KeyDelay, "KeyDelayMs",
           {{0, "Key delay: none"}, {10, "Key delay: 10 ms"}, {30, "Key delay: 30 ms"},
            {100, "Key delay: 100 ms"}}),
    choice(OptionKey::WaitBeforeTyping, "WaitBeforeTypingS",
           {{0, "Wait before typing: none"}, {1, "1 s"}, {3, "3 s"}, {5, "5 s"}}),
    choice(OptionKey::Size, "SizePercent",
           {{100, "Size 100 %"}, {125, "125 %"}, {150, "150 %"}, {200, "200 %"}}),
    choice(OptionKey::Hover, "HoverMs",
           {{0, "Hover to press: off"}, {500, "0.5 s"}, {1000, "1 s"}, {1500, "1.5 s"},
            {2000, "2 s"}}),
    choice(OptionKey::Scan, "ScanMs",
           {{0, "Scan with one switch: off"}, {500, "0.5 s"}, {1000, "1 s"}, {1500, "1.5 s"},
            {2000, "2 s"}, {3000, "3 s"}})
        .excluding(OptionKey::Hover),
    choice(OptionKey::ScanOrder, "ScanOrder", {{0, "Scan order: rows"}, {1, "likeliest letters first"}}),
    toggle(OptionKey::AlwaysOnTop, "AlwaysOnTop", "Always on top"),
    toggle(OptionKey::ListOnlyToTypeInto, "ListOnlyToTypeInto", "List only windows to type into"),
    toggle(OptionKey::LiteralReserved, "LiteralReserved", "Type + ^ % ~ ( ) { } [ ] as themselves"),
    toggle(OptionKey::WordSuggestions, "WordSuggestions", "Word suggestions"),
    action(OptionKey::ForgetLearnedWords, "Forget learned words"),
    toggle(OptionKey::ClipboardHotkey, "ClipboardHotkey", "Type the clipboard with Ctrl+Shift+Alt+V"),
    action(OptionKey::NotationWindow, "Keystroke notation\xE2\x80\xA6"),
};

constexpr bool keys_are_unique() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    for (std::size_t j = i + 1; j < kOptions.size(); ++j) {
      if (kOptions[i].key == kOptions[j].key) return false;
      // Actions have an empty stored name, so ForgetLearnedWords and NotationWindow do not count
      // as a clash. Two options under one name would overwrite each other's value in the store.
      if (!kOptions[i].stored_as.empty() && kOptions[i].stored_as == kOptions[j].stored_as) {
        return false;
      }
    }
  }
  return true;
}
static_assert(keys_are_unique(), "two options share a key or a stored name");

}  // namespace

std::span<const OptionRow> options() { return kOptions; }

const OptionRow* find_option(std::span<const OptionRow> table, OptionKey key) {
  for (const OptionRow& row : table) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

const OptionRow* excluded_by(std::span<const OptionRow> table, const OptionRow& row) {
  // An exclusion is written in one row only, so it is followed from both ends: Scan names Hover
  // and is answered here, while for Hover the loop below finds Scan.
  if (row.excludes) return find_option(table, *row.excludes);
  for (const OptionRow& other : table) {
    // An empty excludes equals no key, so rows without an exclusion are passed over.
    if (other.excludes == row.key) return &other;
  }
  return nullptr;
}

}  // namespace keyrelay::settings
