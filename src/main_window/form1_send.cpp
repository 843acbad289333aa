#include "delivery/notation_escape.h"
#include "delivery/send.h"

#include "main_window/copy_notice.h"
#include "main_window/form1.h"
#include "main_window/layout.h"

namespace keyrelay::main_window {

// Neither handler touches Text1, CAPS, SHFT, the caret or the focus: after a send the target
// is the active window, and after a copy the focus stays on the button.
void Form1::cmdSendKeys_Click() {
  const Text composed = parts_.Text1.text();
  const Text text = literal_reserved_ ? delivery::escape_notation(composed) : composed;
  // A long send shows its progress after the title, which comes back when it ends.
  auto progress = [this](const Text& status) {
    Text title(layout::kWindowTitle);
    if (!status.empty()) title += u" - " + status;
    parts_.notifier.set_title(title);
  };
  const delivery::SendResult result =
      delivery::send_text(parts_.txtHwnd.text(), text,
                          {parts_.windows, parts_.keys, objWindow(), progress}, &picked_,
                          send_options_);
  if (!result.problem.empty()) parts_.notifier.show_problem(result.problem);
}

void Form1::Command51_Click() {
  const Text text = parts_.Text1.text();
  const Text problem = delivery::copy_text(text, parts_.clipboard);
  if (!problem.empty()) {
    parts_.notifier.show_problem(problem);
    return;
  }
  parts_.notifier.show_notice(copy_notice(text));
}

}  // namespace keyrelay::main_window
