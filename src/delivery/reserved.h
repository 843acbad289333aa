#pragma once
// The characters the keystroke notation reserves: what the parser does with each, and the words
// that say so to the user. The notation window lists these sentences and README uses them, so
// what the user reads is what the parser does.

#include <array>
#include <cstdint>
#include <string_view>

namespace keyrelay::delivery {

// What a reserved character does outside braces.
enum class Reserved : std::uint8_t {
  None,        // not reserved: typed as itself
  Shift,       // holds the modifier for the next key or group
  Control,
  Alt,
  OpenGroup,
  CloseGroup,
  Enter,
  OpenBraces,
  CloseBraces,  // only as part of braces; alone it is a mistake
  Itself,       // reserved for a later meaning, typed as itself today
};

struct ReservedCharacter {
  char character = 0;
  Reserved does = Reserved::None;
};

// One or two characters (a pair) and the sentence that follows them in the notation window and
// README; in the order the window menu's option names them.
struct ReservedRule {
  std::array<ReservedCharacter, 2> characters{};
  std::string_view meaning;  // UTF-8

  constexpr std::size_t count() const { return characters[1].character == 0 ? 1 : 2; }
};

inline constexpr std::array<ReservedRule, 7> kReservedRules{{
    {{{{'+', Reserved::Shift}}}, "holds Shift for the next key: \"+a\" types \"A\"."},
    {{{{'^', Reserved::Control}}}, "holds Ctrl for the next key: \"^c\" presses Ctrl+C."},
    {{{{'%', Reserved::Alt}}}, "holds Alt for the next key: \"%f\" presses Alt+F."},
    {{{{'~', Reserved::Enter}}}, "presses Enter."},
    {{{{'(', Reserved::OpenGroup}, {')', Reserved::CloseGroup}}},
     "make a group that one modifier holds for every key in it: \"+(ab)\" types \"AB\"."},
    {{{{'{', Reserved::OpenBraces}, {'}', Reserved::CloseBraces}}},
     "enclose a key name, a repeat, a pause, or one character to type as itself."},
    {{{{'[', Reserved::Itself}, {']', Reserved::Itself}}},
     "are typed as they are, and so are {[} and {]}: they mean nothing yet, but are kept for a "
     "later use, and in braces they will always type themselves."},
}};

// The rules by ASCII character, for the parser's look-up of every character.
inline constexpr std::array<Reserved, 128> kReservedByAscii = [] {
  std::array<Reserved, 128> table{};
  for (const ReservedRule& rule : kReservedRules) {
    for (std::size_t i = 0; i < rule.count(); ++i) {
      table[static_cast<unsigned char>(rule.characters[i].character)] = rule.characters[i].does;
    }
  }
  return table;
}();

// What `c` does outside braces; Reserved::None for a character the notation leaves alone.
constexpr Reserved reserved(char32_t c) { return c < 128 ? kReservedByAscii[c] : Reserved::None; }

constexpr bool is_reserved(char32_t c) { return reserved(c) != Reserved::None; }

}  // namespace keyrelay::delivery
