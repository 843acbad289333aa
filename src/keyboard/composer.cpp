#include "keyboard/composer.h"

#include <utility>

namespace keyrelay::keyboard {
namespace {

Edit append(TextView text, Text tail) { return {text.size(), std::move(tail), After::CaretToEnd}; }

}  // namespace

std::span<const KeyRow> keys() { return kKeyRows; }

Edit press(const KeyRow& key, TextView text, ComposerState& state) {
  switch (key.kind) {
    case KeyKind::Letter: {
      // A pending shift always gives upper case, also under CAPS: shift does not invert caps.
      const bool upper = state.SHFT == 1 || state.CAPS == 1;
      state.SHFT = 0;
      return append(text, Text(1, upper ? key.shifted : key.unshifted));
    }
    case KeyKind::Pair: {
      const bool shifted = state.SHFT == 1;
      state.SHFT = 0;
      return append(text, Text(1, shifted ? key.shifted : key.unshifted));
    }
    case KeyKind::Caps:
      state.CAPS = state.CAPS == 0 ? 1 : 0;
      return append(text, {});
    case KeyKind::Shift:
      state.SHFT = 1;  // sets, never toggles
      return append(text, {});
    case KeyKind::Space:
      return append(text, u" ");
    case KeyKind::Enter:
      return append(text, u"\r\n");
    case KeyKind::Backspace: {
      std::size_t keep = text.empty() ? 0 : text.size() - 1;
      // A character outside the Basic Multilingual Plane is two units; removing one would leave
      // half a character that no window can show or type.
      if (keep > 0 && is_low_surrogate(text[keep]) && is_high_surrogate(text[keep - 1])) --keep;
      return {keep, {}, After::CaretToEnd};
    }
    case KeyKind::Clear:
      return {0, {}, After::FocusOnly};
  }
  return append(text, {});
}

}  // namespace keyrelay::keyboard
