#include "delivery/clean_keyboard.h"

#include <algorithm>

namespace keyrelay::delivery {

std::vector<KeyEvent> releases_of_held(const KeyboardState& state) {
  std::vector<KeyEvent> events;
  const bool menu_key = std::any_of(state.held.begin(), state.held.end(), [](HeldKey k) {
    return k == HeldKey::LeftAlt || k == HeldKey::RightAlt || k == HeldKey::LeftWin ||
           k == HeldKey::RightWin;
  });
  if (menu_key) {
    events.push_back(held_event(HeldKey::Mask, false));
    events.push_back(held_event(HeldKey::Mask, true));
  }
  for (const HeldKey key : state.held) events.push_back(held_event(key, true));
  return events;
}

std::vector<KeyEvent> caps_lock_toggle() {
  return {named_event(Key::CapsLock, false), named_event(Key::CapsLock, true)};
}

}  // namespace keyrelay::delivery
