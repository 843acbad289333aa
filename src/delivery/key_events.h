#pragma once
// Key strokes turned into the key events that type them, in segments that each release every
// key they press, so a send cut short between segments leaves no key held down.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "delivery/notation.h"

namespace keyrelay::delivery {

struct KeyEvent {
  enum class Kind : std::uint8_t {
    Unit,    // a UTF-16 unit typed as itself, whatever the layout and Caps Lock say
    Named,   // a delivery::Key
    Layout,  // the key of the keyboard layout that types a character, by the sink's own code
  };
  Kind kind = Kind::Unit;
  bool up = false;
  std::uint16_t value = 0;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

inline KeyEvent unit_event(char16_t unit, bool up) {
  return {KeyEvent::Kind::Unit, up, static_cast<std::uint16_t>(unit)};
}
inline KeyEvent named_event(Key key, bool up) {
  return {KeyEvent::Kind::Named, up, static_cast<std::uint16_t>(key)};
}
inline KeyEvent layout_event(std::uint16_t code, bool up) {
  return {KeyEvent::Kind::Layout, up, code};
}

// Where a character sits on the keyboard layout: the sink's code for the key, and the
// modifiers the layout needs with it (Shift for "A", Ctrl+Alt for AltGr characters).
struct LayoutKey {
  std::uint16_t code = 0;
  Modifiers shift_state = 0;
};
using LayoutLookup = std::function<std::optional<LayoutKey>(char32_t)>;

using Segment = std::vector<KeyEvent>;

struct Expansion {
  std::vector<Segment> segments;
  std::optional<NotationError> error;  // set: segments is empty
};

// Segments close at the first stroke boundary after this many events.
inline constexpr std::size_t kSegmentEvents = 1000;

// Characters without modifiers go as units; named keys, and characters under a modifier (so
// "^c" is a real Ctrl+C), go as keys. A character under a modifier that the layout has no key
// for is an error: it could only be typed without its modifier.
Expansion expand(std::span<const Stroke> strokes, const LayoutLookup& layout,
                 std::size_t segment_events = kSegmentEvents);

// The key-up events for every key that the first `accepted` events of `segment` left down,
// latest first: what to send when the system took only part of a segment.
std::vector<KeyEvent> releases_after(std::span<const KeyEvent> segment, std::size_t accepted);

}  // namespace keyrelay::delivery
