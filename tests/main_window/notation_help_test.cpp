// The "Keystroke notation" window's text says what the notation really does.

#include <gtest/gtest.h>

#include <string>

#include "delivery/notation.h"
#include "main_window/notation_help.h"

namespace keyrelay::testing {
namespace {

using delivery::Stroke;

// Converted to UTF-8 so that the tests can search it with narrow literals and with the std::string
// text they build from the parser's tables.
std::string help() { return to_utf8(main_window::notation_help()); }

// A parse error is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. The strokes come back even then, so a caller has to check their number before it indexes
// them.
std::vector<Stroke> strokes(const char* text) {
  const delivery::Notation notation = delivery::parse_notation(to_text(text));
  EXPECT_FALSE(notation.error.has_value()) << text;
  return notation.strokes;
}

TEST(NotationHelpTest, NamesEveryKeyTheNotationKnows) {
  const std::string text = help();
  for (const delivery::KeyName& name : delivery::key_names()) {
    // The braces are part of what is searched for, so a key name that merely turns up in the prose
    // does not count.
    EXPECT_NE(text.find("{" + std::string(name.name) + "}"), std::string::npos) << name.name;
  }
}

TEST(NotationHelpTest, ExplainsThePlusSignAndWhatToComposeInstead) {
  const std::string text = help();
  EXPECT_NE(text.find("\"1+1=2\" arrives as \"1!=2\""), std::string::npos);
  EXPECT_NE(text.find("compose \"1{+}1=2\""), std::string::npos);
  EXPECT_NE(text.find("Type + ^ % ~ ( ) { } [ ] as themselves"), std::string::npos);
  EXPECT_NE(text.find("{DELAY n}"), std::string::npos);
  EXPECT_NE(text.find("Escape"), std::string::npos);

  // What the text claims: the + holds Shift for the 1, and the braced + is the character.
  const std::vector<Stroke> plus = strokes("1+1=2");
  ASSERT_EQ(plus.size(), 4u);
  EXPECT_EQ(plus[1].what, (std::variant<delivery::Key, char32_t>(U'1')));
  EXPECT_EQ(plus[1].modifiers, delivery::kShift);
  const std::vector<Stroke> braced = strokes("1{+}1=2");
  std::u32string typed;
  for (const Stroke& s : braced) {
    EXPECT_EQ(s.modifiers, 0) << "no modifier in the braced form";
    typed += std::get<char32_t>(s.what);
  }
  EXPECT_EQ(typed, U"1+1=2");
}

TEST(NotationHelpTest, EveryBracedReservedCharacterItListsTypesItself) {
  const std::string text = help();
  for (const char* braced : {"{+}", "{^}", "{%}", "{~}", "{(}", "{)}", "{{}", "{}}", "{[}", "{]}"}) {
    EXPECT_NE(text.find(braced), std::string::npos) << braced;
    const std::vector<Stroke> s = strokes(braced);
    ASSERT_EQ(s.size(), 1u) << braced;
    EXPECT_EQ(s[0].what, (std::variant<delivery::Key, char32_t>(static_cast<char32_t>(braced[1]))));
    EXPECT_EQ(s[0].modifiers, 0);
  }
}

TEST(NotationHelpTest, LinesEndInCarriageReturnAndLineFeed) {
  const Text text = main_window::notation_help();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      // Stops before text[i - 1] would wrap around to a huge index when the text begins with a
      // line feed.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(text[i - 1], u'\r') << "at " << i;
    }
  }
}

}  // namespace
}  // namespace keyrelay::testing
