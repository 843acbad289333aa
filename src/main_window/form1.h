#pragma once
// The main window's behaviour: one handler per control event, working on the controls through
// the toolkit seam. The Win32 window (win32/) only routes events here.

#include <cstdint>
#include <memory>

#include "core/types.h"
#include "delivery/send.h"
#include "keyboard/composer.h"
#include "main_window/layout.h"
#include "main_window/toolkit.h"

namespace keyrelay {

class WindowSystem;
class Window;
class KeySink;
class Clipboard;

struct Form1Parts {
  TextBox& Text1;
  TextBox& txtHwnd;
  ListBox& lstWindow;
  Notifier& notifier;
  WindowSystem& windows;
  KeySink& keys;
  Clipboard& clipboard;
};

class Form1 {
 public:
  explicit Form1(const Form1Parts& parts);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Routes a click of any button of the layout to its handler; false if it has none.
  bool click(const layout::ControlSpec& control);

  void Form_Load();
  void ComposerReset();
  void Key_Click(int command);  // the 52 composing keys
  void cmdListWindows_Click();
  void lstWindow_Click();
  void HwndProp(WindowHandle lWindow);
  void cmdSendKeys_Click();
  void Command51_Click();  // COPY TO CLIPBOARD

  // Options of the window menu.
  void set_send_options(const delivery::SendOptions& options) { send_options_ = options; }
  const delivery::SendOptions& send_options() const { return send_options_; }
  // On: the composed text is sent with every reserved character typed as itself.
  void set_literal_reserved(bool on) { literal_reserved_ = on; }

  const keyboard::ComposerState& state() const { return state_; }
  WindowHandle hwndSelected() const { return hwndSelected_; }
  // Created on first use, with hwnd 0.
  Window& objWindow();

 private:
  Form1Parts parts_;
  keyboard::ComposerState state_;
  WindowHandle hwndSelected_ = 0;
  // What hwndSelected_ named when it was adopted, for the send to tell a reused handle.
  delivery::WindowIdentity picked_;
  std::unique_ptr<Window> objWindow_;
  delivery::SendOptions send_options_;
  bool literal_reserved_ = false;
};

}  // namespace keyrelay
