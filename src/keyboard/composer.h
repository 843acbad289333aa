#pragma once
// The on-screen keyboard: which key types what, and how CAPS and the one-shot SHIFT combine.
// The buttons carry no state; everything a key needs is here and in the box's current text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/types.h"

namespace keyrelay::keyboard {

enum class KeyKind { Letter, Pair, Caps, Shift, Space, Enter, Backspace, Clear };

struct Key {
  int command;  // the N of CommandN
  KeyKind kind;
  // Letter: the lower- and upper-case letter. Pair: the characters without and with a shift.
  char16_t unshifted;
  char16_t shifted;
};

// The 52 keys that compose text (every CommandN except COPY TO CLIPBOARD), in command order.
std::span<const Key> keys();
const Key* find_key(int command);

struct ComposerState {
  std::int16_t CAPS = 0;  // 1: letters in upper case
  std::int16_t SHFT = 0;  // 1: the next character key comes out shifted, then this drops to 0
};

enum class After { CaretToEnd, FocusOnly };

// The box's new text is the first `keep` units of its old text followed by `tail`.
struct Edit {
  std::size_t keep;
  Text tail;
  After after;
};

// Applies one click of `key` to the box's current text and the states.
Edit press(const Key& key, TextView text, ComposerState& state);

}  // namespace keyrelay::keyboard
