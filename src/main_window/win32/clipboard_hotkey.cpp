#include "main_window/win32/clipboard_hotkey.h"

#include <algorithm>

#include "core/message.h"
#include "main_window/win32/controls_win32.h"
#include "main_window/win32/form1_window.h"
#include "platform/win32/error.h"
#include "platform/win32/wait.h"

namespace keyrelay::main_window::win32 {
namespace {

// Any number of ours would do; the system tells hotkeys apart by window and number.
constexpr int kHotkeyId = 0x4B52;
// Keeps auto-repeat from typing the clipboard again while the chord is held; older systems do
// not know it.
constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT, Windows 7 and later

// How long the user may hold the chord before keyrelay gives up on the press.
constexpr DWORD kReleaseLimitMs = 10000;

}  // namespace

ClipboardHotkey::ClipboardHotkey(Form1Window& window) : window_(window) {
  window_.on_hotkey = [this](int id) {
    if (id == kHotkeyId) pressed();
  };
}

ClipboardHotkey::~ClipboardHotkey() {
  window_.on_hotkey = nullptr;
  set(false);
}

Text ClipboardHotkey::set(bool on) {
  if (on == registered_) return {};
  if (!on) {
    UnregisterHotKey(window_.hwnd(), kHotkeyId);
    registered_ = false;
    return {};
  }
  BOOL done = RegisterHotKey(window_.hwnd(), kHotkeyId, kModifiers | kNoRepeat, kKey);
  if (!done && GetLastError() == ERROR_INVALID_PARAMETER) {
    done = RegisterHotKey(window_.hwnd(), kHotkeyId, kModifiers, kKey);
  }
  if (!done) {
    const platform::win32::Win32Error error = platform::win32::Win32Error::last(L"RegisterHotKey");
    if (error.code() == ERROR_HOTKEY_ALREADY_REGISTERED) {
      return to_text("another program has taken Ctrl+Shift+Alt+V");
    }
    return error.text();
  }
  registered_ = true;
  return {};
}

// Typing while the user still holds Ctrl, Shift and Alt would make every key a chord, and
// letting go of them for the user would release keys the user is holding. So the typing waits
// until the user has let go, and the send then finds nothing to release. The send is planned
// while the keys are still held, so that once they are up only the typing is left.
void ClipboardHotkey::pressed() {
  const DWORD start = GetTickCount();
  window_.form().ArmClipboard();
  const bool up = platform::win32::wait_until_keys_up(
      {VK_CONTROL, VK_SHIFT, VK_MENU, static_cast<int>(kKey)},
      static_cast<int>(kReleaseLimitMs - std::min<DWORD>(GetTickCount() - start, kReleaseLimitMs)));
  if (!up) {
    window_.form().ForgetPressedSend();
    MessageBoxNotifier(window_.hwnd())
        .show_problem(Text(Message() << "Ctrl+Shift+Alt+V stayed held down for "
                                << static_cast<int>(kReleaseLimitMs / 1000)
                                << " seconds, so nothing was typed. Press it again and let go "
                                   "of the keys: the clipboard is typed once all four are up."));
    return;
  }
  window_.form().TypeClipboard();
}

}  // namespace keyrelay::main_window::win32
