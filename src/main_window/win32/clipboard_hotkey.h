#pragma once
// The hotkey Ctrl+Shift+Alt+V, which types the clipboard's text into the window in front
// (Form1::TypeClipboard), registered while the window menu's option is on.

#include <windows.h>

#include "core/types.h"

namespace keyrelay::main_window::win32 {

class Form1Window;

class ClipboardHotkey {
 public:
  // The chord, as the menu names it.
  static constexpr UINT kModifiers = MOD_CONTROL | MOD_SHIFT | MOD_ALT;
  static constexpr UINT kKey = 'V';

  explicit ClipboardHotkey(Form1Window& window);
  ~ClipboardHotkey();
  ClipboardHotkey(const ClipboardHotkey&) = delete;
  ClipboardHotkey& operator=(const ClipboardHotkey&) = delete;

  // Registers the hotkey (on) or gives it up (off); empty when done, otherwise why not, in a
  // few words for the menu item.
  Text set(bool on);
  bool registered() const { return registered_; }

 private:
  void pressed();

  Form1Window& window_;
  bool registered_ = false;
};

}  // namespace keyrelay::main_window::win32
