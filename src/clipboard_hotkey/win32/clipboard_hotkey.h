#pragma once
// The hotkey Ctrl+Shift+Alt+V, which types the clipboard's text into the window in front,
// registered for a window while the window menu's option is on.
//
// Takes: the WM_HOTKEY of its own number, handed to it by its window (hotkey()); every other
// hotkey passes through untouched. What a press does (arm the send while the chord is held,
// type once it is let go) is the window's, given as Actions.

#include <windows.h>

#include <functional>

#include "core/types.h"

namespace keyrelay::clipboard_hotkey::win32 {

class ClipboardHotkey {
 public:
  // The chord, as the menu names it.
  static constexpr UINT kModifiers = MOD_CONTROL | MOD_SHIFT | MOD_ALT;
  static constexpr UINT kKey = 'V';

  struct Actions {
    std::function<void()> arm;     // the chord went down: the send is armed
    std::function<void()> type;    // the chord is up: the send goes
    std::function<void()> forget;  // the chord was held too long: nothing goes
    std::function<void(TextView message)> show_problem;
  };

  ClipboardHotkey(HWND window, Actions actions);
  ~ClipboardHotkey();
  ClipboardHotkey(const ClipboardHotkey&) = delete;
  ClipboardHotkey& operator=(const ClipboardHotkey&) = delete;

  // Registers the hotkey (on) or gives it up (off); empty when done, otherwise why not, in a
  // few words for the menu item.
  Text set(bool on);
  bool registered() const { return registered_; }
  // A hotkey of the window was pressed (WM_HOTKEY), with its number: true when it was this one.
  bool hotkey(int id);

 private:
  void pressed();

  HWND window_;
  Actions actions_;
  bool registered_ = false;
};

}  // namespace keyrelay::clipboard_hotkey::win32
