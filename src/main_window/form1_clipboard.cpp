#include "delivery/send_request.h"
#include "main_window/form1.h"

namespace keyrelay::main_window {

// The window in front is taken as it is when typing starts: the user put it there before
// pressing the hotkey. Text1, the handle box and the list stay as they were.
void Form1::TypeClipboard() {
  delivery::ClipboardText clipboard = delivery::clipboard_text(parts_.clipboard);
  if (!clipboard.text) {
    parts_.notifier.show_problem(clipboard.problem);
    return;
  }
  const delivery::SendRequest request{std::move(*clipboard.text), true, std::nullopt,
                                      send_options_};
  const delivery::SendResult result = delivery::send(
      request,
      {parts_.windows, parts_.keys, objWindow(), [this](const Text& status) { show_progress(status); }});
  show_problem_of(result);
}

}  // namespace keyrelay::main_window
