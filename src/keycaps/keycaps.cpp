#include "keycaps/keycaps.h"

namespace keyrelay::main_window {

const keyboard::KeyRow* key_of(const layout::ControlSpec& entry) {
  return entry.command != 0 ? keyboard::find_key(entry.command) : nullptr;
}

bool draws_own_face(const layout::ControlSpec& entry) {
  const keyboard::KeyRow* key = key_of(entry);
  return key != nullptr && (key->kind == keyboard::KeyKind::Pair ||
                            key->kind == keyboard::KeyKind::Caps ||
                            key->kind == keyboard::KeyKind::Shift);
}

}  // namespace keyrelay::main_window
