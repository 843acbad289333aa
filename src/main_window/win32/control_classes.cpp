#include "main_window/win32/control_classes.h"

#include <commctrl.h>

#include "keyboard/key_rows.h"
#include "keycaps/keycaps.h"

namespace keyrelay::main_window::win32 {

SIZE caption_room(const layout::ControlSpec& entry, const RECT& place) {
  const SIZE whole{place.right - place.left, place.bottom - place.top};
  switch (entry.kind) {
    case layout::ControlKind::Label:
      return whole;
    case layout::ControlKind::Button: {
      const keyboard::KeyRow* key = key_of(entry);
      if (key != nullptr && key->kind == keyboard::KeyKind::Pair) return {};
      // The push button's raised edge is two pixels wide at every DPI.
      return {whole.cx - 4, whole.cy - 4};
    }
    default:
      return {};
  }
}

ControlClass control_class(const layout::ControlSpec& entry, bool own_faces) {
  // Clipped to their siblings: the handle label's box reaches under the handle box, and would
  // otherwise paint over the start of the handle when it repaints.
  constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (entry.kind) {
    case layout::ControlKind::MultiLineText:
      // ES_WANTRETURN: Enter makes a line break, since no button is the default one.
      return {WC_EDITW,
              child | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE};
    case layout::ControlKind::SingleLineText:
      return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case layout::ControlKind::List:
      // No integral height: the list keeps exactly the height it is given.
      return {WC_LISTBOXW, child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE};
    case layout::ControlKind::Label:
      return {WC_STATICW, child | SS_LEFT, 0};
    case layout::ControlKind::Button:
      // Multi-line, so a two-character key shows both of its characters in its narrow face.
      // The two-character keys, CAPS and SHIFT draw their own faces (keycaps/win32).
      return {WC_BUTTONW,
              child | WS_TABSTOP | BS_MULTILINE |
                  (own_faces && draws_own_face(entry) ? BS_OWNERDRAW : BS_PUSHBUTTON),
              0};
  }
  return {WC_STATICW, child, 0};
}



RECT placement(const layout::ControlSpec& entry, int dpi, bool suggestion_row) {
  const layout::PixelRect place = layout::pixel_rect(layout::placed(entry, suggestion_row), dpi);
  return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void move_control(HDWP& positions, HWND control, const RECT& place) {
  const int w = place.right - place.left;
  const int h = place.bottom - place.top;
  if (positions != nullptr) {
    positions = DeferWindowPos(positions, control, nullptr, place.left, place.top, w, h,
                               SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(control, nullptr, place.left, place.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace keyrelay::main_window::win32
