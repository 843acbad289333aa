#pragma once
// The keys the window draws itself: each two-character key as a keycap (the shifted character
// above the unshifted one), and CAPS and SHIFT pushed in while their state is on. The button's
// caption stays what the layout says; only the face is drawn here.

#include <windows.h>

#include "layout/layout.h"

namespace keyrelay::main_window::win32 {

// Whether the window draws this control's face (it is then created owner-drawn).
bool draws_own_face(const layout::ControlSpec& entry);

// Paints the face of such a key into `item`'s DC; `latched` shows CAPS on or a shift pending.
void draw_key_face(const DRAWITEMSTRUCT& item, const layout::ControlSpec& entry, bool latched);

// Inside the key's border: where its characters must stay.
RECT key_face_rect(const RECT& key);

}  // namespace keyrelay::main_window::win32
