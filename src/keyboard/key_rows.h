#pragma once
// The composing keys, one row each: what the key types and what its button shows. A key is
// changed here and nowhere else; the window's layout places the buttons and takes their
// captions from these rows.

#include <array>
#include <span>
#include <string_view>

namespace keyrelay::keyboard {

enum class KeyKind { Letter, Pair, Caps, Shift, Space, Enter, Backspace, Clear };

struct KeyRow {
  int command;  // the N of CommandN
  KeyKind kind;
  // Letter: the lower- and upper-case letter. Pair: the characters without and with a shift.
  char16_t unshifted;
  char16_t shifted;
  // The button's face; "&&" stands for one literal ampersand. For a pair the spacing is
  // deliberate: on one line the shifted character stands left, the unshifted one right.
  std::u16string_view caption;
};

namespace rows {

constexpr KeyRow letter(int command, char16_t upper, std::u16string_view caption) {
  return {command, KeyKind::Letter, static_cast<char16_t>(upper - u'A' + u'a'), upper, caption};
}
constexpr KeyRow pair(int command, char16_t unshifted, char16_t shifted,
                      std::u16string_view caption) {
  return {command, KeyKind::Pair, unshifted, shifted, caption};
}
constexpr KeyRow control(int command, KeyKind kind, std::u16string_view caption) {
  return {command, kind, 0, 0, caption};
}

}  // namespace rows

// The 52 keys that compose text (every CommandN except COPY TO CLIPBOARD), in command order.
inline constexpr std::array<KeyRow, 52> kKeyRows{{
    rows::letter(1, u'Q', u"Q"),
    rows::letter(2, u'W', u"W"),
    rows::letter(3, u'E', u"E"),
    rows::letter(4, u'R', u"R"),
    rows::letter(5, u'T', u"T"),
    rows::letter(6, u'Y', u"Y"),
    rows::letter(7, u'U', u"U"),
    rows::letter(8, u'I', u"I"),
    rows::letter(9, u'O', u"O"),
    rows::letter(10, u'P', u"P"),
    rows::pair(11, u'[', u'{', u"   {        ["),
    rows::pair(12, u']', u'}', u"    }        ]"),
    rows::pair(13, u'\\', u'|', u"   |       \\"),
    rows::control(14, KeyKind::Caps, u"CAPS"),
    rows::letter(15, u'A', u"A"),
    rows::letter(16, u'S', u"S"),
    rows::letter(17, u'D', u"D"),
    rows::letter(18, u'F', u"F"),
    rows::letter(19, u'G', u"G"),
    rows::letter(20, u'H', u"H"),
    rows::letter(21, u'J', u"J"),
    rows::letter(22, u'K', u"K"),
    rows::letter(23, u'L', u"L"),
    rows::pair(24, u';', u':', u"    :        ;"),
    rows::pair(25, u'\'', u'"', u"   \"       '"),
    rows::control(26, KeyKind::Backspace, u"BACKSPACE"),
    rows::control(27, KeyKind::Shift, u"SHIFT"),
    rows::letter(28, u'Z', u"Z"),
    rows::letter(29, u'X', u"X"),
    rows::letter(30, u'C', u"C"),
    rows::letter(31, u'V', u"V"),
    rows::letter(32, u'B', u"B"),
    rows::letter(33, u'N', u"N"),
    rows::letter(34, u'M', u"M"),
    rows::pair(35, u',', u'<', u"   <        ,"),
    rows::pair(36, u'.', u'>', u"   >        ."),
    rows::pair(37, u'/', u'?', u"   ?       /"),
    rows::control(38, KeyKind::Space, u"SPACE BAR"),
    rows::pair(39, u'1', u'!', u"   !        1"),
    rows::pair(40, u'2', u'@', u"  @      2"),
    rows::pair(41, u'3', u'#', u"  #       3"),
    rows::pair(42, u'4', u'$', u"   $       4"),
    rows::pair(43, u'5', u'%', u"  %      5"),
    rows::pair(44, u'6', u'^', u"   ^       6"),
    rows::pair(45, u'7', u'&', u"   &&      7"),
    rows::pair(46, u'8', u'*', u"   *        8"),
    rows::pair(47, u'9', u'(', u"   (        9"),
    rows::pair(48, u'0', u')', u"    )       0"),
    rows::pair(49, u'-', u'_', u"   _       -"),
    rows::pair(50, u'=', u'+', u"   +       ="),
    // 51 is COPY TO CLIPBOARD: it hands the text out and composes nothing.
    rows::control(52, KeyKind::Enter, u"ENTER"),
    rows::control(53, KeyKind::Clear, u"CLEAR"),
}};

// The row of the key CommandN, or nullptr when CommandN composes nothing.
constexpr const KeyRow* find_key(int command) {
  for (const KeyRow& key : kKeyRows) {
    if (key.command == command) return &key;
  }
  return nullptr;
}

}  // namespace keyrelay::keyboard
