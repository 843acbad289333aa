// The "Keystroke notation" window's text says what the notation really does.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "delivery/notation.h"
#include "delivery/reserved.h"
#include "notation_window/notation_help.h"
#include "settings/options.h"

namespace keyrelay::testing {
namespace {

using delivery::Stroke;

std::string help() { return to_utf8(main_window::notation_help()); }

std::vector<Stroke> strokes(const char* text) {
  const delivery::Notation notation = delivery::parse_notation(to_text(text));
  EXPECT_FALSE(notation.error.has_value()) << text;
  return notation.strokes;
}

TEST(NotationHelpTest, NamesEveryKeyTheNotationKnows) {
  const std::string text = help();
  for (const delivery::KeyName& name : delivery::key_names()) {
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
  EXPECT_EQ(plus[1].what, (decltype(delivery::Stroke::what)(U'1')));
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
    EXPECT_EQ(s[0].what, (decltype(delivery::Stroke::what)(static_cast<char32_t>(braced[1]))));
    EXPECT_EQ(s[0].modifiers, 0);
  }
}

std::string characters_of(const delivery::ReservedRule& rule, const char* between) {
  std::string out;
  for (std::size_t i = 0; i < rule.count(); ++i) {
    if (i > 0) out += between;
    out += rule.characters[i].character;
  }
  return out;
}

// README with every run of spaces and line breaks as one space, as Markdown reads it.
std::string readme_words() {
  std::ifstream file(KEYRELAY_README);
  std::stringstream text;
  text << file.rdbuf();
  std::string words;
  for (char c : text.str()) {
    const bool space = c == ' ' || c == '\n' || c == '\r';
    if (space && (words.empty() || words.back() == ' ')) continue;
    words += space ? ' ' : c;
  }
  return words;
}

TEST(NotationHelpTest, TheWindowAndReadmeSayWhatEachReservedCharacterDoesInTheParsersWords) {
  const std::string text = help();
  const std::string readme = readme_words();
  for (const delivery::ReservedRule& rule : delivery::kReservedRules) {
    const std::string window_line = characters_of(rule, " ") + "\t" + std::string(rule.meaning) + "\r\n";
    EXPECT_NE(text.find(window_line), std::string::npos) << window_line;
    const std::string readme_item = "- `" + characters_of(rule, " ") + "` " + std::string(rule.meaning);
    EXPECT_NE(readme.find(readme_item), std::string::npos) << "README.md lacks: " << readme_item;
  }
  // The option that types them all as themselves names them in the same order.
  std::string all;
  for (const delivery::ReservedRule& rule : delivery::kReservedRules) {
    all += characters_of(rule, " ") + " ";
  }
  EXPECT_EQ(settings::find_option(settings::options(), settings::OptionKey::LiteralReserved)
                ->items()[0].label,
            "Type " + all + "as themselves");
}

// Every character the rules do not reserve, and "[" and "]" that they keep for later, types
// itself: the parser gives no character a meaning the rules do not state.
TEST(NotationHelpTest, EveryOtherCharacterTypesItself) {
  for (char32_t c = 1; c < 128; ++c) {
    const delivery::Reserved does = delivery::reserved(c);
    if (does != delivery::Reserved::None && does != delivery::Reserved::Itself) continue;
    const delivery::Notation notation = delivery::parse_notation(Text(1, static_cast<char16_t>(c)));
    ASSERT_FALSE(notation.error.has_value()) << static_cast<int>(c);
    ASSERT_EQ(notation.strokes.size(), 1u) << static_cast<int>(c);
    const Stroke& stroke = notation.strokes[0];
    EXPECT_EQ(stroke.modifiers, 0) << static_cast<int>(c);
    if (c == U'\r' || c == U'\n') {
      EXPECT_EQ(stroke.what, (decltype(Stroke::what)(delivery::Key::Enter)));
    } else if (c == U'\t') {
      EXPECT_EQ(stroke.what, (decltype(Stroke::what)(delivery::Key::Tab)));
    } else {
      EXPECT_EQ(stroke.what, (decltype(Stroke::what)(c))) << static_cast<int>(c);
    }
  }
  EXPECT_EQ(delivery::reserved(U'['), delivery::Reserved::Itself);
  EXPECT_EQ(delivery::reserved(U']'), delivery::Reserved::Itself);
}

TEST(NotationHelpTest, LinesEndInCarriageReturnAndLineFeed) {
  const Text text = main_window::notation_help();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(text[i - 1], u'\r') << "at " << i;
    }
  }
}

}  // namespace
}  // namespace keyrelay::testing
