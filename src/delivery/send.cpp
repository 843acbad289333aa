#include "delivery/send.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "core/message.h"
#include "delivery/clean_keyboard.h"
#include "delivery/clipboard.h"
#include "delivery/handle_text.h"
#include "delivery/key_events.h"
#include "delivery/key_sink.h"
#include "delivery/notation.h"
#include "window_access/input_guard.h"
#include "window_access/keyrelay_windows.h"
#include "window_access/raise.h"
#include "window_access/window.h"
#include "window_access/window_identity.h"
#include "window_access/window_name.h"
#include "window_access/window_system.h"

namespace keyrelay::delivery {
namespace {

using window_access::in_front;
using window_access::LevelCheck;
using window_access::WindowSystem;
using window_access::WithHandle;

SendResult refused(Text problem, std::optional<window_access::Rect> in_sight = std::nullopt) {
  SendResult result{SendResult::Outcome::Refused, std::move(problem), 0};
  result.keep_in_sight = in_sight;
  return result;
}

// Why not to type into the target, and what on the screen the message asks the user to look
// at, which it must not cover.
struct Objection {
  Text problem;  // empty: none
  std::optional<window_access::Rect> in_sight = std::nullopt;
};

// A reason not to type into `handle`, or none. `picked` is what the handle named when it was
// picked in the list, if it was. `now` is set to what the handle names now; under Wine every
// read is a round trip to the server, so it is read once for the checks and the send's messages
// alike.
Objection check_target(WindowHandle handle, WindowSystem& windows, const WindowIdentity* picked,
                       std::optional<WindowIdentity>& now) {
  if (handle == 0) {
    return {Message() << "There is no window handle, so nothing was typed. Pick a window in the "
                         "list, or type its handle into the handle box, then send again."};
  }
  now = window_access::identify(handle, windows);
  // Only a stale handle names no process; the question is asked only then.
  if (now->process == 0 && !windows.is_window(handle)) {
    if (picked != nullptr && picked->handle == handle) {
      return {Message() << "The window " << window_access::window_name(*picked)
                        << " that was picked in the list has closed: no window has the handle "
                        << handle
                        << " now, so nothing was typed. Click Refresh List, pick the window "
                           "again, then send again."};
    }
    return {Message() << "No window has the handle " << handle
                      << ", so nothing was typed; it may have been closed. Click Refresh List, "
                         "pick the window again, then send again."};
  }
  // The window's thread answers while the other reads go on; its answer is awaited below.
  windows.ask_to_respond(handle);
  const Text target = window_access::window_name(*now, WithHandle::Yes);
  const WindowSystem::Showing showing = windows.showing(handle);
  // Another keyrelay's window is refused as this one's: its buttons would take the keys.
  if (window_access::is_keyrelay_window(*now, showing.top, windows)) {
    return {Message() << "The window " << target
                      << " is one of keyrelay's own windows, so nothing was typed. Pick the "
                         "window to type into in the list, or type its handle."};
  }
  // Windows drops the keys without a sign, so the send would seem to succeed.
  switch (window_access::compare_level(handle, now->process, windows)) {
    case LevelCheck::NotHigher:
      break;
    case LevelCheck::Higher:
      return {Message() << "The window " << target
                        << " belongs to a program that runs at a higher integrity level than "
                           "keyrelay (for example one started as administrator). Windows drops "
                           "every key typed into it from keyrelay, so nothing was typed. To type "
                           "into it, run keyrelay at the same level (as administrator too)."};
    case LevelCheck::Unreadable:
      return {Message() << "keyrelay cannot read the integrity level of the program that owns "
                           "the window "
                        << target
                        << ", as happens when it runs at a higher level than keyrelay (for "
                           "example one started as administrator). Windows would drop every key "
                           "typed into it from keyrelay, so nothing was typed. To type into it, "
                           "run keyrelay at the same level (as administrator too)."};
  }
  if (!showing.visible) {
    return {Message() << "The window " << target
                      << " is hidden, so typed keys could not reach it and nothing was typed. "
                         "Show the window, or pick another one."};
  }
  if (showing.top_minimized) {
    return {Message() << "The window " << target
                      << " is minimised, so typed keys would not reach it and nothing was typed. "
                         "Restore the window, then send again."};
  }
  // Read before the answer is awaited, to give the window's thread the time to answer; a
  // window that does not answer is refused as such first, dialog or not.
  const WindowHandle dialog =
      window_access::dialog_waited_for_top(showing.top, showing.top_enabled, windows);
  // Raising waits for the window's program; one that has stopped answering would freeze
  // keyrelay with it, and could not take the keys anyway.
  if (!windows.has_responded(handle)) {
    return {Message() << "The window " << target
                      << " does not respond: its program may be busy or hung, so nothing was "
                         "typed. Wait until it responds again, then send again."};
  }
  // Raising such a window would put it above its own dialog, and the keys would be lost or
  // press the dialog's buttons; the dialog is left in front as it is, and in sight.
  if (dialog != 0) {
    Objection objection{Message() << "The window " << target << " is waiting for its dialog "
                                  << window_access::window_name(dialog, windows)
                                  << " and takes no keys while it is open; typed into the "
                                     "dialog they could press its buttons, so nothing was "
                                     "typed. Answer or close the dialog, then send again."};
    if (window_access::Rect rect; windows.window_rect(dialog, rect)) objection.in_sight = rect;
    return objection;
  }
  return {};
}

// The key-ups the system would not take stay down for every program until someone releases
// them, so they are offered again a few times before giving up; returns those still refused.
constexpr int kReleaseTries = 10;
std::vector<KeyEvent> release(KeySink& keys, std::vector<KeyEvent> ups) {
  for (int attempt = 0; attempt < kReleaseTries && !ups.empty(); ++attempt) {
    if (attempt > 0) keys.wait(kForegroundPollMs);
    const std::size_t taken = std::min(keys.send(ups).count, ups.size());
    ups.erase(ups.begin(), ups.begin() + static_cast<std::ptrdiff_t>(taken));
  }
  return ups;
}

Text held_keys(const std::vector<KeyEvent>& ups) {
  Text names;
  for (const KeyEvent& up : ups) {
    if (!names.empty()) names += u", ";
    const char* name = "a typing key";
    if (up.kind == KeyEvent::Kind::Named) {
      const Key key = static_cast<Key>(up.value);
      if (key == Key::Shift) name = "Shift";
      if (key == Key::Control) name = "Ctrl";
      if (key == Key::Alt) name = "Alt";
      if (key == Key::CapsLock) name = "Caps Lock";
    }
    if (up.kind == KeyEvent::Kind::Held) {
      const HeldKey key = static_cast<HeldKey>(up.value);
      if (key == HeldKey::LeftShift || key == HeldKey::RightShift) name = "Shift";
      if (key == HeldKey::LeftControl || key == HeldKey::RightControl) name = "Ctrl";
      if (key == HeldKey::LeftAlt || key == HeldKey::RightAlt) name = "Alt";
      if (key == HeldKey::LeftWin || key == HeldKey::RightWin) name = "Windows";
    }
    append_ascii(names, name);
  }
  return names;
}

}  // namespace

namespace {

// One send in progress: the key events handed to the system so far and how the keyboard was
// when it began, so that every way out leaves it as it was.
class Typist {
 public:
  Typist(const SendServices& services, WindowHandle handle, Text target_name,
         const Expansion& expansion, const SendOptions& options, std::size_t first_position)
      : services_(services),
        handle_(handle),
        target_name_(std::move(target_name)),
        expansion_(expansion),
        options_(options),
        first_position_(first_position) {
    for (const Segment& segment : expansion.segments) {
      if (segment.size() == 1 && segment[0].kind == KeyEvent::Kind::Pause) {
        expected_ms_ += segment[0].value;
      } else {
        total_events_ += segment.size();
        expected_ms_ += options.key_delay_ms;
      }
    }
  }

  SendResult run(const KeyboardState& before) {
    if (!clean_keyboard(before)) {
      return finish(SendResult::Outcome::CutShort,
                    Message() << "Nothing was typed into the window " << target_name_
                              << ": the system did not accept keyrelay's keys, perhaps because "
                                 "another program blocks input. Try again.");
    }
    const bool long_send = expected_ms_ > kLongSendMs && services_.progress;
    for (std::size_t i = 0; i < expansion_.segments.size(); ++i) {
      const Segment& segment = expansion_.segments[i];
      if (long_send) show_progress();
      const bool is_pause = segment.size() == 1 && segment[0].kind == KeyEvent::Kind::Pause;
      if (is_pause) {
        if (services_.keys.pause(segment[0].value)) return stopped_by_user();
      }
      if (!in_front(handle_, services_.windows)) return stopped_by_window();
      if (is_pause) {
        typed_ = expansion_.strokes_done[i];
        continue;
      }
      const Accepted taken = services_.keys.send(segment);
      result_.events_sent += std::min(taken.count, segment.size());
      if (taken.count < segment.size()) return cut_short(segment, taken);
      typed_ = expansion_.strokes_done[i];
      if (options_.key_delay_ms > 0 && i + 1 < expansion_.segments.size()) {
        if (services_.keys.pause(options_.key_delay_ms)) return stopped_by_user();
      }
    }
    return finish(SendResult::Outcome::Typed, {});
  }

 private:
  // Lets go of the modifiers the user still holds and takes Caps Lock out of play.
  bool clean_keyboard(const KeyboardState& state) {
    if (!hand_over(releases_of_held(state))) return false;
    if (!state.caps_lock) return true;
    if (!hand_over(caps_lock_toggle())) return false;
    caps_off_ = true;
    return true;
  }

  // Hands over events that must all arrive (releases and toggles), offering the rest again a
  // few times; false if some were still refused.
  bool hand_over(std::vector<KeyEvent> events) {
    if (events.empty()) return true;
    still_down_ = release(services_.keys, std::move(events));
    return still_down_.empty();
  }

  void restore_keyboard() {
    if (!caps_off_) return;
    caps_off_ = false;
    if (!release(services_.keys, caps_lock_toggle()).empty()) caps_lost_ = true;
  }

  void show_progress() {
    services_.progress(Message() << "typing " << typed_ << " of " << expansion_.strokes
                                 << " characters; click here to stop");
  }

  Text typed_part() const {
    return Message() << typed_ << " of " << expansion_.strokes << " characters were typed";
  }
  Text rest_after_typed() const {
    // The position of the first stroke not typed: the next_position of the last segment that
    // completed `typed_` strokes, or the very first stroke.
    std::size_t next = 0;
    bool found = false;
    for (std::size_t i = 0; i < expansion_.strokes_done.size(); ++i) {
      if (expansion_.strokes_done[i] == typed_) {
        next = expansion_.next_position[i];
        found = true;
      }
    }
    if (!found) next = first_position_;
    if (next == 0) return {};
    return Message() << "; the rest, from character " << next << " on, was not";
  }

  SendResult stopped_by_window() {
    const WindowHandle front = services_.windows.foreground_window();
    // A click on keyrelay's window brings it to the front: the user asked to stop.
    if (front != 0 && services_.windows.process_of(front) == services_.windows.own_process()) {
      return stopped_by_user();
    }
    Message message;
    if (front != 0) {
      message << "Typing stopped because another window, "
              << window_access::window_name(front, services_.windows)
              << ", came to the front: " << typed_part() << rest_after_typed()
              << ". Nothing was typed into that window.";
    } else {
      message << "Typing stopped because no window is in front any more: " << typed_part()
              << rest_after_typed() << ".";
    }
    return finish(SendResult::Outcome::Stopped,
                  message << " Check what arrived in the window " << target_name_
                          << ", then send the rest.");
  }

  SendResult stopped_by_user() {
    return finish(SendResult::Outcome::Stopped,
                  Message() << "Typing into the window " << target_name_
                            << " stopped: you clicked keyrelay's window. " << typed_part()
                            << rest_after_typed() << ".");
  }

  SendResult cut_short(const Segment& segment, const Accepted& taken) {
    still_down_ = release(services_.keys, releases_after(segment, taken.count));
    Text problem = Message() << "Only part of the text was typed into the window "
                             << target_name_ << ": the system accepted " << result_.events_sent
                             << " of " << total_events_
                             << " key events, perhaps because another program blocks input. "
                                "Check what arrived there before sending again.";
    if (!taken.failure.empty()) {
      problem = Message() << problem << " The system said: " << taken.failure << ".";
    }
    return finish(SendResult::Outcome::CutShort, std::move(problem));
  }

  SendResult finish(SendResult::Outcome outcome, Text problem) {
    restore_keyboard();
    if (services_.progress && expected_ms_ > kLongSendMs) services_.progress({});
    result_.outcome = outcome;
    result_.characters_typed = typed_;
    result_.problem = std::move(problem);
    if (!still_down_.empty()) {
      result_.problem = Message() << result_.problem << " These keys may still be held down: "
                                  << held_keys(still_down_)
                                  << ". Press and release each of them once.";
    }
    if (caps_lost_) {
      result_.problem = Message() << result_.problem
                                  << (result_.problem.empty() ? "" : " ")
                                  << "Caps Lock was turned off for typing and could not be "
                                     "turned on again: press Caps Lock once.";
    }
    return result_;
  }

 private:
  const SendServices& services_;
  WindowHandle handle_;
  Text target_name_;  // for the messages: the target as it was when the send began
  const Expansion& expansion_;
  SendOptions options_;
  std::size_t first_position_;  // of the text's first stroke, 0 for an empty text
  SendResult result_;
  std::size_t total_events_ = 0;
  std::int64_t expected_ms_ = 0;
  std::size_t typed_ = 0;
  bool caps_off_ = false;
  bool caps_lost_ = false;
  std::vector<KeyEvent> still_down_;
};

}  // namespace

std::variant<PlannedSend, SendResult> plan_send(TextView handle_text, TextView text,
                                                const SendServices& services,
                                                const WindowIdentity* picked,
                                                const SendOptions& options) {
  const HandleReading reading = read_handle(handle_text);
  if (!reading.handle) return refused(Message() << reading.problem << " Nothing was typed.");
  const WindowHandle handle = *reading.handle;
  std::optional<WindowIdentity> now;
  if (Objection objection = check_target(handle, services.windows, picked, now);
      !objection.problem.empty()) {
    return refused(std::move(objection.problem), objection.in_sight);
  }
  if (picked != nullptr && picked->handle == handle &&
      (now->process != picked->process || now->class_name != picked->class_name)) {
    return refused(Message() << "The window " << window_access::window_name(*picked)
                             << " that was picked in the list has closed, and its handle "
                             << handle << " now names another window, "
                             << window_access::window_name(*now)
                             << ", so nothing was typed. Click Refresh List, pick the window "
                                "again, then send again.");
  }

  const Notation notation = parse_notation(text);
  if (notation.error) return refused(Message() << "Nothing was typed. " << notation.error->message);
  const TargetKeyboard keyboard = services.keys.keyboard_of(handle);
  const Typing typing{options.mode, &keyboard.layout, keyboard.ime_open};
  // With a key delay every key press is a segment of its own, followed by the pause.
  Expansion expansion =
      expand(notation.strokes, typing, options.key_delay_ms > 0 ? 1 : kSegmentEvents);
  if (expansion.error) {
    return refused(Message() << "Nothing was typed. " << expansion.error->message);
  }
  return PlannedSend{handle,
                     window_access::window_name(*now, WithHandle::Yes),
                     std::move(expansion),
                     options,
                     notation.strokes.empty() ? 0 : notation.strokes.front().position};
}

SendResult type_planned(const PlannedSend& plan, const SendServices& services,
                        bool target_in_front) {
  const WindowHandle handle = plan.handle;
  // Read while keyrelay's thread still has the keyboard: the click on Send came through it.
  const KeyboardState before = services.keys.keyboard_state();

  services.target.hwnd = handle;
  if (!target_in_front) {
    window_access::raise(services.target, services.windows);
    for (int waited = 0; !in_front(handle, services.windows);
         waited += services.keys.wait_for_window_change(kForegroundPollMs)) {
      if (waited >= kForegroundWaitMs) {
        return refused(Message() << "The window " << plan.target_name
                                 << " did not come to the front, so nothing was typed. Bring it "
                                    "to the front once yourself, then send again.");
      }
    }
    // The foreground can change a moment before the target's thread has taken the focus and
    // caught up with its activation; keys sent in between can reach it with a modifier
    // already let go again (Wine resyncs the modifiers when the focus arrives). So the send
    // waits for the focus and for the target to answer once more. The target's activation
    // reaches its thread before a message sent now, so its answer comes once it has caught
    // up; the question is put before the focus is looked for, so that the answer comes in
    // meanwhile. A program that keeps no focus window is still typed into after the wait, as
    // before; once the focus had to be waited for, the window is asked once more after it came.
    services.windows.ask_to_respond(handle);
    bool waited_for_focus = false;
    for (int waited = 0;
         !services.windows.has_focus_within(handle) && waited < kForegroundWaitMs;
         waited += services.keys.wait_for_window_change(kForegroundPollMs)) {
      waited_for_focus = true;
    }
    services.windows.has_responded(handle);
    if (waited_for_focus) services.windows.responds(handle);
  }

  Typist typist(services, handle, plan.target_name, plan.expansion, plan.options,
                plan.first_position);
  return typist.run(before);
}

void ask_if_still_as_planned(const PlannedSend& plan, WindowSystem& windows) {
  windows.ask_to_respond(plan.handle);
}

bool still_as_planned(const PlannedSend& plan, WindowSystem& windows) {
  const WindowSystem::Showing showing = windows.showing(plan.handle);
  const bool shows = showing.visible && !showing.top_minimized && showing.top_enabled;
  // Awaited even when the window no longer shows, so the question is never left open.
  const bool answers = windows.has_responded(plan.handle);
  return shows && answers;
}

SendResult send_text(TextView handle_text, TextView text, const SendServices& services,
                     const WindowIdentity* picked, const SendOptions& options) {
  std::variant<PlannedSend, SendResult> plan =
      plan_send(handle_text, text, services, picked, options);
  if (SendResult* refusal = std::get_if<SendResult>(&plan)) return std::move(*refusal);
  return type_planned(std::get<PlannedSend>(plan), services);
}

Text copy_text(TextView text, Clipboard& clipboard) {
  const ClipboardResult result = clipboard.put_text(text);
  switch (result.status) {
    case ClipboardResult::Status::Done:
      return {};
    case ClipboardResult::Status::Busy:
      return Message() << "The text was not copied: another program is keeping the clipboard "
                          "open. Try again in a moment.";
    case ClipboardResult::Status::Failed:
      break;
  }
  return Message() << "The text was not copied to the clipboard. " << result.detail
                   << " Try again.";
}

}  // namespace keyrelay::delivery
