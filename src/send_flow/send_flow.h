#pragma once
// One send, from the press that asks for it to what follows it, whichever way it was asked for:
// the Send button (clicked, hovered or pressed from the keyboard), the switch while scanning,
// the clipboard hotkey and the command line. Each of them makes a Request and hands it here;
// nothing else in the program decides whether, where or when to type.
//
// The stages, in order:
//   arm       (optional) the checks and keys worked out ahead, while the press is still under
//             way (Send's mouse button down, the hotkey's chord held), so that typing can start
//             the moment it ends; nothing touched, nothing shown
//   wait      the wait before typing, counted down in the title; a click on keyrelay ends it
//   check     the armed plan when it is still fresh (see `fresh`), otherwise every check again
//   type      raise the target, wait for it, type, with progress for a long send; stops when
//             another window comes to the front or the user clicks keyrelay
//   result    the message, if there is one, clear of the dialog it names
//   after     learning what arrived; after a press of the switch, keyrelay back in front once
//             the target has read its keys, so that scanning goes on
// The target is always the window the request names: the handle the user chose, or for a
// request without one the window in front when it is checked, never one guessed afterwards.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/types.h"
#include "delivery/send.h"
#include "delivery/send_request.h"
#include "window_access/window_identity.h"

namespace keyrelay::window_access {
class Window;
class WindowSystem;
}  // namespace keyrelay::window_access
namespace keyrelay::delivery {
class Clipboard;
class KeySink;
}  // namespace keyrelay::delivery

namespace keyrelay::send_flow {

enum class Origin {
  SendButton,   // clicked, hovered or pressed from the keyboard
  Scanning,     // the Send button, pressed with the switch while scanning
  Hotkey,       // the clipboard hotkey
  CommandLine,  // a command line's /type or /clipboard
};

struct Request {
  Origin origin = Origin::SendButton;
  // The text, how it is read, the target as the user chose it (the handle box's text, or none
  // for the window in front) and the typing options.
  delivery::SendRequest send;
  // The text is the clipboard's, read when the send is checked (the request's own text is not
  // looked at).
  bool from_clipboard = false;
  // What the handle named when it was picked in the list; empty when it was not picked.
  window_access::WindowIdentity picked;
  // Seconds counted down before typing; 0 for none.
  int wait_s = 0;
  // What arrives is learned for the word suggestions (the text composed in keyrelay).
  bool learn = false;
};

// The caller's clock, in milliseconds from any fixed start.
class Clock {
 public:
  virtual ~Clock() = default;
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual std::int64_t now_ms() = 0;
};

// The system's monotonic clock.
Clock& steady_clock();

// Where a send shows what it has to say: the window (its title and message boxes) or the
// command line's output.
class SendView {
 public:
  virtual ~SendView() = default;
  SendView() = default;
  SendView(const SendView&) = delete;
  SendView& operator=(const SendView&) = delete;

  // Why nothing, or not everything, was typed; `keep_in_sight` is what the message asks the
  // user to look at, which it must not cover.
  virtual void show_problem(TextView message,
                            const std::optional<window_access::Rect>& keep_in_sight) = 0;
  // The wait before typing: the seconds left, then 0 when it is over.
  virtual void show_countdown(int seconds_left) { static_cast<void>(seconds_left); }
  // A long send's progress ("typed 20 of 300"), then empty when it ends.
  virtual void show_progress(const Text& status) { static_cast<void>(status); }
};

// What follows a send, for the roads that want it.
struct AfterSend {
  // A text that arrived whole in a window that is not a password box, for a request that
  // learns.
  std::function<void(TextView text)> learn = {};
  // After a request of the switch, whatever its outcome: the window keys were typed into (0
  // when none were), which is to read them before keyrelay takes the front back.
  std::function<void(WindowHandle typed_into)> give_front_back = {};
};

struct FlowServices {
  window_access::WindowSystem& windows;
  delivery::KeySink& keys;
  delivery::Clipboard& clipboard;
  window_access::Window& target;
  Clock& clock;
  SendView& view;
  AfterSend after = {};
};

struct Outcome {
  enum class Ended {
    Typed,      // every key went (an empty text types none)
    Refused,    // a check failed, or the clipboard had nothing to type: nothing was typed
    CutShort,   // the system took only part
    Stopped,    // another window came to the front, or the user clicked keyrelay
    Cancelled,  // the user clicked keyrelay during the wait before typing: nothing was typed
    Busy,       // another send was under way: this one was not made, and nothing was shown
  };
  Ended ended = Ended::Typed;
  Text problem;             // as shown; empty for none
  WindowHandle target = 0;  // the window planned for; 0 when refused before that
  std::size_t events_sent = 0;
  bool used_armed_plan = false;
};

// How old an armed plan may be when its typing starts: a send from a standing start waits no
// longer than this for its target to come to the front, so a target checked longer ago may
// have changed since.
inline constexpr int kArmedPlanMaxAgeMs = delivery::kForegroundWaitMs;

class SendFlow {
 public:
  explicit SendFlow(const FlowServices& services);
  SendFlow(const SendFlow&) = delete;
  SendFlow& operator=(const SendFlow&) = delete;

  // Works the request's checks and keys out ahead of its run; a request that would be refused
  // (or that waits before typing, and so would type long after) arms nothing, and its run
  // says why.
  void arm(const Request& request);
  // The press is ending (Send's mouse button let go): the armed target is asked to answer now,
  // so that its answer is in by the time the run looks for it.
  void confirm_soon();
  // Any other press drops what was armed.
  void disarm() { armed_.reset(); }
  bool armed() const { return armed_.has_value(); }
  bool running() const { return running_; }

  // Carries the request through every stage and says what became of it.
  Outcome run(const Request& request);

 private:
  struct Armed {
    Request request;
    delivery::PlannedSend plan;
    std::int64_t at_ms = 0;
  };
  // The one rule for taking a plan made ahead: made for this request, no older than
  // kArmedPlanMaxAgeMs, and its target still as the plan found it (and still in front, for a
  // request for the window in front, where that alone is read again).
  bool fresh(const Armed& armed, const Request& request);
  // The request with its text: the clipboard's, read now, when it asks for that; or the
  // clipboard's message.
  std::optional<delivery::SendRequest> text_of(const Request& request, Text& problem);
  bool count_down(int seconds);
  Outcome carry_out(const Request& request, std::optional<Armed> armed);
  void after(const Request& request, const Outcome& outcome);
  delivery::SendServices send_services();

  FlowServices services_;
  std::optional<Armed> armed_;
  bool running_ = false;
};

// Whether two requests ask for the same send (for a request of the clipboard, whatever the
// text: it is read when the send is checked).
bool same_send(const Request& a, const Request& b);

}  // namespace keyrelay::send_flow
