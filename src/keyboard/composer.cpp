#include "keyboard/composer.h"

#include <array>

namespace keyrelay::keyboard {
namespace {

constexpr Key letter(int command, char16_t upper) {
  return {command, KeyKind::Letter, static_cast<char16_t>(upper - u'A' + u'a'), upper};
}
constexpr Key pair(int command, char16_t unshifted, char16_t shifted) {
  return {command, KeyKind::Pair, unshifted, shifted};
}
constexpr Key control(int command, KeyKind kind) { return {command, kind, 0, 0}; }

constexpr std::array<Key, 52> kKeys{{
    letter(1, u'Q'),  letter(2, u'W'),   letter(3, u'E'),  letter(4, u'R'),
    letter(5, u'T'),  letter(6, u'Y'),   letter(7, u'U'),  letter(8, u'I'),
    letter(9, u'O'),  letter(10, u'P'),  pair(11, u'[', u'{'), pair(12, u']', u'}'),
    pair(13, u'\\', u'|'), control(14, KeyKind::Caps),
    letter(15, u'A'), letter(16, u'S'),  letter(17, u'D'), letter(18, u'F'),
    letter(19, u'G'), letter(20, u'H'),  letter(21, u'J'), letter(22, u'K'),
    letter(23, u'L'), pair(24, u';', u':'), pair(25, u'\'', u'"'),
    control(26, KeyKind::Backspace), control(27, KeyKind::Shift),
    letter(28, u'Z'), letter(29, u'X'),  letter(30, u'C'), letter(31, u'V'),
    letter(32, u'B'), letter(33, u'N'),  letter(34, u'M'),
    pair(35, u',', u'<'), pair(36, u'.', u'>'), pair(37, u'/', u'?'),
    control(38, KeyKind::Space),
    pair(39, u'1', u'!'), pair(40, u'2', u'@'), pair(41, u'3', u'#'), pair(42, u'4', u'$'),
    pair(43, u'5', u'%'), pair(44, u'6', u'^'), pair(45, u'7', u'&'), pair(46, u'8', u'*'),
    pair(47, u'9', u'('), pair(48, u'0', u')'), pair(49, u'-', u'_'), pair(50, u'=', u'+'),
    // 51 is COPY TO CLIPBOARD: it hands the text out and composes nothing.
    control(52, KeyKind::Enter), control(53, KeyKind::Clear),
}};

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

Edit append(TextView text, Text tail) { return {text.size(), std::move(tail), After::CaretToEnd}; }

}  // namespace

std::span<const Key> keys() { return kKeys; }

const Key* find_key(int command) {
  for (const Key& key : kKeys) {
    if (key.command == command) return &key;
  }
  return nullptr;
}

Edit press(const Key& key, TextView text, ComposerState& state) {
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
