#include "main_window/form1.h"

#include "window_access/window.h"

namespace keyrelay {

Form1::Form1(const Form1Parts& parts) : parts_(parts) {}
Form1::~Form1() = default;

Window& Form1::objWindow() {
  if (!objWindow_) objWindow_ = std::make_unique<Window>(parts_.windows);
  return *objWindow_;
}

bool Form1::click(const layout::ControlSpec& control) {
  if (control.name == "cmdListWindows") {
    cmdListWindows_Click();
  } else if (control.name == "cmdSendKeys") {
    cmdSendKeys_Click();
  } else if (control.command == 51) {
    Command51_Click();
  } else if (keyboard::find_key(control.command) != nullptr) {
    Key_Click(control.command);
  } else {
    return false;
  }
  return true;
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
  const keyboard::Key* key = keyboard::find_key(command);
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

}  // namespace keyrelay
