#pragma once
// The keystroke notation: the composed text read as a list of key strokes, complete before
// anything is typed.
//
//   + ^ %        hold Shift, Ctrl, Alt for the next key, or for every key of a (group)
//   ~            Enter
//   {x}          one reserved character typed as itself: {+} {^} {%} {~} {(} {)} {{} {}} {[} {]}
//   {NAME}       a named key, case-insensitive: ENTER, TAB, F1 ... (see keys.h)
//   {x n}        the key or character n times
//   {DELAY n}    a pause of n milliseconds (0 to 60000) at that point
//   CR LF, CR, LF  one Enter each; a tab character is Tab
//   anything else, [ and ] included, is typed as itself (what each reserved character does,
//   and the words that say so to the user: reserved.h)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/types.h"
#include "delivery/keys.h"

namespace keyrelay::delivery {

using Modifiers = std::uint8_t;
inline constexpr Modifiers kShift = 1;
inline constexpr Modifiers kControl = 2;
inline constexpr Modifiers kAlt = 4;

// A pause in the typing, from "{DELAY n}".
struct Pause {
  std::uint16_t ms = 0;
  friend bool operator==(const Pause&, const Pause&) = default;
};
inline constexpr int kMaxDelayMs = 60'000;

struct Stroke {
  // A named key, a character (a code point) typed as itself, or a pause.
  std::variant<Key, char32_t, Pause> what;
  Modifiers modifiers = 0;
  // Strokes of one "(...)" group share a nonzero number, so their modifiers stay held across
  // the group as the notation says; 0 outside groups.
  std::uint32_t group = 0;
  // 1-based character of the text this stroke comes from.
  std::size_t position = 0;

  friend bool operator==(const Stroke&, const Stroke&) = default;
};

// More than this many strokes in one send is refused: a mistyped repeat count would otherwise
// hold the machine for minutes.
inline constexpr std::size_t kMaxStrokes = 10'000;

struct NotationError {
  std::size_t position = 0;  // 1-based character (a surrogate pair counts as one)
  Text message;              // names what is wrong, where, and how to write it instead
};

struct Notation {
  std::vector<Stroke> strokes;
  std::optional<NotationError> error;  // set: strokes is empty
};

Notation parse_notation(TextView text);

}  // namespace keyrelay::delivery
