#include "main_window/layout.h"

#include <array>

namespace keyrelay::layout {
namespace {

using K = ControlKind;

constexpr int kKey = 495;      // a key button is square unless stated
// Leaves a gap of 720 - 495 = 225 twips between neighbours, which the suggestion row reuses.
constexpr int kKeyPitch = 720;  // left edges of neighbouring keys

struct KeyRow {
  int top;
  int first_command;
  int last_command;
  int first_left;
};
constexpr std::array<KeyRow, 4> kKeyRows{{
    {1680, 39, 50, 360},
    {2400, 1, 13, 600},
    {3120, 15, 25, 1320},
    {3840, 28, 37, 1560},
}};

struct WideKey {
  int command;
  int left, top, width, height;
  std::u16string_view caption;
};
constexpr std::array<WideKey, 7> kWideKeys{{
    {26, 9000, 1680, 1095, kKey, u"BACKSPACE"},
    {14, 360, 3120, 735, kKey, u"CAPS"},
    {52, 9240, 3120, 855, kKey, u"ENTER"},
    {27, 480, 3840, 855, kKey, u"SHIFT"},
    {53, 8760, 3840, 1215, kKey, u"CLEAR"},
    {38, 1320, 4560, 3855, 375, u"SPACE BAR"},
    {51, 5400, 4560, 3615, 375, u"COPY TO CLIPBOARD"},
}};

// Captions of the character keys, by command number. The spacing is deliberate: on one line
// the shifted character stands left, the unshifted one right.
constexpr std::u16string_view key_caption(int command) {
  switch (command) {
    case 1: return u"Q";
    case 2: return u"W";
    case 3: return u"E";
    case 4: return u"R";
    case 5: return u"T";
    case 6: return u"Y";
    case 7: return u"U";
    case 8: return u"I";
    case 9: return u"O";
    case 10: return u"P";
    case 11: return u"   {        [";
    case 12: return u"    }        ]";
    case 13: return u"   |       \\";
    case 15: return u"A";
    case 16: return u"S";
    case 17: return u"D";
    case 18: return u"F";
    case 19: return u"G";
    case 20: return u"H";
    case 21: return u"J";
    case 22: return u"K";
    case 23: return u"L";
    case 24: return u"    :        ;";
    case 25: return u"   \"       '";
    case 28: return u"Z";
    case 29: return u"X";
    case 30: return u"C";
    case 31: return u"V";
    case 32: return u"B";
    case 33: return u"N";
    case 34: return u"M";
    case 35: return u"   <        ,";
    case 36: return u"   >        .";
    case 37: return u"   ?       /";
    case 39: return u"   !        1";
    case 40: return u"  @      2";
    case 41: return u"  #       3";
    case 42: return u"   $       4";
    case 43: return u"  %      5";
    case 44: return u"   ^       6";
    case 45: return u"   &&      7";
    case 46: return u"   *        8";
    case 47: return u"   (        9";
    case 48: return u"    )       0";
    case 49: return u"   _       -";
    case 50: return u"   +       =";
    default: return {};
  }
}

// The empty first entry lets a command number index its own name.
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
  ControlSpec entry{kCommandNames[command], K::Button, 0, 0, kKey, kKey, key_caption(command),
                   command, command == 45 ? FontRole::TimesNewRoman825 : FontRole::Default,
                   command};
  for (const KeyRow& row : kKeyRows) {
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
      entry.caption = wide.caption;
    }
  }
  return entry;
}

constexpr std::array<ControlSpec, 59> build() {
  std::array<ControlSpec, 59> all{};
  all[0] = {"Text1", K::MultiLineText, 240, 120, 6375, 1335, u"Text1", 0, FontRole::Default, 0};
  for (int command = 1; command <= 53; ++command) all[command] = key_spec(command);
  all[54] = {"cmdSendKeys", K::Button, 1320, 5040, 7695, 375,
             u"Send to Window with Listed Handle", 54, FontRole::Default, 0};
  all[55] = {"lstWindow", K::List, 6720, 120, 3375, 1035, u"", 55, FontRole::Default, 0};
  all[56] = {"cmdListWindows", K::Button, 9000, 1200, 1095, 375, u"Refresh List", 56,
             FontRole::Default, 0};
  all[57] = {"txtHwnd", K::SingleLineText, 7320, 1200, 1575, 285, u"", 57, FontRole::Default, 0};
  all[58] = {"lblHandle", K::Label, 6720, 1200, 855, 255, u"Handle:", 58, FontRole::Default, 0};
  return all;
}

constexpr std::array<ControlSpec, 59> kControls = build();

}  // namespace

std::span<const ControlSpec> controls() { return kControls; }

const ControlSpec* find(std::string_view name) {
  for (const ControlSpec& entry : kControls) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const ControlSpec* find_command(int command) {
  // Index 0 is Text1 and 54 onwards are the other named controls, so numbers outside 1 to 53 must
  // not reach the table.
  if (command < 1 || command > 53) return nullptr;
  return &kControls[static_cast<std::size_t>(command)];
}

const ControlSpec* find_by_id(int id) {
  for (const ControlSpec& entry : kControls) {
    if (control_id(entry) == id) return &entry;
  }
  return nullptr;
}

}  // namespace keyrelay::layout
