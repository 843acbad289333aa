#pragma once
// Which keys the window draws itself: each two-character key as a keycap (the shifted character
// above the unshifted one), and CAPS and SHIFT, which stay pushed in while their state is on.
// Every other button shows its caption as the system draws it.

#include "keyboard/key_rows.h"
#include "layout/layout.h"

namespace keyrelay::main_window {

// The key a control of the layout presses; nullptr for a control that is no key.
const keyboard::KeyRow* key_of(const layout::ControlSpec& entry);

// Whether the window draws this control's face (it is then created owner-drawn).
bool draws_own_face(const layout::ControlSpec& entry);

}  // namespace keyrelay::main_window
