#pragma once
// The main window's behaviour: one handler per control event, working on the controls through
// the toolkit seam. The Win32 window (win32/) only routes events here.
//
// Form1, its controls (Text1, Command1 ... Command53, cmdSendKeys, lstWindow, cmdListWindows,
// txtHwnd), its handlers, HwndProp and the CAPS/SHFT states keep their fixed names (the names
// users and tests know them by): those names stop at this boundary, and everything behind it
// uses this code base's own naming.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/types.h"
#include "delivery/send.h"
#include "delivery/send_options.h"
#include "delivery/send_request.h"
#include "keyboard/composer.h"
#include "layout/layout.h"
#include "controls/toolkit.h"
#include "suggestion_row/word_suggestions.h"
#include "send_flow/send_flow.h"
#include "window_access/window_identity.h"

namespace keyrelay::window_access {
class WindowSystem;
class Window;
}  // namespace keyrelay::window_access
namespace keyrelay::delivery {
class KeySink;
class Clipboard;
}  // namespace keyrelay::delivery

namespace keyrelay::main_window {

using delivery::Clipboard;
using delivery::KeySink;
using window_access::Window;
using window_access::WindowSystem;

struct Form1Parts {
  TextBox& Text1;
  TextBox& txtHwnd;
  ListBox& lstWindow;
  Notifier& notifier;
  WindowSystem& windows;
  KeySink& keys;
  Clipboard& clipboard;
  // The send flow's clock; the system's when not given.
  send_flow::Clock* clock = nullptr;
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
  // The mouse button went down on Send: the send is armed now (send_flow), so that the click's
  // release types at once. The plan is taken only by the Send click that comes next, for the
  // same text, handle and options, and only while still fresh; any other press drops it.
  void cmdSendKeys_Press();
  // The mouse button was let go over Send: the armed target is asked to answer now, while the
  // button itself still takes the release, so the click finds the answer in.
  void cmdSendKeys_Release();
  void ForgetPressedSend();
  void Command51_Click();  // COPY TO CLIPBOARD
  void Suggestion_Click(int index);  // one of the row of word suggestions, 0 to 4
  // The box's text changed, by a key or typed or pasted into it.
  void Text1_Change();

  // The row of word suggestions: shown and kept up to date while set (the window menu's
  // option), nullptr while off.
  void set_word_suggestions(WordSuggestions* suggestions);

  // How sends type from now on (the window menu's typing mode and key delay).
  void set_send_options(const delivery::SendOptions& options) { send_options_ = options; }
  const delivery::SendOptions& send_options() const { return send_options_; }
  // On: the composed text is sent with every reserved character typed as itself.
  void set_literal_reserved(bool on) { literal_reserved_ = on; }
  // Seconds Send counts down in the title bar before it types; 0: none.
  void set_wait_before_typing(int seconds) { wait_before_typing_s_ = seconds; }
  // While scanning is on, Send can only have been pressed with the switch: its send gives
  // keyrelay the front back afterwards (give_front_back), so the next press reaches it.
  void set_scanning(bool on) { scanning_ = on; }
  // After a send made with the switch: the window typed into (0 for none) reads its keys, then
  // keyrelay takes the front back. Set by the Win32 window.
  std::function<void(WindowHandle typed_into)> give_front_back;
  // On: the list holds only windows to type into, and is filled again when this changes.
  void set_list_only_to_type_into(bool on);

  // The clipboard hotkey: types the clipboard's text as it stands into the window in front,
  // with the send options and every check of a send.
  void TypeClipboard();
  // The same send armed while the chord is still held (the clipboard read, the window in front
  // checked, the keys worked out; nothing touched, nothing shown), so that typing can start
  // the moment it is let go: TypeClipboard then types the armed plan while it is fresh and its
  // target still the window in front, and otherwise does it all again and says what it says.
  void ArmClipboard();

  // Every send of this window goes through here.
  send_flow::SendFlow& flow();
  // The flow's clock from now on (a test's); drops whatever was armed.
  void set_clock(send_flow::Clock& clock);

  const keyboard::ComposerState& state() const { return state_; }
  // What the box holds, and the row of suggestions while it is on: for scanning's likely keys.
  Text composed() const { return parts_.Text1.text(); }
  const WordSuggestions* word_suggestions() const { return suggestions_; }
  WindowHandle hwndSelected() const { return hwndSelected_; }
  // Created on first use, with hwnd 0.
  Window& objWindow();

 private:
  Form1Parts parts_;
  keyboard::ComposerState state_;
  WindowHandle hwndSelected_ = 0;
  // What hwndSelected_ named when it was adopted, for the send to tell a reused handle.
  window_access::WindowIdentity picked_;
  std::unique_ptr<Window> objWindow_;
  delivery::SendOptions send_options_;
  bool literal_reserved_ = false;
  int wait_before_typing_s_ = 0;
  bool scanning_ = false;
  class SendView;
  std::unique_ptr<SendView> send_view_;
  std::unique_ptr<send_flow::SendFlow> flow_;
  bool list_only_to_type_into_ = false;

  // What a send of Send and of the clipboard asks for.
  send_flow::Request send_request() const;
  send_flow::Request clipboard_request() const;
  void refresh_suggestions();
  void learn(TextView text);
  WordSuggestions* suggestions_ = nullptr;
  // The box's text right after a suggestion was pressed: a punctuation key that follows it
  // takes the place of the suggestion's space.
  std::optional<Text> after_suggestion_;
};

}  // namespace keyrelay::main_window
