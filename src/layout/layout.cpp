#include "layout/layout.h"

#include <array>

#include "keyboard/key_rows.h"

namespace keyrelay::main_window::layout {
namespace {

using K = ControlKind;

constexpr int kKey = 495;      // a key button is square unless stated
constexpr int kKeyPitch = 720;  // left edges of neighbouring keys

struct ButtonRow {  // a row of square keys, evenly spaced
  int top;
  int first_command;
  int last_command;
  int first_left;
};
constexpr std::array<ButtonRow, 4> kButtonRows{{
    {1680, 39, 50, 360},
    {2400, 1, 13, 600},
    {3120, 15, 25, 1320},
    {3840, 28, 37, 1560},
}};

struct WideKey {
  int command;
  int left, top, width, height;
};
constexpr std::array<WideKey, 7> kWideKeys{{
    {26, 9000, 1680, 1095, kKey},
    {14, 360, 3120, 735, kKey},
    {52, 9240, 3120, 855, kKey},
    {27, 480, 3840, 855, kKey},
    {53, 8760, 3840, 1215, kKey},
    {38, 1320, 4560, 3855, 375},
    {51, 5400, 4560, 3615, 375},
}};

constexpr std::string_view kCommandNames[] = {
    "",          "Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",
    "Command7",  "Command8",  "Command9",  "Command10", "Command11", "Command12", "Command13",
    "Command14", "Command15", "Command16", "Command17", "Command18", "Command19", "Command20",
    "Command21", "Command22", "Command23", "Command24", "Command25", "Command26", "Command27",
    "Command28", "Command29", "Command30", "Command31", "Command32", "Command33", "Command34",
    "Command35", "Command36", "Command37", "Command38", "Command39", "Command40", "Command41",
    "Command42", "Command43", "Command44", "Command45", "Command46", "Command47", "Command48",
    "Command49", "Command50", "Command51", "Command52", "Command53",
};

constexpr ControlSpec key_spec(int command) {
  // Every CommandN but COPY TO CLIPBOARD composes; its caption is in its key row.
  ControlSpec entry{kCommandNames[command], K::Button, 0, 0, kKey, kKey, u"COPY TO CLIPBOARD",
                    command, command == 45 ? FontRole::TimesNewRoman825 : FontRole::Default,
                    command, Action::CopyToClipboard};
  for (const keyboard::KeyRow& key : keyboard::kKeyRows) {
    if (key.command == command) {
      entry.caption = key.caption;
      entry.action = Action::ComposeKey;
    }
  }
  for (const ButtonRow& row : kButtonRows) {
    if (command >= row.first_command && command <= row.last_command) {
      entry.left = row.first_left + (command - row.first_command) * kKeyPitch;
      entry.top = row.top;
    }
  }
  for (const WideKey& wide : kWideKeys) {
    if (wide.command == command) {
      entry.left = wide.left;
      entry.top = wide.top;
      entry.width = wide.width;
      entry.height = wide.height;
    }
  }
  return entry;
}

constexpr std::array<ControlSpec, 59> build() {
  std::array<ControlSpec, 59> all{};
  all[0] = {"Text1", K::MultiLineText, 240, 120, 6375, 1335, u"Text1", 0, FontRole::Default, 0,
            Action::None};
  for (int command = 1; command <= 53; ++command) all[command] = key_spec(command);
  all[54] = {"cmdSendKeys", K::Button, 1320, 5040, 7695, 375,
             u"Send to Window with Listed Handle", 54, FontRole::Default, 0, Action::SendKeys};
  all[55] = {"lstWindow", K::List, 6720, 120, 3375, 1035, u"", 55, FontRole::Default, 0,
             Action::None};
  all[56] = {"cmdListWindows", K::Button, 9000, 1200, 1095, 375, u"Refresh List", 56,
             FontRole::Default, 0, Action::ListWindows};
  all[57] = {"txtHwnd", K::SingleLineText, 7320, 1200, 1575, 285, u"", 57, FontRole::Default, 0,
             Action::None};
  all[58] = {"lblHandle", K::Label, 6720, 1200, 855, 255, u"Handle:", 58, FontRole::Default, 0,
             Action::None};
  return all;
}

constexpr std::array<ControlSpec, 59> kControls = build();

// Five buttons across the width the keys take (from the first key's left edge to BACKSPACE's
// right one), a key's gap apart, as tall as the wide keys at the bottom.
constexpr int kRowLeft = 360;
constexpr int kRowRight = 9000 + 1095;
constexpr int kRowGap = kKeyPitch - kKey;
constexpr int kRowButtonWidth = (kRowRight - kRowLeft - (kSuggestionButtons - 1) * kRowGap) /
                                kSuggestionButtons;
constexpr int kRowButtonHeight = 435;
constexpr std::string_view kSuggestionNames[] = {"Suggestion1", "Suggestion2", "Suggestion3",
                                                 "Suggestion4", "Suggestion5"};

constexpr std::array<ControlSpec, kSuggestionButtons> build_row() {
  std::array<ControlSpec, kSuggestionButtons> row{};
  for (int i = 0; i < kSuggestionButtons; ++i) {
    row[static_cast<std::size_t>(i)] = {
        kSuggestionNames[i], K::Button, kRowLeft + i * (kRowButtonWidth + kRowGap),
        kSuggestionRowTop, kRowButtonWidth, kRowButtonHeight, u"", 59 + i, FontRole::Default, 0,
        Action::Suggestion};
  }
  return row;
}

constexpr std::array<ControlSpec, kSuggestionButtons> kSuggestionRow = build_row();

}  // namespace

std::span<const ControlSpec> controls() { return kControls; }

std::span<const ControlSpec> suggestion_controls() { return kSuggestionRow; }

int suggestion_index(const ControlSpec& entry) {
  return entry.action == Action::Suggestion ? entry.tab_index - kSuggestionRow[0].tab_index : -1;
}

const ControlSpec* find(std::string_view name) {
  for (const ControlSpec& entry : kControls) {
    if (entry.name == name) return &entry;
  }
  for (const ControlSpec& entry : kSuggestionRow) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const ControlSpec* find_command(int command) {
  if (command < 1 || command > 53) return nullptr;
  return &kControls[static_cast<std::size_t>(command)];
}

const ControlSpec* find_by_id(int id) {
  for (const ControlSpec& entry : kControls) {
    if (control_id(entry) == id) return &entry;
  }
  for (const ControlSpec& entry : kSuggestionRow) {
    if (control_id(entry) == id) return &entry;
  }
  return nullptr;
}

}  // namespace keyrelay::main_window::layout
