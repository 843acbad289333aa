#pragma once
// The Win32 control each entry of the layout is made as, where it stands, and the room its
// caption has.

#include <windows.h>

#include "layout/layout.h"

namespace keyrelay::main_window::win32 {

// The pixels a control's caption may take: a button's inside its border, a label's all of it;
// none for a control without a caption, or for a two-character key, which fits its own
// characters as it draws them (keycaps/win32).
SIZE caption_room(const layout::ControlSpec& entry, const RECT& place);

struct ControlClass {
  const wchar_t* class_name;
  DWORD style;
  DWORD ex_style;
};
// `own_faces`: the window draws the faces of the keys keycaps/keycaps.h names.
ControlClass control_class(const layout::ControlSpec& entry, bool own_faces);

// A control's box in the client area at `dpi`, with the row of suggestions on or off.
RECT placement(const layout::ControlSpec& entry, int dpi, bool suggestion_row = false);

// Moves one control within a batch of moves begun with BeginDeferWindowPos; once the batch has
// failed (`positions` null) each control is moved on its own instead.
void move_control(HDWP& positions, HWND control, const RECT& place);

}  // namespace keyrelay::main_window::win32
