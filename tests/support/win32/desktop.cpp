/*
 * Drives real windows for tests: it synthesises mouse and keyboard input with SendInput and keeps
 * the calling thread's messages moving while a test waits. The waiting rests on pump_messages,
 * which wait_until runs in short slices between checks of its condition; activate is such a wait.
 * The input functions build their whole sequence first and hand it over in one call. No state is
 * kept between calls.
 */
#include "support/win32/desktop.h"

#include <vector>

#include "platform/win32/wide_text.h"

namespace keyrelay::testing {

// The unsigned difference of tick counts stays right when GetTickCount wraps to zero. With 0
// milliseconds the queue is still drained once.
void pump_messages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (GetTickCount() - start >= milliseconds) break;
    // Sleeps until a message arrives, but at most 10 ms, so an idle thread still notices the
    // deadline.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (GetTickCount() - start < milliseconds);
}

bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    // Asks once more at the deadline, so a condition that came true at the last moment counts as
    // success.
    if (GetTickCount() - start >= timeout_ms) return condition();
    pump_messages(10);
  }
  return true;
}

bool activate(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  // The foreground change may come later than the calls above, so the result is polled and not
  // taken from their return values.
  return wait_until([&] { return GetForegroundWindow() == window; }, 3000);
}

void click_at(POINT point) {
  // Absolute mouse coordinates run from 0 to 65535 across the primary screen, so pixel 0 maps to 0
  // and the last pixel to 65535. With a width of 1920, x = 960 gives (960 * 65535 + 960) / 1919 =
  // 32785.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    // Every event carries its position: clicks without one were seen to get lost under Wine.
    input.mi.dx = static_cast<LONG>((point.x * 65535 + width / 2) / (width - 1));
    input.mi.dy = static_cast<LONG>((point.y * 65535 + height / 2) / (height - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  }
  // The first event only moves, the second presses and the third releases, all at the same
  // position.
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

void move_pointer_to(POINT point) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((point.x * 65535 + width / 2) / (width - 1));
  input.mi.dy = static_cast<LONG>((point.y * 65535 + height / 2) / (height - 1));
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof(INPUT));
}

POINT centre_of(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void click(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  click_at({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void press_key(WORD virtual_key, bool shift) {
  std::vector<INPUT> inputs;
  auto key = [&](WORD vk, bool up) { inputs.push_back(key_event(vk, up)); };
  // Shift goes down first and up last, so the key's own two events fall inside it: four events
  // with shift, two without.
  if (shift) key(VK_SHIFT, false);
  key(virtual_key, false);
  key(virtual_key, true);
  if (shift) key(VK_SHIFT, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void type_text(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t unit : text) {
    for (bool up : {false, true}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      // wVk stays zero, as KEYEVENTF_UNICODE requires. A character outside the basic plane takes
      // two units and so four events.
      input.ki.wScan = static_cast<WORD>(unit);
      input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      inputs.push_back(input);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::wstring text_of(HWND window) {
  return platform::win32::to_wide(platform::win32::window_text(window));
}

RECT rect_in_parent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // The RECT is converted as two points, its corners. Without a parent the target is null, which
  // means the screen, and the coordinates stay as they were.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace keyrelay::testing
