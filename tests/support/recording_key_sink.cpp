#include "support/recording_key_sink.h"

#include <string_view>

namespace keyrelay::testing {

Accepted RecordingKeySink::send(std::span<const delivery::KeyEvent> events) {
  batches.emplace_back(events.begin(), events.end());
  std::size_t take = events.size();
  if (accept_limit) {
    if (take > *accept_limit) take = *accept_limit;
    *accept_limit -= take;
  }
  accepted.insert(accepted.end(), events.begin(), events.begin() + static_cast<std::ptrdiff_t>(take));
  return {take, take < events.size() ? refusal_reason : Text()};
}

std::optional<delivery::LayoutKey> RecordingKeySink::layout_key(char32_t c) {
  constexpr std::u32string_view plain = U"`1234567890-=[]\\;',./";
  constexpr std::u32string_view shifted = U"~!@#$%^&*()_+{}|:\"<>?";
  if (c >= U'a' && c <= U'z') return delivery::LayoutKey{static_cast<std::uint16_t>(c), 0};
  if (c >= U'A' && c <= U'Z') {
    return delivery::LayoutKey{static_cast<std::uint16_t>(c - U'A' + U'a'), delivery::kShift};
  }
  if (c == U' ' || plain.find(c) != std::u32string_view::npos) {
    return delivery::LayoutKey{static_cast<std::uint16_t>(c), 0};
  }
  if (const std::size_t at = shifted.find(c); at != std::u32string_view::npos) {
    return delivery::LayoutKey{static_cast<std::uint16_t>(plain[at]), delivery::kShift};
  }
  return std::nullopt;
}

void RecordingKeySink::wait(int milliseconds) {
  waited_ms += milliseconds;
  if (on_wait) on_wait(waited_ms);
}

}  // namespace keyrelay::testing
