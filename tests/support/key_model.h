#pragma once
// A keyboard as the target program sees it, fed one key event at a time: which keys are down,
// which of them are modifiers, and what each press of a typing key types with the modifiers
// down at that moment. Written from the events alone, without the delivery code's own
// bookkeeping, so tests and the notation fuzzer can hold the key events against it.
//
// Header-only: the fuzzers build without the test support library.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "delivery/key_events.h"

namespace keyrelay::testing {

// One press of a key that is not a modifier, and the modifiers down when it went down.
struct TypedPress {
  delivery::KeyEvent::Kind kind = delivery::KeyEvent::Kind::Unit;
  std::uint16_t value = 0;
  delivery::Modifiers held = 0;

  friend bool operator==(const TypedPress&, const TypedPress&) = default;
};

class KeyModel {
 public:
  // Applies one event. False, with fault() saying why, for an event no keyboard makes: a key
  // pressed while it is down, released while it is up, or a character typed as itself while a
  // modifier is down (the target would see neither the plain character nor a shortcut).
  bool feed(const delivery::KeyEvent& event) {
    const Id id{event.kind, event.value};
    const auto found = std::find(down_.begin(), down_.end(), id);
    if (event.up) {
      if (found == down_.end()) return fail("a key released while it is up", event);
      down_.erase(found);
      return true;
    }
    if (found != down_.end()) return fail("a key pressed while it is already down", event);
    down_.push_back(id);
    if (modifier_bit(id) != 0) return true;
    if (event.kind == delivery::KeyEvent::Kind::Unit && modifiers() != 0) {
      return fail("a character typed as itself with a modifier down", event);
    }
    presses_.push_back({event.kind, event.value, modifiers()});
    return true;
  }

  // The modifiers down now.
  delivery::Modifiers modifiers() const {
    delivery::Modifiers held = 0;
    for (const Id& id : down_) held = static_cast<delivery::Modifiers>(held | modifier_bit(id));
    return held;
  }

  bool nothing_down() const { return down_.empty(); }

  // What must be sent for no key to stay down: a key-up for each key down, the latest pressed
  // first.
  std::vector<delivery::KeyEvent> releases_owed() const {
    std::vector<delivery::KeyEvent> ups;
    for (auto it = down_.rbegin(); it != down_.rend(); ++it) {
      ups.push_back({it->kind, true, it->value});
    }
    return ups;
  }

  // Every press of a typing key so far, in order.
  const std::vector<TypedPress>& presses() const { return presses_; }
  const std::string& fault() const { return fault_; }

 private:
  struct Id {
    delivery::KeyEvent::Kind kind;
    std::uint16_t value;
    friend bool operator==(const Id&, const Id&) = default;
  };

  static delivery::Modifiers modifier_bit(const Id& id) {
    if (id.kind != delivery::KeyEvent::Kind::Named) return 0;
    if (id.value == static_cast<std::uint16_t>(delivery::Key::Shift)) return delivery::kShift;
    if (id.value == static_cast<std::uint16_t>(delivery::Key::Control)) return delivery::kControl;
    if (id.value == static_cast<std::uint16_t>(delivery::Key::Alt)) return delivery::kAlt;
    return 0;
  }

  bool fail(const char* what, const delivery::KeyEvent& event) {
    if (fault_.empty()) {
      fault_ = std::string(what) + " (kind " + std::to_string(static_cast<int>(event.kind)) +
               ", value " + std::to_string(event.value) + ")";
    }
    return false;
  }

  std::vector<Id> down_;  // in press order
  std::vector<TypedPress> presses_;
  std::string fault_;
};

}  // namespace keyrelay::testing
