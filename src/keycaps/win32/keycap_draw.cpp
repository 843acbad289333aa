#include "keycaps/win32/keycap_draw.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

#include "keyboard/composer.h"
#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {
namespace {

// The classic push button's raised edge is two pixels wide at every DPI.
constexpr int kBorder = 2;

// Selects a font into a DC for the scope.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
  ~SelectedFont() { SelectObject(dc_, old_); }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The part of a text line that glyphs of these keys use: from below the internal leading
// (room for accents) to the bottom of the descent.
int ink_band(const TEXTMETRICW& metrics) { return metrics.tmHeight - metrics.tmInternalLeading; }

// A smaller version of the button's font when two lines of it would not fit one above the
// other in `face_height`; empty when the button's own font fits.
platform::win32::OwnedFont smaller_font_if_needed(HDC dc, HFONT button_font, int face_height) {
  SelectedFont selected(dc, button_font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int room = face_height / 2 - 1;  // each character its half, a pixel between them
  LOGFONTW font{};
  if (ink_band(metrics) <= room || GetObjectW(button_font, sizeof(font), &font) != sizeof(font)) {
    return {};
  }
  const int height = font.lfHeight != 0 ? font.lfHeight : -metrics.tmHeight;
  font.lfHeight = MulDiv(height, room, ink_band(metrics));
  if (font.lfHeight == 0) font.lfHeight = -1;
  return platform::win32::OwnedFont(CreateFontIndirectW(&font));
}

void draw_background(const DRAWITEMSTRUCT& item, bool pushed, RECT& face) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  // The key looks like the system's buttons beside it: themed when the button has a visual
  // style (common controls 6 opens one for every button), classic otherwise.
  HTHEME theme = GetWindowTheme(item.hwndItem);
  if (theme != nullptr) {
    const int state = (item.itemState & ODS_DISABLED) ? PBS_DISABLED
                      : pushed                         ? PBS_PRESSED
                                                       : PBS_NORMAL;
    if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
      DrawThemeParentBackground(item.hwndItem, dc, &rect);
    }
    DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &rect, nullptr);
    RECT content = rect;
    GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &rect, &content);
    face = key_face_rect(rect);
    face.left = std::max(face.left, content.left);
    face.top = std::max(face.top, content.top);
    face.right = std::min(face.right, content.right);
    face.bottom = std::min(face.bottom, content.bottom);
    return;
  }
  UINT look = DFCS_BUTTONPUSH;
  if (pushed) look |= DFCS_PUSHED;
  if (item.itemState & ODS_DISABLED) look |= DFCS_INACTIVE;
  DrawFrameControl(dc, &rect, DFC_BUTTON, look);
  face = key_face_rect(item.rcItem);
}

// One character centred in `cell`'s width, its ink band centred in the cell's height.
void draw_character(HDC dc, wchar_t character, const RECT& cell, const TEXTMETRICW& metrics) {
  SIZE extent{};
  GetTextExtentPoint32W(dc, &character, 1, &extent);
  const int x = cell.left + (cell.right - cell.left - extent.cx) / 2;
  const int y =
      cell.top + (cell.bottom - cell.top - ink_band(metrics)) / 2 - metrics.tmInternalLeading;
  ExtTextOutW(dc, x, y, 0, nullptr, &character, 1, nullptr);
}

// The rows a character's ink takes, counted from the top of its text line, as the font's
// outline gives them; false for a font without outlines.
bool ink_rows(HDC dc, wchar_t character, const TEXTMETRICW& metrics, int& top, int& bottom) {
  GLYPHMETRICS glyph{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  if (GetGlyphOutlineW(dc, character, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR ||
      glyph.gmBlackBoxY == 0) {
    return false;
  }
  top = metrics.tmAscent - glyph.gmptGlyphOrigin.y;
  bottom = top + static_cast<int>(glyph.gmBlackBoxY);
  return true;
}

// The underscore and the dash are each a lone stroke, and set on the text line both stand near
// the key's middle, where they read as two dashes. So these two are placed by their ink: the
// underscore at the bottom of its half, the dash midway in its own, and set as text otherwise.
enum class Stroke { None, AtBottom, Midway };

Stroke stroke_of(wchar_t character) {
  if (character == L'_') return Stroke::AtBottom;
  if (character == L'-') return Stroke::Midway;
  return Stroke::None;
}

void draw_stroke(HDC dc, wchar_t character, Stroke stroke, const RECT& cell,
                 const TEXTMETRICW& metrics) {
  int top = 0, bottom = 0;
  if (!ink_rows(dc, character, metrics, top, bottom)) {
    draw_character(dc, character, cell, metrics);
    return;
  }
  SIZE extent{};
  GetTextExtentPoint32W(dc, &character, 1, &extent);
  const int x = cell.left + (cell.right - cell.left - extent.cx) / 2;
  const int ink = bottom - top;
  const int y = stroke == Stroke::AtBottom ? cell.bottom - bottom
                                           : cell.top + (cell.bottom - cell.top - ink + 1) / 2 - top;
  ExtTextOutW(dc, x, y, 0, nullptr, &character, 1, nullptr);
}

}  // namespace

RECT key_face_rect(const RECT& key) {
  RECT face = key;
  InflateRect(&face, -kBorder, -kBorder);
  return face;
}

void draw_key_face(const DRAWITEMSTRUCT& item, const layout::ControlSpec& entry, bool latched) {
  const keyboard::KeyRow* key = key_of(entry);
  if (key == nullptr) return;
  HDC dc = item.hDC;
  const bool pushed = latched || (item.itemState & ODS_SELECTED);
  RECT face{};
  draw_background(item, pushed, face);

  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  IntersectClipRect(dc, face.left, face.top, face.right, face.bottom);
  // A pushed key's face moves down and right by a pixel, as the system's buttons do.
  if (pushed) OffsetRect(&face, 1, 1);
  HFONT button_font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  if (button_font == nullptr) button_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  if (key->kind == keyboard::KeyKind::Pair) {
    // A margin above and below keeps tall glyphs such as "(" off the border at every size.
    RECT caps = face;
    const int margin = std::max(1L, (face.bottom - face.top) / 14);
    InflateRect(&caps, 0, -margin);
    const platform::win32::OwnedFont smaller =
        smaller_font_if_needed(dc, button_font, caps.bottom - caps.top);
    SelectedFont selected(dc, smaller ? smaller.get() : button_font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int middle = caps.top + (caps.bottom - caps.top) / 2;
    const RECT upper{caps.left, caps.top, caps.right, middle};
    const RECT lower{caps.left, middle, caps.right, caps.bottom};
    // A stroke goes by the face's halves, which the eye sees, not by the text's band in them;
    // the underscore keeps a gap above the middle so the two strokes stay apart.
    const int gap = std::max(1, margin / 2);
    const RECT stroke_cells[2] = {{face.left, face.top, face.right, middle - gap},
                                  {face.left, middle, face.right, face.bottom}};
    const wchar_t characters[2] = {static_cast<wchar_t>(key->shifted),
                                   static_cast<wchar_t>(key->unshifted)};
    const RECT* cells[2] = {&upper, &lower};
    for (int half = 0; half < 2; ++half) {
      const Stroke stroke = stroke_of(characters[half]);
      if (stroke == Stroke::None) {
        draw_character(dc, characters[half], *cells[half], metrics);
      } else {
        draw_stroke(dc, characters[half], stroke, stroke_cells[half], metrics);
      }
    }
  } else {
    // CAPS and SHIFT keep the caption the layout gives them.
    SelectedFont selected(dc, button_font);
    wchar_t caption[32]{};
    GetWindowTextW(item.hwndItem, caption, 32);
    DrawTextW(dc, caption, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  RestoreDC(dc, saved);

  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = key_face_rect(item.rcItem);
    InflateRect(&focus, -1, -1);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace keyrelay::main_window::win32
