/*
 * Stands in for the system's keyboard input: it logs batches, then takes as many events as the
 * remaining allowance permits. Waiting only advances a counter and runs the test's hook.
 */
#include "support/recording_key_sink.h"

#include <algorithm>


namespace keyrelay::testing {

Accepted RecordingKeySink::send(std::span<const delivery::KeyEvent> events) {
  if (on_send) on_send(batches.size());
  batches.emplace_back(events.begin(), events.end());
  std::size_t take = events.size();
  if (accept_limit) {
    // The allowance is shared by successive batches: with 5 left, batches of 3 and 4 are accepted
    // as 3 and 2.
    if (take > *accept_limit) take = *accept_limit;
    *accept_limit -= take;
  }
  accepted.insert(accepted.end(), events.begin(), events.begin() + static_cast<std::ptrdiff_t>(take));
  return {take, take < events.size() ? refusal_reason : Text()};
}

delivery::TargetKeyboard RecordingKeySink::keyboard_of(WindowHandle target) {
  layouts_asked.push_back(target);
  return {layout->table(), ime_open};
}

void RecordingKeySink::wait(int milliseconds) {
  waited_ms += milliseconds;
  if (on_wait) on_wait(waited_ms);
}

int RecordingKeySink::wait_for_window_change(int milliseconds) {
  const int passed =
      window_change_every_ms ? std::min(milliseconds, *window_change_every_ms) : milliseconds;
  wait(passed);
  return passed;
}

bool RecordingKeySink::pause(int milliseconds) {
  pauses.push_back(milliseconds);
  waited_ms += milliseconds;
  if (on_wait) on_wait(waited_ms);
  // The hook has already run, so it can still set or move the click time for this very pause.
  return click_at_ms && waited_ms >= *click_at_ms;
}

}  // namespace keyrelay::testing
