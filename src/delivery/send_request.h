#pragma once
// One send as every way into it asks for it (the Send button, the clipboard hotkey, the
// command line): what to type, how, and where. All of them end in the same send_text, with
// the same checks and messages.

#include <optional>

#include "core/types.h"
#include "delivery/send.h"
#include "delivery/send_options.h"

namespace keyrelay::delivery {

class Clipboard;

struct SendRequest {
  Text text;
  // Typed as it stands: every reserved character of the notation as itself, a line break as
  // one Enter and a tab as Tab. Otherwise the text is keystroke notation.
  bool literal = false;
  // The target's handle as the handle box holds it, read the same way; empty for the window
  // in front when typing starts.
  std::optional<Text> handle_text;
  SendOptions options;

  friend bool operator==(const SendRequest&, const SendRequest&) = default;
};

SendResult send(const SendRequest& request, const SendServices& services,
                const WindowIdentity* picked = nullptr);

// The checks and keys of `send`, without typing (see plan_send); a request for the window in
// front plans for the window in front now.
std::variant<PlannedSend, SendResult> plan(const SendRequest& request,
                                           const SendServices& services,
                                           const WindowIdentity* picked = nullptr);

// The clipboard's text, to be typed as it stands; or, when there is none to type, the message
// for the user.
struct ClipboardText {
  std::optional<Text> text;
  Text problem;
};
ClipboardText clipboard_text(Clipboard& clipboard);

}  // namespace keyrelay::delivery
