#pragma once
// The keyboard a send finds and leaves: modifier keys the user still holds are let go of before
// the first key, so "abc" does not arrive as Ctrl+A, Ctrl+B, Ctrl+C, and Caps Lock is off while
// typing and on again afterwards, so the text arrives as composed.

#include <vector>

#include "delivery/key_events.h"

namespace keyrelay::delivery {

// The user's keyboard as the send finds it.
struct KeyboardState {
  bool caps_lock = false;
  std::vector<HeldKey> held;  // modifier keys down at this moment (a hand on the keyboard)
};

// The releases of the held keys. A held Alt or Windows key released alone would open the
// target's menu or the Start menu; a key no layout assigns, pressed and released first,
// prevents that.
std::vector<KeyEvent> releases_of_held(const KeyboardState& state);

// One press and release of Caps Lock: off before the first key when it was on, and on again
// when the send ends, however it ends.
std::vector<KeyEvent> caps_lock_toggle();

}  // namespace keyrelay::delivery
