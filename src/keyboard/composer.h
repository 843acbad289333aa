#pragma once
// The on-screen keyboard: which key types what, and how CAPS and the one-shot SHIFT combine.
// The buttons carry no state; everything a key needs is here and in the box's current text.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/types.h"
#include "keyboard/key_rows.h"

namespace keyrelay::keyboard {

// The 52 keys that compose text, in command order (the rows of key_rows.h).
std::span<const KeyRow> keys();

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
Edit press(const KeyRow& key, TextView text, ComposerState& state);

}  // namespace keyrelay::keyboard
