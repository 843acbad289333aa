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
enum class Action { None, ComposeKey, ListWindows, SendKeys, CopyToClipboard, Suggestion };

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

// The key sizes the user can choose, in per cent of the layout above.
inline constexpr int kSizePercents[] = {100, 125, 150, 200};
constexpr bool is_size_percent(int percent) {
  for (int allowed : kSizePercents) {
    if (allowed == percent) return true;
  }
  return false;
}

// A larger key size is a higher DPI as far as the layout is concerned: the window scales its
// controls and fonts at this DPI, so a size step rounds exactly as a DPI change does.
constexpr int scaled_dpi(int dpi, int percent) { return (dpi * percent + 50) / 100; }

struct PixelRect {
  int left, top, width, height;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A control's rectangle in client pixels at `dpi`, with the keys at `percent` of their size.
constexpr PixelRect pixel_rect(const ControlSpec& entry, int dpi, int percent = 100) {
  const int at = scaled_dpi(dpi, percent);
  return {to_pixels(entry.left, at), to_pixels(entry.top, at), to_pixels(entry.width, at),
          to_pixels(entry.height, at)};
}
constexpr int client_width(int dpi, int percent = 100) {
  return to_pixels(kClientWidthTwips, scaled_dpi(dpi, percent));
}
constexpr int client_height(int dpi, int percent = 100) {
  return to_pixels(kClientHeightTwips, scaled_dpi(dpi, percent));
}

// The row of word suggestions, when that option is on: five buttons in one row above the keys.
// The window grows by the row's height; every control above it keeps its place and every
// control below moves straight down by the same amount. With the option off none of this
// exists and controls() is the whole window.
inline constexpr int kSuggestionButtons = 5;
inline constexpr int kSuggestionRowTop = 1680;      // where the keys begin
inline constexpr int kSuggestionRowGrowth = 600;    // the row's height and the gap below it

// The row's buttons, left to right: Suggestion1 ... Suggestion5, tab positions after the rest.
std::span<const ControlSpec> suggestion_controls();
// Which of the row's buttons `entry` is, 0 to 4; -1 when it is none of them.
int suggestion_index(const ControlSpec& entry);

// `entry` (of controls() or of the row) where it stands with the row on or off.
constexpr ControlSpec placed(ControlSpec entry, bool suggestion_row) {
  if (suggestion_row && entry.action != Action::Suggestion && entry.top >= kSuggestionRowTop) {
    entry.top += kSuggestionRowGrowth;
  }
  return entry;
}
constexpr int client_height(int dpi, int percent, bool suggestion_row) {
  return to_pixels(kClientHeightTwips + (suggestion_row ? kSuggestionRowGrowth : 0),
                   scaled_dpi(dpi, percent));
}

}  // namespace keyrelay::main_window::layout
