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
  KeyModel() = default;
  // A keyboard found with these keys down (as key-down events) and Caps Lock as given.
  KeyModel(const std::vector<delivery::KeyEvent>& down, bool caps_lock) : caps_lock_(caps_lock) {
    for (const delivery::KeyEvent& event : down) {
      down_.push_back(id_of(event));
      if (opens_menu(down_.back())) alone_.push_back(down_.back());
    }
  }

  // Applies one event. False, with fault() saying why, for an event no keyboard makes: a key
  // pressed while it is down, released while it is up, or a character typed as itself while a
  // modifier is down (the target would see neither the plain character nor a shortcut). An
  // Alt or Windows key let go of with no other key pressed while it was down is no fault of
  // the events, but it opens the window's menu or the Start menu: menus_opened() counts it.
  bool feed(const delivery::KeyEvent& event) {
    if (event.kind == delivery::KeyEvent::Kind::Pause) return true;  // holds no key
    const Id id = id_of(event);
    const auto found = std::find(down_.begin(), down_.end(), id);
    if (event.up) {
      if (found == down_.end()) return fail("a key released while it is up", event);
      down_.erase(found);
      const auto lone = std::find(alone_.begin(), alone_.end(), id);
      if (lone != alone_.end()) {
        alone_.erase(lone);
        ++menus_opened_;
      }
      return true;
    }
    if (found != down_.end()) return fail("a key pressed while it is already down", event);
    alone_.clear();  // every menu key down is now part of a chord
    down_.push_back(id);
    if (opens_menu(id)) alone_.push_back(id);
    if (event.kind == delivery::KeyEvent::Kind::Named &&
        event.value == static_cast<std::uint16_t>(delivery::Key::CapsLock)) {
      caps_lock_ = !caps_lock_;
    }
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
  // How often an Alt or Windows key was let go of alone, opening a menu.
  int menus_opened() const { return menus_opened_; }
  // Caps Lock's state: each press of it turns it over.
  bool caps_lock() const { return caps_lock_; }

  // What must be sent for no key to stay down and no menu to open: a tap of the mask key while
  // an Alt or Windows key is down alone, then a key-up for each key down, the latest pressed
  // first.
  std::vector<delivery::KeyEvent> releases_owed() const {
    std::vector<delivery::KeyEvent> ups;
    if (!alone_.empty()) {
      ups.push_back(delivery::held_event(delivery::HeldKey::Mask, false));
      ups.push_back(delivery::held_event(delivery::HeldKey::Mask, true));
    }
    for (auto it = down_.rbegin(); it != down_.rend(); ++it) {
      ups.push_back({it->kind, true, it->value, it->scan});
    }
    return ups;
  }

  // Every press of a typing key so far, in order.
  const std::vector<TypedPress>& presses() const { return presses_; }
  const std::string& fault() const { return fault_; }

 private:
  // A key by what it is; its scan code goes with it, so a release must carry the press's.
  struct Id {
    delivery::KeyEvent::Kind kind;
    std::uint16_t value;
    std::uint16_t scan;
    friend bool operator==(const Id&, const Id&) = default;
  };
  static Id id_of(const delivery::KeyEvent& event) { return {event.kind, event.value, event.scan}; }

  // Pressed and let go of with nothing between, these open a menu.
  static bool opens_menu(const Id& id) {
    using delivery::HeldKey;
    if (id.kind == delivery::KeyEvent::Kind::Named) {
      return id.value == static_cast<std::uint16_t>(delivery::Key::Alt);
    }
    if (id.kind != delivery::KeyEvent::Kind::Held) return false;
    switch (static_cast<HeldKey>(id.value)) {
      case HeldKey::LeftAlt:
      case HeldKey::RightAlt:
      case HeldKey::LeftWin:
      case HeldKey::RightWin: return true;
      default: return false;
    }
  }

  static delivery::Modifiers modifier_bit(const Id& id) {
    if (id.kind == delivery::KeyEvent::Kind::Held) {
      using delivery::HeldKey;
      switch (static_cast<HeldKey>(id.value)) {
        case HeldKey::LeftShift:
        case HeldKey::RightShift: return delivery::kShift;
        case HeldKey::LeftControl:
        case HeldKey::RightControl: return delivery::kControl;
        case HeldKey::LeftAlt:
        case HeldKey::RightAlt: return delivery::kAlt;
        default: return 0;  // the Windows keys hold no notation modifier; the mask key none
      }
    }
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

  std::vector<Id> down_;   // in press order
  std::vector<Id> alone_;  // the Alt and Windows keys down with no key pressed since
  int menus_opened_ = 0;
  bool caps_lock_ = false;
  std::vector<TypedPress> presses_;
  std::string fault_;
};

}  // namespace keyrelay::testing
