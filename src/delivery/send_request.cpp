/*
 * Turns a request into typed keys: `plan` settles the text and the target handle and passes both
 * to plan_send, and `send` types the resulting plan at once. A request with handle text goes to
 * that handle, one without it to the window in front at planning time. clipboard_text separately
 * yields either text or a message for the user.
 */
#include "delivery/send_request.h"

#include "core/message.h"
#include "delivery/clipboard.h"
#include "delivery/notation_escape.h"
#include "window_access/window_system.h"

namespace keyrelay::delivery {

std::variant<PlannedSend, SendResult> plan(const SendRequest& request,
                                           const SendServices& services,
                                           const WindowIdentity* picked) {
  // plan_send parses its text as notation, so literal text is escaped first: unescaped, "+a" would
  // type "A".
  const Text text = request.literal ? escape_notation(request.text) : request.text;
  if (request.handle_text) {
    return plan_send(*request.handle_text, text, services, picked, request.options);
  }

  // The window in front is read once, now: whatever comes to the front later is not typed
  // into, as for a window picked by handle.
  const WindowHandle front = services.windows.foreground_window();
  if (front == 0) {
    return SendResult{SendResult::Outcome::Refused,
                      Message() << "No window is in front, so nothing was typed. Bring the "
                                   "window to type into to the front, then try again."};
  }
  // check_target refuses keyrelay's windows too, but its message speaks of the list and typed
  // handles, which this path does not use.
  if (services.windows.process_of(front) == services.windows.own_process()) {
    return SendResult{SendResult::Outcome::Refused,
                      Message() << "keyrelay's own window is in front, so nothing was typed. "
                                   "Bring the window to type into to the front, then try again."};
  }
  // The handle goes in as text because plan_send reads it that way. `picked` is withheld, so an
  // earlier choice in the list cannot get the front window refused.
  return plan_send(decimal(front), text, services, nullptr, request.options);
}

SendResult send(const SendRequest& request, const SendServices& services,
                const WindowIdentity* picked) {
  std::variant<PlannedSend, SendResult> planned = plan(request, services, picked);
  if (SendResult* refusal = std::get_if<SendResult>(&planned)) return std::move(*refusal);
  // target_in_front keeps its default of false, so even a window already in front is raised and
  // waited for.
  return type_planned(std::get<PlannedSend>(planned), services);
}

ClipboardText clipboard_text(Clipboard& clipboard) {
  ClipboardContent content = clipboard.get_text();
  switch (content.status) {
    case ClipboardContent::Status::Text:
      // Empty text falls through to the empty-clipboard message, so a returned text has at least
      // one character.
      if (!content.text.empty()) return {std::move(content.text), {}};
      [[fallthrough]];
    case ClipboardContent::Status::Empty:
      return {std::nullopt, Message() << "The clipboard is empty, so nothing was typed. Copy the "
                                         "text to type, then try again."};
    case ClipboardContent::Status::NotText:
      return {std::nullopt, Message() << "The clipboard holds no text (perhaps a picture or "
                                         "files), so nothing was typed. Copy the text to type, "
                                         "then try again."};
    case ClipboardContent::Status::Busy:
      return {std::nullopt, Message() << "Another program is keeping the clipboard open, so "
                                         "nothing was typed. Try again in a moment."};
    case ClipboardContent::Status::Failed:
      break;
  }
  return {std::nullopt, Message() << "The clipboard could not be read, so nothing was typed. "
                                  << content.detail << " Try again."};
}

}  // namespace keyrelay::delivery
