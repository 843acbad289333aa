#pragma once
// Key strokes turned into the key events that type them, in segments that each release every
// key they press, so a send cut short between segments leaves no key held down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "delivery/keys.h"
#include "delivery/layout_table.h"
#include "delivery/notation.h"
#include "delivery/send_options.h"

namespace keyrelay::delivery {

struct KeyEvent {
  enum class Kind : std::uint8_t {
    Unit,    // a UTF-16 unit typed as itself, whatever the layout and Caps Lock say
    Named,   // a delivery::Key
    Layout,  // the key of the keyboard layout that types a character, by the sink's own code
    Held,    // a delivery::HeldKey: one side's modifier key, released before the first key
    Pause,   // no key: the send waits `value` milliseconds here (always a segment of its own)
  };
  Kind kind = Kind::Unit;
  bool up = false;
  std::uint16_t value = 0;
  std::uint16_t scan = 0;  // Layout: the key's scan code on the target's layout

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

inline KeyEvent unit_event(char16_t unit, bool up) {
  return {KeyEvent::Kind::Unit, up, static_cast<std::uint16_t>(unit)};
}
inline KeyEvent named_event(Key key, bool up) {
  return {KeyEvent::Kind::Named, up, static_cast<std::uint16_t>(key)};
}
inline KeyEvent layout_event(std::uint16_t code, bool up, std::uint16_t scan = 0) {
  return {KeyEvent::Kind::Layout, up, code, scan};
}
inline KeyEvent held_event(HeldKey key, bool up) {
  return {KeyEvent::Kind::Held, up, static_cast<std::uint16_t>(key)};
}
inline KeyEvent pause_event(std::uint16_t ms) { return {KeyEvent::Kind::Pause, false, ms}; }

using Segment = std::vector<KeyEvent>;

struct Expansion {
  std::vector<Segment> segments;
  // For each segment, how many strokes of the text have been typed once it is sent, and where
  // in the text (1-based character) the first stroke not yet typed stands.
  std::vector<std::size_t> strokes_done;
  std::vector<std::size_t> next_position;
  std::size_t strokes = 0;  // strokes that type something: every one but the pauses
  std::optional<NotationError> error;  // set: segments is empty
};

// Segments close at the first stroke boundary after this many events; the send checks the
// target is still in front before each one.
inline constexpr std::size_t kSegmentEvents = 100;

// How characters are typed: the mode, the target's layout and whether its input method is
// open (it would convert keys, so plain characters then go as Unicode characters).
struct Typing {
  TypingMode mode = TypingMode::CharactersOnly;
  const LayoutTable* layout = nullptr;
  bool ime_open = false;
};

// What one plain character (no modifier) goes as: the layout's key, a Unicode character, or
// a refusal in Keys only mode.
struct CharacterChoice {
  enum class Kind { Key, Unicode, Refused };
  Kind kind = Kind::Unicode;
  LayoutKey key;
};
CharacterChoice choose(char32_t character, const Typing& typing);

// Named keys, and characters under a modifier (so "^c" is a real Ctrl+C), always go as keys;
// a character under a modifier that the layout has no key for is an error, since it could
// only be typed without its modifier. Plain characters go as `choose` says. A pause is a
// segment of its own.
Expansion expand(std::span<const Stroke> strokes, const Typing& typing,
                 std::size_t segment_events = kSegmentEvents);

// The key-up events for every key that the first `accepted` events of `segment` left down,
// latest first: what to send when the system took only part of a segment.
std::vector<KeyEvent> releases_after(std::span<const KeyEvent> segment, std::size_t accepted);

}  // namespace keyrelay::delivery
