#pragma once
// The main window's controls as one constant table: the Win32 window creates its controls
// from it, and tests check the real window against it. The composing keys' captions come from
// the keyboard's key rows; the table places them.

#include <optional>
#include <span>
#include <string_view>

#include "core/types.h"

namespace keyrelay::main_window::layout {

enum class ControlKind { MultiLineText, SingleLineText, List, Label, Button };
enum class FontRole { Default, TimesNewRoman825 };
// What a click of the control does: the window dispatches on this, never on names or numbers.
enum class Action { None, ComposeKey, ListWindows, SendKeys, CopyToClipboard };

struct ControlSpec {
  std::string_view name;
  ControlKind kind;
  int left, top, width, height;  // twips, relative to the client area's top-left corner
  std::u16string_view caption;   // "&&" stands for one literal ampersand
  int tab_index;                 // creation order too, so the dialog manager's order matches
  FontRole font;
  int command;                   // N for CommandN; 0 for the named controls
  Action action;
};

inline constexpr std::u16string_view kWindowTitle = u"Form1";
inline constexpr int kClientWidthTwips = 10320;
inline constexpr int kClientHeightTwips = 5715;
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kCancelCommand = 47;  // Escape anywhere in the window clicks this key

// All controls, in tab order.
std::span<const ControlSpec> controls();
const ControlSpec* find(std::string_view name);
const ControlSpec* find_command(int command);

// The Win32 control identifier; never IDOK or IDCANCEL, so the dialog manager's own Enter and
// Escape handling cannot click a control by accident.
constexpr int control_id(const ControlSpec& entry) { return 1000 + entry.tab_index; }
const ControlSpec* find_by_id(int id);

// Twips to pixels at `dpi` dots per inch, rounded to nearest (15 twips a pixel at 96 DPI).
constexpr int to_pixels(int twips, int dpi) {
  return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

}  // namespace keyrelay::main_window::layout
