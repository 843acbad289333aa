#include "clipboard_hotkey/win32/clipboard_hotkey.h"

#include <algorithm>
#include <utility>

#include "core/message.h"
#include "platform/win32/error.h"
#include "platform/win32/wait.h"

namespace keyrelay::clipboard_hotkey::win32 {
namespace {

// Any number of ours would do; the system tells hotkeys apart by window and number.
constexpr int kHotkeyId = 0x4B52;
// Keeps auto-repeat from typing the clipboard again while the chord is held; older systems do
// not know it.
constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT, Windows 7 and later

// How long the user may hold the chord before keyrelay gives up on the press.
constexpr DWORD kReleaseLimitMs = 10000;

}  // namespace

ClipboardHotkey::ClipboardHotkey(HWND window, Actions actions)
    : window_(window), actions_(std::move(actions)) {}

ClipboardHotkey::~ClipboardHotkey() { set(false); }

bool ClipboardHotkey::hotkey(int id) {
  if (id != kHotkeyId) return false;
  pressed();
  return true;
}

Text ClipboardHotkey::set(bool on) {
  if (on == registered_) return {};
  if (!on) {
    UnregisterHotKey(window_, kHotkeyId);
    registered_ = false;
    return {};
  }
  BOOL done = RegisterHotKey(window_, kHotkeyId, kModifiers | kNoRepeat, kKey);
  if (!done && GetLastError() == ERROR_INVALID_PARAMETER) {
    done = RegisterHotKey(window_, kHotkeyId, kModifiers, kKey);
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
  actions_.arm();
  const bool up = platform::win32::wait_until_keys_up(
      {VK_CONTROL, VK_SHIFT, VK_MENU, static_cast<int>(kKey)},
      static_cast<int>(kReleaseLimitMs - std::min<DWORD>(GetTickCount() - start, kReleaseLimitMs)));
  if (!up) {
    actions_.forget();
    actions_.show_problem(Text(Message() << "Ctrl+Shift+Alt+V stayed held down for "
                                << static_cast<int>(kReleaseLimitMs / 1000)
                                << " seconds, so nothing was typed. Press it again and let go "
                                   "of the keys: the clipboard is typed once all four are up."));
    return;
  }
  actions_.type();
}

}  // namespace keyrelay::clipboard_hotkey::win32
