#include "delivery/notation_escape.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "delivery/notation.h"

namespace keyrelay::delivery {
namespace {

using What = decltype(Stroke::what);

// The strokes without their positions, which differ between a text and its escaped form.
std::vector<What> typed(const Notation& notation) {
  std::vector<What> out;
  for (const Stroke& s : notation.strokes) {
    EXPECT_EQ(s.modifiers, 0) << "at character " << s.position;
    EXPECT_EQ(s.group, 0u) << "at character " << s.position;
    out.push_back(s.what);
  }
  return out;
}

struct Case {
  const char* name;
  Text text;
  std::vector<What> strokes;
};

class EscapeNotation : public ::testing::TestWithParam<Case> {};

TEST_P(EscapeNotation, TypesExactlyTheText) {
  const Notation parsed = parse_notation(escape_notation(GetParam().text));
  ASSERT_FALSE(parsed.error) << to_utf8(parsed.error->message);
  EXPECT_EQ(typed(parsed), GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeNotation,
    ::testing::Values(
        Case{"Empty", u"", {}},
        Case{"EveryReservedCharacter", u"+^%~(){}[]",
             {U'+', U'^', U'%', U'~', U'(', U')', U'{', U'}', U'[', U']'}},
        Case{"WhatLooksLikeNotation", u"{ENTER}+a^(b)",
             {U'{', U'E', U'N', U'T', U'E', U'R', U'}', U'+', U'a', U'^', U'(', U'b', U')'}},
        Case{"BracesAroundARepeatCount", u"{a 3}", {U'{', U'a', U' ', U'3', U'}'}},
        Case{"LineBreaksAndTab", u"a\r\nb\rc\nd\te",
             {U'a', Key::Enter, U'b', Key::Enter, U'c', Key::Enter, U'd', Key::Tab, U'e'}},
        Case{"CrBeforeAReservedCharacter", u"\r+\n", {Key::Enter, U'+', Key::Enter}},
        Case{"SurrogatePairNextToReserved", u"(\U0001F600)", {U'(', U'\U0001F600', U')'}},
        Case{"LoneSurrogatesStayAlone", Text{u'\xD83D', u'+', u'\xDE00'},
             {U'\xD83D', U'+', U'\xDE00'}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// "[" and "]" type themselves bare today, so the strokes alone cannot tell whether they were
// escaped; the notation reserves them, and an escaped text must not change with their meaning.
TEST(EscapeNotation, BracesEveryReservedCharacterAndNothingElse) {
  EXPECT_EQ(escape_notation(u"a+^%~(){}[]b"), u"a{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}b");
  EXPECT_EQ(escape_notation(u"<>|\\'\"!@#$&*_=-"), u"<>|\\'\"!@#$&*_=-");
}

TEST(EscapeNotation, KeepsTheBoundOfStrokesOfTheText) {
  // Escaping makes a text three times longer, not a stroke more.
  EXPECT_FALSE(parse_notation(escape_notation(Text(kMaxStrokes, u'{'))).error);
  EXPECT_TRUE(parse_notation(escape_notation(Text(kMaxStrokes + 1, u'{'))).error);
}

}  // namespace
}  // namespace keyrelay::delivery
