#pragma once
// Where synthesised key events go: SendInput on Win32, a recorder in tests. The sink types
// into whatever window has the keyboard focus; deciding whether that is the right window is
// the send policy's work (delivery/send.h).

#include <cstddef>
#include <optional>
#include <span>

#include "delivery/key_events.h"

namespace keyrelay {

class KeySink {
 public:
  virtual ~KeySink() = default;
  KeySink() = default;
  KeySink(const KeySink&) = delete;
  KeySink& operator=(const KeySink&) = delete;

  // Queues the events as one batch, without waiting for the target to process them. Returns
  // how many the system accepted, from the front; all of them on success.
  virtual std::size_t send(std::span<const delivery::KeyEvent> events) = 0;

  // The layout's key for a character, or nothing if no key of the layout types it.
  virtual std::optional<delivery::LayoutKey> layout_key(char32_t character) = 0;

  // Lets `milliseconds` pass while this thread keeps answering the messages other windows
  // send it (an activation needs that), without running any of the user's own input.
  virtual void wait(int milliseconds) = 0;
};

}  // namespace keyrelay
