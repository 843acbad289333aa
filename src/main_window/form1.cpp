#include "main_window/form1.h"

#include "window_access/window.h"

namespace keyrelay::main_window {

Form1::Form1(const Form1Parts& parts) : parts_(parts) {}
Form1::~Form1() = default;

Window& Form1::objWindow() {
  if (!objWindow_) objWindow_ = std::make_unique<Window>(parts_.windows);
  return *objWindow_;
}

bool Form1::click(const layout::ControlSpec& control) {
  switch (control.action) {
    case layout::Action::ComposeKey:
      Key_Click(control.command);
      return true;
    case layout::Action::ListWindows:
      cmdListWindows_Click();
      return true;
    case layout::Action::SendKeys:
      cmdSendKeys_Click();
      return true;
    case layout::Action::CopyToClipboard:
      Command51_Click();
      return true;
    case layout::Action::None:
      break;
  }
  return false;
}

void Form1::Form_Load() {
  ComposerReset();
  cmdListWindows_Click();
}

void Form1::ComposerReset() {
  parts_.Text1.set_text(u"");
  state_.CAPS = 0;
  state_.SHFT = 0;
}

void Form1::Key_Click(int command) {
  const keyboard::KeyRow* key = keyboard::find_key(command);
  if (key == nullptr) return;
  const Text before = parts_.Text1.text();
  const keyboard::Edit edit = keyboard::press(*key, before, state_);
  if (edit.keep != before.size() || !edit.tail.empty()) {
    parts_.Text1.replace_tail(edit.keep, edit.tail);
  }
  if (edit.after == keyboard::After::CaretToEnd) {
    parts_.Text1.set_caret(edit.keep + edit.tail.size());
  }
  parts_.Text1.focus();
}

}  // namespace keyrelay::main_window
