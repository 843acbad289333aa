#pragma once
// The faces of the keys the window draws itself (keycaps/keycaps.h says which): each
// two-character key as a keycap, and CAPS and SHIFT pushed in while their state is on. The
// button's caption stays what the layout says; only the face is drawn here.

#include <windows.h>

#include "keycaps/keycaps.h"
#include "layout/layout.h"

namespace keyrelay::main_window::win32 {

// Paints the face of such a key into `item`'s DC; `latched` shows CAPS on or a shift pending.
void draw_key_face(const DRAWITEMSTRUCT& item, const layout::ControlSpec& entry, bool latched);

// Inside the key's border: where its characters must stay.
RECT key_face_rect(const RECT& key);

}  // namespace keyrelay::main_window::win32
