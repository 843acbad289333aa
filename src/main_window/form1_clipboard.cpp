#include "delivery/send_request.h"
#include "main_window/form1.h"
#include "window_access/window_system.h"

namespace keyrelay::main_window {

// The window in front is taken as it is when typing starts: the user put it there before
// pressing the hotkey. Text1, the handle box and the list stay as they were.
void Form1::TypeClipboard() {
  delivery::ClipboardText clipboard = delivery::clipboard_text(parts_.clipboard);
  if (!clipboard.text) {
    parts_.notifier.show_problem(clipboard.problem);
    return;
  }
  const delivery::SendResult result =
      delivery::send(clipboard_request(std::move(*clipboard.text)), send_services());
  show_problem_of(result);
}

std::optional<delivery::PlannedSend> Form1::PlanClipboard() {
  delivery::ClipboardText clipboard = delivery::clipboard_text(parts_.clipboard);
  if (!clipboard.text) return std::nullopt;
  std::variant<delivery::PlannedSend, delivery::SendResult> planned =
      delivery::plan(clipboard_request(std::move(*clipboard.text)), send_services());
  if (auto* plan = std::get_if<delivery::PlannedSend>(&planned)) return std::move(*plan);
  return std::nullopt;
}

void Form1::TypeClipboard(const std::optional<delivery::PlannedSend>& plan, int plan_age_ms) {
  if (!plan || plan_age_ms < 0 || plan_age_ms > delivery::kForegroundWaitMs ||
      parts_.windows.foreground_window() != plan->handle) {
    TypeClipboard();
    return;
  }
  show_problem_of(delivery::type_planned(*plan, send_services(), true));
}

// As it stands, for the window in front.
delivery::SendRequest Form1::clipboard_request(Text text) const {
  return {std::move(text), true, std::nullopt, send_options_};
}

}  // namespace keyrelay::main_window
