#pragma once
// The main window's measures on the screen: the DPI it is shown at, the frame around a client
// area of the layout's size, and the two fonts the layout names, made for a DPI.

#include <windows.h>

#include <string>

namespace keyrelay::main_window::win32 {

// The system's DPI, and the window's own where the system knows per-monitor DPI.
int system_dpi();
int window_dpi(HWND window);

// The frame around the client area at `percent`: the client grows with the keys, the title bar
// and borders stay at the monitor's DPI.
RECT window_rect_for_client(int dpi, int percent, DWORD style, DWORD ex_style,
                            bool suggestion_row = false);

// The system's message font at `dpi` (`face` in its place when given), and the layout's
// Times New Roman 8.25 point (in `face`).
HFONT create_message_font(int dpi, const std::wstring& face);
HFONT create_times_font(int dpi, const std::wstring& face);

}  // namespace keyrelay::main_window::win32
