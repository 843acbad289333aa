// Picking a window by a pattern of its title.

#include "command_line/window_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace keyrelay::command_line {
namespace {

struct Case {
  const char* name;
  Text pattern;
  Text title;
  bool matches;
};

class TitleMatches : public ::testing::TestWithParam<Case> {};

TEST_P(TitleMatches, AsAWildcardPattern) {
  // The pattern comes first and the title second. Swapping them would still compile, as both are
  // text, but a star in the title would then act as the wildcard.
  EXPECT_EQ(title_matches(GetParam().pattern, GetParam().title), GetParam().matches);
}

// "*a*b" on "aaaxbab" shows why a star must be able to stretch again: the first b after an a is
// followed by "ab", so the match has to go on to the last b. "aaaxbaa" ends in an a, so no stretch
// helps. The emoji is two UTF-16 units but one "?", so the matcher steps over a surrogate pair as
// a whole.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TitleMatches,
    ::testing::Values(
        Case{"Exact", u"Notepad", u"Notepad", true},
        Case{"WholeTitleOnly", u"Notepad", u"Untitled - Notepad", false},
        Case{"AnyCase", u"untitled - NOTEPAD", u"Untitled - Notepad", true},
        Case{"AnyCaseBeyondAscii", u"\u00e9T\u00c9 \u0434\u043e\u043c \u0141\u00f3d\u017a",
             u"\u00c9t\u00e9 \u0414\u041e\u041c \u0142\u00d3D\u0179", true},
        Case{"StarAtTheStart", u"*notepad", u"Untitled - Notepad", true},
        Case{"StarInTheMiddle", u"Un*pad", u"Untitled - Notepad", true},
        Case{"StarMatchesNothing", u"Note*pad", u"Notepad", true},
        Case{"StarAlone", u"*", u"anything", true},
        Case{"StarMatchesEmptyTitle", u"*", u"", true},
        Case{"StarsBacktrack", u"*a*b", u"aaaxbab", true},
        Case{"StarsBacktrackAndFail", u"*a*b", u"aaaxbaa", false},
        Case{"QuestionIsOneCharacter", u"Note?ad", u"Notepad", true},
        Case{"QuestionIsNotZero", u"Notepad?", u"Notepad", false},
        Case{"QuestionIsOneSurrogatePair", u"a?b", u"a\U0001F600b", true},
        Case{"EmptyPatternOnlyEmpty", u"", u"x", false},
        Case{"OtherCharactersAreThemselves", u"[1]+(2)", u"[1]+(2)", true},
        Case{"DifferentLetter", u"Notepat", u"Notepad", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FindWindow, TakesTheFirstMatchInTheListsOrder) {
  const std::vector<window_access::WindowEntry> windows{
      {11, u"Calculator"}, {22, u"notes.txt - Notepad"}, {33, u"Untitled - Notepad"}};
  // Both 22 and 33 match, and the earlier entry wins.
  EXPECT_EQ(find_window(u"*notepad", windows), 22);
  EXPECT_EQ(find_window(u"untitled*", windows), 33);
  // No match is an empty optional, not handle 0.
  EXPECT_EQ(find_window(u"Paint", windows), std::nullopt);
}

}  // namespace
}  // namespace keyrelay::command_line
