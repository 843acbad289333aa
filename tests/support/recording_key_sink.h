#pragma once
// A key sink that records what it is given, accepts only part on demand, answers layout
// questions for a US-like layout of printable ASCII, and lets simulated time pass in wait().

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "delivery/key_sink.h"

namespace keyrelay::testing {

using delivery::Accepted;
using delivery::KeySink;

class RecordingKeySink : public KeySink {
 public:
  Accepted send(std::span<const delivery::KeyEvent> events) override;
  // The layout code is the key's unshifted character ('a' for "A", '1' for "!").
  std::optional<delivery::LayoutKey> layout_key(char32_t character) override;
  void wait(int milliseconds) override;

  // Every batch as it was handed over, and every event the "system" took, in order.
  std::vector<std::vector<delivery::KeyEvent>> batches;
  std::vector<delivery::KeyEvent> accepted;
  // When set, at most this many further events are accepted over all batches; the rest of a
  // batch is refused, as SendInput does when input is blocked.
  std::optional<std::size_t> accept_limit;
  // The system's reason a batch cut short by accept_limit gives.
  Text refusal_reason;

  int waited_ms = 0;
  // Runs after each wait with the total simulated time waited so far.
  std::function<void(int waited_ms)> on_wait;
};

}  // namespace keyrelay::testing
