#include <utility>
#include <variant>

#include "core/message.h"
#include "delivery/handle_text.h"
#include "delivery/key_sink.h"
#include "delivery/send_request.h"

#include "main_window/copy_notice.h"
#include "main_window/form1.h"
#include "main_window/layout.h"

namespace keyrelay::main_window {

void Form1::cmdSendKeys_Press() {
  pressed_send_.reset();
  // A send that counts down first would type long after the plan was made.
  if (wait_before_typing_s_ > 0) return;
  delivery::SendRequest request = send_request();
  std::variant<delivery::PlannedSend, delivery::SendResult> plan =
      delivery::plan(request, send_services(), &picked_);
  // A refusal is left to the click, which makes the whole send again and says why.
  if (auto* planned = std::get_if<delivery::PlannedSend>(&plan)) {
    pressed_send_ = PressedSend{std::move(request), picked_, std::move(*planned)};
  }
}

void Form1::cmdSendKeys_Release() {
  if (pressed_send_) delivery::ask_if_still_as_planned(pressed_send_->plan, parts_.windows);
}

delivery::SendRequest Form1::send_request() const {
  return {parts_.Text1.text(), literal_reserved_, parts_.txtHwnd.text(), send_options_};
}

delivery::SendServices Form1::send_services() {
  return {parts_.windows, parts_.keys, objWindow(),
          [this](const Text& status) { show_progress(status); }};
}

// Neither handler touches Text1, CAPS, SHFT, the caret or the focus: after a send the target
// is the active window, and after a copy the focus stays on the button.
void Form1::cmdSendKeys_Click() {
  std::optional<PressedSend> pressed = std::exchange(pressed_send_, std::nullopt);
  if (!count_down()) return;
  const delivery::SendRequest request = send_request();
  const delivery::SendServices services = send_services();
  // The plan made when the button went down, if nothing it rests on has changed since; a
  // target that changed meanwhile gets the whole send again, with its checks and messages.
  const bool planned = pressed && pressed->request == request && pressed->picked == picked_ &&
                       delivery::still_as_planned(pressed->plan, parts_.windows);
  const delivery::SendResult result = planned ? delivery::type_planned(pressed->plan, services)
                                              : delivery::send(request, services, &picked_);
  if (result.problem.empty()) {
    // What arrived is learned, unless it went into a password box.
    if (suggestions_ != nullptr && result.outcome == delivery::SendResult::Outcome::Typed) {
      const auto target = request.handle_text
                              ? delivery::read_handle(*request.handle_text).handle
                              : std::nullopt;
      if (target && !parts_.windows.focus_is_password(*target)) learn(request.text);
    }
    return;
  }
  show_problem_of(result);
}

void Form1::show_problem_of(const delivery::SendResult& result) {
  if (result.problem.empty()) return;
  if (const auto& dialog = result.keep_in_sight) {
    parts_.notifier.show_problem_clear_of(
        result.problem, ScreenRect{dialog->left, dialog->top, dialog->right, dialog->bottom});
    return;
  }
  parts_.notifier.show_problem(result.problem);
}

// A long send shows its progress after the title, which comes back when it ends.
void Form1::show_progress(const Text& status) {
  Text title(layout::kWindowTitle);
  if (!status.empty()) title += u" - " + status;
  parts_.notifier.set_title(title);
}

bool Form1::count_down() {
  for (int left = wait_before_typing_s_; left > 0; --left) {
    parts_.notifier.set_title(Text(Message() << "Typing in " << left) + u"\u2026");
    // A click on keyrelay's window ends the pause early and is used up by it.
    if (parts_.keys.pause(1000)) {
      parts_.notifier.set_title(layout::kWindowTitle);
      return false;
    }
  }
  if (wait_before_typing_s_ > 0) parts_.notifier.set_title(layout::kWindowTitle);
  return true;
}

void Form1::Command51_Click() {
  const Text text = parts_.Text1.text();
  const Text problem = delivery::copy_text(text, parts_.clipboard);
  if (!problem.empty()) {
    parts_.notifier.show_problem(problem);
    return;
  }
  parts_.notifier.show_notice(copy_notice(text));
  learn(text);
}

}  // namespace keyrelay::main_window
