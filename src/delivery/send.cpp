#include "delivery/send.h"

#include <algorithm>

#include "core/message.h"
#include "delivery/clipboard.h"
#include "delivery/handle_text.h"
#include "delivery/key_events.h"
#include "delivery/key_sink.h"
#include "delivery/notation.h"
#include "window_access/input_guard.h"
#include "window_access/raise.h"
#include "window_access/window.h"
#include "window_access/window_identity.h"
#include "window_access/window_system.h"

namespace keyrelay::delivery {
namespace {

using window_access::in_front;
using window_access::LevelCheck;
using window_access::WindowSystem;

SendResult refused(Text problem) {
  return {SendResult::Outcome::Refused, std::move(problem), 0};
}

// A reason not to type into `handle`, or empty.
Text check_target(WindowHandle handle, WindowSystem& windows) {
  if (handle == 0) {
    return Message() << "There is no window handle, so nothing was typed. Pick a window in the "
                        "list, or type its handle into the handle box, then send again.";
  }
  if (!windows.is_window(handle)) {
    return Message() << "No window has the handle " << handle
                     << ", so nothing was typed; it may have been closed. Click Refresh List, "
                        "pick the window again, then send again.";
  }
  if (windows.process_of(handle) == windows.own_process()) {
    return Message() << "The handle " << handle
                     << " names one of keyrelay's own windows, so nothing was typed. Pick the "
                        "window to type into in the list, or type its handle.";
  }
  // Windows drops the keys without a sign, so the send would seem to succeed.
  switch (window_access::compare_level(handle, windows)) {
    case LevelCheck::NotHigher:
      break;
    case LevelCheck::Higher:
      return Message() << "The window " << handle
                       << " belongs to a program that runs at a higher integrity level than "
                          "keyrelay (for example one started as administrator). Windows drops "
                          "every key typed into it from keyrelay, so nothing was typed. To type "
                          "into it, run keyrelay at the same level (as administrator too).";
    case LevelCheck::Unreadable:
      return Message() << "keyrelay cannot read the integrity level of the program that owns "
                          "the window "
                       << handle
                       << ", as happens when it runs at a higher level than keyrelay (for "
                          "example one started as administrator). Windows would drop every key "
                          "typed into it from keyrelay, so nothing was typed. To type into it, "
                          "run keyrelay at the same level (as administrator too).";
  }
  if (!windows.is_visible(handle)) {
    return Message() << "The window " << handle
                     << " is hidden, so typed keys could not reach it and nothing was typed. "
                        "Show the window, or pick another one.";
  }
  const WindowHandle root = windows.root_of(handle);
  if (windows.is_minimized(root != 0 ? root : handle)) {
    return Message() << "The window " << handle
                     << " is minimised, so typed keys would not reach it and nothing was typed. "
                        "Restore the window, then send again.";
  }
  // Raising waits for the window's program; one that has stopped answering would freeze
  // keyrelay with it, and could not take the keys anyway.
  if (!windows.responds(handle)) {
    return Message() << "The window " << handle
                     << " does not respond: its program may be busy or hung, so nothing was "
                        "typed. Wait until it responds again, then send again.";
  }
  // Raising such a window would put it above its own dialog, and the keys would be lost or
  // press the dialog's buttons; the dialog is left in front as it is.
  if (const WindowHandle dialog = window_access::dialog_waited_for(handle, windows); dialog != 0) {
    window_access::Window popup(windows);
    popup.hwnd = dialog;
    const Text title = popup.GetText();
    Message message;
    message << "The window " << handle << " is waiting for its dialog ";
    if (title.empty()) {
      message << "(a window without a title, handle " << dialog << ")";
    } else {
      message << "\"" << title << "\"";
    }
    return message << " and takes no keys while it is open; typed into the dialog they could "
                      "press its buttons, so nothing was typed. Answer or close the dialog, "
                      "then send again.";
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
    }
    append_ascii(names, name);
  }
  return names;
}

}  // namespace

SendResult send_text(TextView handle_text, TextView text, const SendServices& services,
                     const WindowIdentity* picked) {
  const HandleReading reading = read_handle(handle_text);
  if (!reading.handle) return refused(Message() << reading.problem << " Nothing was typed.");
  const WindowHandle handle = *reading.handle;
  if (Text problem = check_target(handle, services.windows); !problem.empty()) {
    return refused(std::move(problem));
  }
  if (picked != nullptr && picked->handle == handle) {
    const WindowIdentity now = window_access::identify(handle, services.windows);
    if (now.process != picked->process || now.class_name != picked->class_name) {
      return refused(Message() << "The window picked with the handle " << handle
                               << " has closed, and the handle now names another window, so "
                                  "nothing was typed. Click Refresh List, pick the window again, "
                                  "then send again.");
    }
  }

  const Notation notation = parse_notation(text);
  if (notation.error) return refused(Message() << "Nothing was typed. " << notation.error->message);
  const Expansion expansion = expand(
      notation.strokes, [&](char32_t c) { return services.keys.layout_key(c); });
  if (expansion.error) {
    return refused(Message() << "Nothing was typed. " << expansion.error->message);
  }

  services.target.hwnd = handle;
  window_access::raise(services.target, services.windows);
  for (int waited = 0; !in_front(handle, services.windows); waited += kForegroundPollMs) {
    if (waited >= kForegroundWaitMs) {
      return refused(Message() << "The window " << handle
                               << " did not come to the front, so nothing was typed. Bring it "
                                  "to the front once yourself, then send again.");
    }
    services.keys.wait(kForegroundPollMs);
  }

  SendResult result;
  std::size_t total = 0;
  for (const Segment& segment : expansion.segments) total += segment.size();
  for (const Segment& segment : expansion.segments) {
    const Accepted taken = services.keys.send(segment);
    const std::size_t accepted = taken.count;
    result.events_sent += accepted < segment.size() ? accepted : segment.size();
    if (accepted < segment.size()) {
      const std::vector<KeyEvent> still_down =
          release(services.keys, releases_after(segment, accepted));
      result.outcome = SendResult::Outcome::CutShort;
      result.problem = Message()
                       << "Only part of the text was typed: the system accepted "
                       << result.events_sent << " of " << total
                       << " key events, perhaps because another program blocks input. Check "
                          "what arrived in the window before sending again.";
      if (!taken.failure.empty()) {
        result.problem = Message() << result.problem << " The system said: " << taken.failure
                                   << ".";
      }
      if (!still_down.empty()) {
        result.problem = Message() << result.problem << " These keys may still be held down: "
                                   << held_keys(still_down)
                                   << ". Press and release each of them once.";
      }
      return result;
    }
  }
  return result;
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
