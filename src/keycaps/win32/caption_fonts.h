#pragma once
// Fonts that keep every caption whole. The layout names a font for each control; where that font
// is missing (a bare Wine prefix has neither Times New Roman nor the message font's Tahoma), the
// system sets the caption in a fallback that may be wider or taller, and the control would cut
// it. A caption that would not fit its room gets the same font a size smaller, step by step,
// until it fits (or, where that fallback has no smaller sizes, an outline font that has); a
// caption that fits keeps the font the layout names.

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {

class CaptionFonts {
 public:
  // The font for a control showing `caption` ("&&" for an ampersand, as a button shows it) in
  // `room` pixels: `font` itself when the caption fits, else a smaller one kept by this object.
  HFONT fitting(HFONT font, std::wstring_view caption, SIZE room);

 private:
  struct Smaller {
    HFONT from;
    LONG height;
    bool outline;
    platform::win32::OwnedFont font;
  };
  // `wanted` at `height` pixels, made once for `from`.
  HFONT smaller(HFONT from, const LOGFONTW& wanted, LONG height, bool outline);

  std::vector<Smaller> fonts_;
};

// The text a button or label shows for `caption`: "&&" is one ampersand, a lone "&" marks the
// next character's mnemonic and shows nothing.
std::wstring shown_caption(std::wstring_view caption);

}  // namespace keyrelay::main_window::win32
