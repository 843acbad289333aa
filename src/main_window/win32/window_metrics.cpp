#include "main_window/win32/window_metrics.h"

#include "layout/layout.h"
#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::ScreenDC;

// Per-monitor DPI functions exist from Windows 10 1607 on; older systems scale by system DPI.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

template <typename Fn>
Fn user32_function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

int system_dpi() {
  const ScreenDC screen;
  const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

int window_dpi(HWND window) {
  static const auto get_dpi = user32_function<GetDpiForWindowFn>("GetDpiForWindow");
  if (get_dpi != nullptr && window != nullptr) {
    const UINT dpi = get_dpi(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return system_dpi();
}

// The frame around the client area at `percent`: the client grows with the keys, the title bar
// and borders stay at the monitor's DPI.
RECT window_rect_for_client(int dpi, int percent, DWORD style, DWORD ex_style,
                            bool suggestion_row) {
  RECT rect{0, 0, layout::client_width(dpi, percent),
            layout::client_height(dpi, percent, suggestion_row)};
  static const auto adjust = user32_function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  if (adjust != nullptr) {
    adjust(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return rect;
}

HFONT create_message_font(int dpi, const std::wstring& face) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW& font = metrics.lfMessageFont;
  static const auto for_dpi = user32_function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
  if (for_dpi == nullptr ||
      !for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi))) {
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    // The metrics are at the system DPI; scale them to the window's.
    font.lfHeight = MulDiv(font.lfHeight, dpi, system_dpi());
  }
  if (!face.empty()) lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

HFONT create_times_font(int dpi, const std::wstring& face) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(825, dpi, 72 * 100);  // 8.25 points
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

}  // namespace keyrelay::main_window::win32
