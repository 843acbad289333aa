#include "main_window/form1.h"

namespace keyrelay::main_window {

// The window in front is taken as it is when typing starts: the user put it there before
// pressing the hotkey. Text1, the handle box and the list stay as they were.
void Form1::TypeClipboard() { flow().run(clipboard_request()); }

void Form1::ArmClipboard() { flow().arm(clipboard_request()); }

// As it stands, for the window in front.
send_flow::Request Form1::clipboard_request() const {
  send_flow::Request request;
  request.origin = send_flow::Origin::Hotkey;
  request.send = {{}, true, std::nullopt, send_options_};
  request.from_clipboard = true;
  return request;
}

}  // namespace keyrelay::main_window
