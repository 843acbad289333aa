#include "delivery/notation_escape.h"
#include "delivery/send.h"

#include "main_window/form1.h"

namespace keyrelay::main_window {

// Neither handler touches Text1, CAPS, SHFT, the caret or the focus: after a send the target
// is the active window, and after a copy the focus stays on the button.
void Form1::cmdSendKeys_Click() {
  const Text composed = parts_.Text1.text();
  const Text text = literal_reserved_ ? delivery::escape_notation(composed) : composed;
  const delivery::SendResult result =
      delivery::send_text(parts_.txtHwnd.text(), text,
                          {parts_.windows, parts_.keys, objWindow()}, &picked_);
  if (!result.problem.empty()) parts_.notifier.show_problem(result.problem);
}

void Form1::Command51_Click() {
  const Text problem = delivery::copy_text(parts_.Text1.text(), parts_.clipboard);
  if (!problem.empty()) parts_.notifier.show_problem(problem);
}

}  // namespace keyrelay::main_window
