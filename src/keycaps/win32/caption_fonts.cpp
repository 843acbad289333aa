#include "keycaps/win32/caption_fonts.h"

#include <string>

namespace keyrelay::main_window::win32 {
namespace {

// Below this many pixels a caption is no longer read; it stops there.
constexpr LONG kSmallestHeight = 6;

SIZE extent_of(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  return extent;
}

bool fits(SIZE extent, SIZE room) { return extent.cx <= room.cx && extent.cy <= room.cy; }

TEXTMETRICW metrics_of(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  return metrics;
}

// Outline and vector fonts come in every size; a font of bitmaps only in its few.
bool scalable(const TEXTMETRICW& metrics) {
  return (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
}

}  // namespace

std::wstring shown_caption(std::wstring_view caption) {
  std::wstring shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

HFONT CaptionFonts::fitting(HFONT font, std::wstring_view caption, SIZE room) {
  const std::wstring text = shown_caption(caption);
  if (text.empty() || font == nullptr) return font;
  const platform::win32::ScreenDC screen;
  if (screen.get() == nullptr) return font;
  if (fits(extent_of(screen.get(), font, text), room)) return font;
  LOGFONTW base{};
  if (GetObjectW(font, sizeof(base), &base) != sizeof(base)) return font;
  const TEXTMETRICW metrics = metrics_of(screen.get(), font);
  // The height as a character height (negative), the way the layout's fonts are asked for.
  const LONG height = base.lfHeight < 0 ? -base.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;

  // The font itself a size smaller at a time, where it has smaller sizes. A fallback drawn from
  // bitmaps has only a few, and none below the one chosen: then an outline font of the same
  // kind (serif or not), whichever the system has, which it scales to any size.
  LOGFONTW outline = base;
  outline.lfFaceName[0] = L'\0';
  outline.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  outline.lfPitchAndFamily = static_cast<BYTE>(metrics.tmPitchAndFamily & 0xF0);
  struct Try {
    const LOGFONTW& wanted;
    bool outline;
    LONG from_height;
  };
  const Try tries[] = {{base, false, height - 1}, {outline, true, height}};
  HFONT smallest = font;
  for (const Try& attempt : tries) {
    if (!attempt.outline && !scalable(metrics)) continue;
    for (LONG size = attempt.from_height; size >= kSmallestHeight; --size) {
      HFONT candidate = smaller(font, attempt.wanted, size, attempt.outline);
      if (candidate == nullptr) break;
      smallest = candidate;
      if (fits(extent_of(screen.get(), candidate, text), room)) return candidate;
      // A font that does not scale gets no smaller by asking.
      if (!scalable(metrics_of(screen.get(), candidate))) break;
    }
  }
  return smallest;
}

HFONT CaptionFonts::smaller(HFONT from, const LOGFONTW& wanted, LONG height, bool outline) {
  for (const Smaller& made : fonts_) {
    if (made.from == from && made.height == height && made.outline == outline) {
      return made.font.get();
    }
  }
  LOGFONTW font = wanted;
  font.lfHeight = -height;
  font.lfWidth = 0;
  platform::win32::OwnedFont created(CreateFontIndirectW(&font));
  if (!created) return nullptr;
  HFONT handle = created.get();
  fonts_.push_back({from, height, outline, std::move(created)});
  return handle;
}

}  // namespace keyrelay::main_window::win32
