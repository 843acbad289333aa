#pragma once
// Where synthesised key events go: SendInput on Win32, a recorder in tests. The sink types
// into whatever window has the keyboard focus; deciding whether that is the right window is
// the send policy's work (delivery/send.h).

#include <cstddef>
#include <optional>
#include <span>

#include "core/types.h"
#include "delivery/key_events.h"

namespace keyrelay::delivery {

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

  // Queues the events as one batch, without waiting for the target to process them.
  virtual Accepted send(std::span<const KeyEvent> events) = 0;

  // The layout's key for a character, or nothing if no key of the layout types it.
  virtual std::optional<LayoutKey> layout_key(char32_t character) = 0;

  // Lets `milliseconds` pass while this thread keeps answering the messages other windows
  // send it (an activation needs that), without running any of the user's own input.
  virtual void wait(int milliseconds) = 0;
};

}  // namespace keyrelay::delivery
