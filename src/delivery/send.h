#pragma once
// What a send and a copy do, and what they check first: nothing is typed until the handle
// names another program's window that has come to the front and the whole text is known to
// be typable.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "core/types.h"
#include "delivery/key_events.h"
#include "delivery/send_options.h"
#include "window_access/window_identity.h"
#include "window_access/window_system.h"

namespace keyrelay::window_access {
class Window;
class WindowSystem;
}  // namespace keyrelay::window_access

namespace keyrelay::delivery {

class Clipboard;
class KeySink;
using window_access::WindowIdentity;

// How long the target may take to become the foreground window after it is raised, and how
// often that is looked at.
inline constexpr int kForegroundWaitMs = 1000;
inline constexpr int kForegroundPollMs = 10;

struct SendResult {
  enum class Outcome {
    Typed,     // every event was accepted (an empty text types none)
    Refused,   // a check failed: nothing was typed
    CutShort,  // the system took only part; every key it pressed was released again
    Stopped,   // another window came to the front, or the user clicked keyrelay: typing ended
  };
  Outcome outcome = Outcome::Typed;
  Text problem;  // for the user: what went wrong, what to do; empty when typed
  std::size_t events_sent = 0;
  std::size_t characters_typed = 0;  // strokes of the text sent in full (pauses not counted)
  // What the message asks the user to look at on the screen (the dialog a refused target waits
  // for), which the message must leave in sight; empty for none.
  std::optional<window_access::Rect> keep_in_sight = std::nullopt;
};

// A send expected to take longer than this shows its progress.
inline constexpr int kLongSendMs = 3000;

struct SendServices {
  window_access::WindowSystem& windows;
  KeySink& keys;
  window_access::Window& target;  // re-pointed at the handle read from the handle box
  // Where a long send shows its progress ("typed 20 of 300"); called with an empty text when
  // it ends. Optional.
  std::function<void(const Text&)> progress = {};
};

// A send whose checks have passed and whose keys are worked out on the target's layout; no
// window has been touched yet. A caller that knows the moment the typing is to start (the
// hotkey, while its chord is still held) makes the plan ahead and types it then.
struct PlannedSend {
  WindowHandle handle = 0;
  Text target_name;  // for the messages: the target as it was when the send was planned
  Expansion expansion;
  SendOptions options;
  std::size_t first_position = 0;  // of the text's first stroke, 0 for an empty text
};

// Reads the handle, checks the target and works out the keys: the plan, or the refusal with
// nothing typed. With `picked`, a handle equal to the picked one must still name a window of
// the same program and class.
std::variant<PlannedSend, SendResult> plan_send(TextView handle_text, TextView text,
                                                const SendServices& services,
                                                const WindowIdentity* picked = nullptr,
                                                const SendOptions& options = {});

// Raises the planned target, waits until it is in front with the focus, and types. With
// `target_in_front` the caller has just seen the target in front, where it was when the plan
// was made (the window in front that the hotkey types into): there is nothing to raise or wait
// for, and the typing starts at once. Either way each batch of keys goes only while the target
// is in front.
SendResult type_planned(const PlannedSend& plan, const SendServices& services,
                        bool target_in_front = false);

// Whether the planned target is still as the plan found it, for a plan made a moment before its
// typing (while the user's click was still under way): it shows, is not minimised, has opened
// no dialog and still answers. What cannot change for a window (its program, its level) is not
// read again. Reads what can change in one go, and awaits the window's answer to the question
// put by ask_if_still_as_planned, or asks it now when none was put.
bool still_as_planned(const PlannedSend& plan, window_access::WindowSystem& windows);

// Puts still_as_planned's question to the planned window's thread ahead of it, the moment the
// send is decided on (the click's release): the answer comes in while keyrelay's own window is
// still handling that release.
void ask_if_still_as_planned(const PlannedSend& plan, window_access::WindowSystem& windows);

// plan_send, then type_planned.
SendResult send_text(TextView handle_text, TextView text, const SendServices& services,
                     const WindowIdentity* picked = nullptr, const SendOptions& options = {});

// Empty when copied; otherwise the message for the user.
Text copy_text(TextView text, Clipboard& clipboard);

}  // namespace keyrelay::delivery
