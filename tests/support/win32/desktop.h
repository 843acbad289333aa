#pragma once
// Helpers for tests that drive real windows under Wine: pumping messages, waiting for a
// condition, and real input through SendInput.

#include <windows.h>

#include <functional>
#include <string>

namespace keyrelay::testing {

// Dispatches this thread's messages for `milliseconds`.
void pump_messages(DWORD milliseconds);
// Pumps messages until `condition` holds or `timeout_ms` passes; returns the last result.
bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms = 5000);

// Makes `window` the foreground window with the keyboard focus in its thread; true on success.
bool activate(HWND window);

// Input is only queued: the caller pumps messages (through its own loop, if it pre-translates
// keys) to see it arrive.
// A real left click at the centre of `window` (screen coordinates, absolute, in one call).
void click(HWND window);
void click_at(POINT screen_point);
// A real pointer move to `screen_point`, no button pressed.
void move_pointer_to(POINT screen_point);
POINT centre_of(HWND window);
// One real key event, down or up, with the key's scan code on the current layout (some
// programs ignore key events without one). Inline: the e2e driver, which links none of these
// helpers, builds its key events with it too.
inline INPUT key_event(WORD virtual_key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}
// A real key press and release; with `shift`, Shift is held around it.
void press_key(WORD virtual_key, bool shift = false);
// Types `text` as Unicode key events.
void type_text(const std::wstring& text);

std::wstring text_of(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT rect_in_parent(HWND window);

}  // namespace keyrelay::testing
