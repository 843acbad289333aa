#pragma once
// A key sink that records what it is given, accepts only part on demand, answers layout
// questions from a model layout (US by default), reports a keyboard state the test sets, and
// lets simulated time pass in wait() and pause().

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "delivery/key_sink.h"
#include "support/model_layout.h"

namespace keyrelay::testing {

using delivery::Accepted;
using delivery::KeySink;

class RecordingKeySink : public KeySink {
 public:
  Accepted send(std::span<const delivery::KeyEvent> events) override;
  delivery::TargetKeyboard keyboard_of(WindowHandle target) override;
  delivery::KeyboardState keyboard_state() override { return state; }
  void wait(int milliseconds) override;
  int wait_for_window_change(int milliseconds) override;
  bool pause(int milliseconds) override;

  // Every batch as it was handed over, and every event the "system" took, in order.
  std::vector<std::vector<delivery::KeyEvent>> batches;
  std::vector<delivery::KeyEvent> accepted;
  // When set, at most this many further events are accepted over all batches; the rest of a
  // batch is refused, as SendInput does when input is blocked.
  std::optional<std::size_t> accept_limit;
  // Runs before each batch is taken, with the number of batches handed over before it.
  std::function<void(std::size_t batch)> on_send;

  const ModelLayout* layout = &ModelLayout::us();
  bool ime_open = false;
  std::vector<WindowHandle> layouts_asked;  // the windows keyboard_of was asked about
  delivery::KeyboardState state;
  // The system's reason a batch cut short by accept_limit gives.
  Text refusal_reason;

  int waited_ms = 0;
  std::vector<int> pauses;  // every pause() in order
  // Runs after each wait and pause with the total simulated time waited so far.
  std::function<void(int waited_ms)> on_wait;
  // When set, every wait for a window change ends after this much simulated time, as it does
  // when other programs' windows keep changing.
  std::optional<int> window_change_every_ms;
  // pause() answers that the user clicked keyrelay once this much time has been waited.
  std::optional<int> click_at_ms;
};

}  // namespace keyrelay::testing
