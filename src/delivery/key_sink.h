#pragma once
// Where synthesised key events go: SendInput on Win32, a recorder in tests. The sink types
// into whatever window has the keyboard focus; deciding whether that is the right window is
// the send policy's work (delivery/send.h).

#include <cstddef>
#include <span>

#include "core/types.h"
#include "delivery/clean_keyboard.h"
#include "delivery/key_events.h"
#include "delivery/layout_table.h"

namespace keyrelay::delivery {

// The keyboard of the window that is to get the keys.
struct TargetKeyboard {
  LayoutTable layout;     // the layout of the window's thread, not keyrelay's own
  bool ime_open = false;  // its input method is open and would convert typed keys
};

// What the system took of one batch.
struct Accepted {
  std::size_t count = 0;  // from the front; all of them on success
  // When fewer than all were taken: the system's reason, read at the call that refused them
  // (empty when the system gave none).
  Text failure;
};

class KeySink {
 public:
  virtual ~KeySink() = default;
  KeySink() = default;
  KeySink(const KeySink&) = delete;
  KeySink& operator=(const KeySink&) = delete;

  // Queues the events as one batch, without waiting for the target to process them. Never
  // given a pause.
  virtual Accepted send(std::span<const KeyEvent> events) = 0;

  // The keyboard layout and input method of the thread that owns `target`.
  virtual TargetKeyboard keyboard_of(WindowHandle target) = 0;

  // Caps Lock and the modifier keys held down, as keyrelay's thread sees them now.
  virtual KeyboardState keyboard_state() = 0;

  // Lets `milliseconds` pass while this thread keeps answering the messages other windows
  // send it (an activation needs that), without running any of the user's own input.
  virtual void wait(int milliseconds) = 0;

  // The same, while a window is coming to the front: may end early, the moment the foreground
  // window or the keyboard focus changes (in any program), so the caller can look again at
  // once. Returns the milliseconds that really passed: a caller that waits up to a limit must
  // count those, since on a busy desktop the wait may end early many times over.
  virtual int wait_for_window_change(int milliseconds) {
    wait(milliseconds);
    return milliseconds;
  }

  // The same, but ends early, returning true, when the user clicks one of keyrelay's own
  // windows: the click asks the send to stop and is used up by that.
  virtual bool pause(int milliseconds) = 0;
};

}  // namespace keyrelay::delivery
