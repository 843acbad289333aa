/*
 * Feeds notation text to parse_notation and checks either the strokes it yields or the error it
 * reports. For valid text, the strokes are rendered back into a compact string, so each table row
 * compares two readable strings instead of structures. For invalid text, the rows pin the reported
 * character position and a piece of the message. Two further tests cover what the rendered form
 * leaves out: the exact limit on strokes and the position stored in each stroke.
 */
#include "delivery/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace keyrelay::delivery {
namespace {

// Returns the first table entry for the key, so aliases collapse into one name: {BS} and {bksp}
// both render as {BACKSPACE}. The expected strings therefore depend on the order of key_names(),
// and moving an alias ahead of its main name would fail them.
std::string name_of(Key key) {
  for (const KeyName& entry : key_names()) {
    if (entry.key == key) return std::string(entry.name);
  }
  return "?";
}

// One stroke as "+^%" prefixes, then {NAME} or 'c', then #group when it has one.
std::string render(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const Stroke& s : strokes) {
    if (!out.empty()) out += ' ';
    // The prefixes come out in a fixed order, whatever order the text used: "%^+a" renders as
    // "+^%'a'".
    if (s.modifiers & kShift) out += '+';
    if (s.modifiers & kControl) out += '^';
    if (s.modifiers & kAlt) out += '%';
    if (const Key* key = std::get_if<Key>(&s.what)) {
      out += "{" + name_of(*key) + "}";
    } else {
      const char32_t c = std::get<char32_t>(s.what);
      out += "'" + to_utf8(utf16_of(c)) + "'";
    }
    // Group 0 means the stroke stands outside any parentheses, so in "+(ab)c" only a and b get
    // "#1".
    if (s.group != 0) out += "#" + std::to_string(s.group);
  }
  return out;
}

struct Valid {
  const char* text;
  const char* strokes;
};

class NotationValid : public ::testing::TestWithParam<Valid> {};

TEST_P(NotationValid, GivesTheStrokes) {
  const Notation notation = parse_notation(to_text(GetParam().text));
  ASSERT_FALSE(notation.error) << to_utf8(notation.error->message);
  EXPECT_EQ(render(notation.strokes), GetParam().strokes);
}

// Groups are numbered in the order they open, and a nested group adds its modifiers to the outer
// ones. In "^(a+(b)c)", a is in group 1 with Ctrl, b in group 2 with Shift and Ctrl, and c is back
// in group 1 with Ctrl alone. An empty group uses up its modifier, so "+()a" leaves a plain. CR LF
// counts as one line break, which makes "\r\r\n\n" three ENTER strokes.
INSTANTIATE_TEST_SUITE_P(
    Table, NotationValid,
    ::testing::Values(
        Valid{"", ""}, Valid{"aB 1", "'a' 'B' ' ' '1'"},
        // modifiers, alone, combined, and repeated one after another
        Valid{"+a", "+'a'"}, Valid{"+^a", "+^'a'"}, Valid{"%^+a", "+^%'a'"},
        Valid{"^a^c", "^'a' ^'c'"}, Valid{"+a+c", "+'a' +'c'"}, Valid{"%f%t", "%'f' %'t'"},
        Valid{"^(a)^(c)", "^'a'#1 ^'c'#2"}, Valid{"+(ab)c", "+'a'#1 +'b'#1 'c'"},
        Valid{"^(a+(b)c)", "^'a'#1 +^'b'#2 ^'c'#1"}, Valid{"(ab)", "'a'#1 'b'#1"},
        Valid{"+()a", "'a'"}, Valid{"+{F1}^~", "+{F1} ^{ENTER}"},
        // line breaks and tabs
        Valid{"~", "{ENTER}"}, Valid{"a\r\nb", "'a' {ENTER} 'b'"},
        Valid{"\r\r\n\n", "{ENTER} {ENTER} {ENTER}"}, Valid{"\t", "{TAB}"},
        // braces: reserved characters as themselves, key names in any case, repeats
        Valid{"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}", "'+' '^' '%' '~' '(' ')' '{' '}' '[' ']'"},
        Valid{"{a}{ }", "'a' ' '"}, Valid{"[x]", "'[' 'x' ']'"},
        Valid{"{enter}{Tab}{BS}{bksp}{BACKSPACE}{del}", "{ENTER} {TAB} {BACKSPACE} {BACKSPACE} {BACKSPACE} {DELETE}"},
        Valid{"{BREAK}{CAPSLOCK}{DOWN}{END}{ESC}{HELP}{HOME}{INS}{INSERT}{LEFT}",
              "{BREAK} {CAPSLOCK} {DOWN} {END} {ESC} {HELP} {HOME} {INSERT} {INSERT} {LEFT}"},
        Valid{"{NUMLOCK}{PGDN}{PGUP}{PRTSC}{RIGHT}{SCROLLLOCK}{UP}{F10}{F16}",
              "{NUMLOCK} {PGDN} {PGUP} {PRTSC} {RIGHT} {SCROLLLOCK} {UP} {F10} {F16}"},
        Valid{"{add}{SUBTRACT}{Multiply}{DIVIDE}", "{ADD} {SUBTRACT} {MULTIPLY} {DIVIDE}"},
        Valid{"{a 3}", "'a' 'a' 'a'"}, Valid{"+{LEFT 2}", "+{LEFT} +{LEFT}"},
        Valid{"{a 0}b", "'b'"}, Valid{"{} 2}", "'}' '}'"}, Valid{"{  2}", "' ' ' '"},
        Valid{"{( 2}", "'(' '('"},
        // any other character as itself; a surrogate pair is one character
        Valid{"\xC3\xA9\xF0\x9F\x98\x80", "'\xC3\xA9' '\xF0\x9F\x98\x80'"}),
    testing::NamedByText());

// The position is 1-based and counts characters, not UTF-16 units: a surrogate pair before "("
// puts the parenthesis at 2.
struct Invalid {
  const char* text;
  std::size_t position;
  const char* message_part;
};

class NotationInvalid : public ::testing::TestWithParam<Invalid> {};

TEST_P(NotationInvalid, NamesWhatIsWrongAndWhere) {
  const Notation notation = parse_notation(to_text(GetParam().text));
  ASSERT_TRUE(notation.error) << "text \"" << GetParam().text << "\"";
  // An error must leave no strokes behind, so a caller cannot type the part before the mistake.
  EXPECT_TRUE(notation.strokes.empty());
  EXPECT_EQ(notation.error->position, GetParam().position);
  const std::string message = to_utf8(notation.error->message);
  EXPECT_NE(message.find(GetParam().message_part), std::string::npos) << message;
}

// In "((a)" the single ")" closes the inner group, so the outer one at 1 is reported. "{a 10001}"
// fails on the count itself, while "b{a 10000}" has an allowed count but reaches 10001 strokes in
// total. The twenty-digit count exceeds 64 bits and must still be called too large, not wrap to a
// small number.
INSTANTIATE_TEST_SUITE_P(
    Table, NotationInvalid,
    ::testing::Values(
        Invalid{"abcd(", 5, "Unmatched ( at character 5. Close the group with ), or write {(}"},
        Invalid{"((a)", 1, "Unmatched ( at character 1"},
        Invalid{"\xF0\x9F\x98\x80(", 2, "Unmatched ( at character 2"},
        Invalid{"a)", 2, "Unmatched ) at character 2. Write {)}"},
        Invalid{"ab{", 3, "Unmatched { at character 3"}, Invalid{"{abc", 1, "Unmatched {"},
        Invalid{"a}", 2, "Unmatched } at character 2. Write {}}"},
        Invalid{"{}", 1, "Empty {} at character 1"}, Invalid{"x{}{a}", 2, "Empty {}"},
        Invalid{"{FOO}", 1, "Unknown key name {FOO} at character 1"},
        Invalid{"ab{F17}", 3, "Unknown key name {F17}"},
        Invalid{"{a x}", 1, "Bad repeat count in {a x} at character 1"},
        Invalid{"{a }", 1, "Bad repeat count"}, Invalid{"{a -1}", 1, "Bad repeat count"},
        Invalid{"{a 1 2}", 1, "Bad repeat count"},
        Invalid{"{a 10001}", 1, "too large: one send types at most 10000"},
        Invalid{"{a 99999999999999999999}", 1, "too large"},
        Invalid{"b{a 10000}", 2, "more than 10000 keystrokes (at character 2)"},
        Invalid{"a+", 2, "+ (Shift) at character 2 has no key after it. Write {+}"},
        Invalid{"(^)", 2, "^ (Ctrl) at character 2 has no key after it"},
        Invalid{"x%", 2, "% (Alt) at character 2"}),
    testing::NamedByText());

TEST(Notation, TakesExactlyTheBoundOfStrokes) {
  EXPECT_EQ(parse_notation(u"{a 10000}").strokes.size(), kMaxStrokes);
  EXPECT_EQ(parse_notation(Text(kMaxStrokes, u'x')).strokes.size(), kMaxStrokes);
  EXPECT_TRUE(parse_notation(Text(kMaxStrokes + 1, u'x')).error);
}

TEST(Notation, StrokesKnowTheirCharacter) {
  const Notation notation = parse_notation(u"a\r\n{b 2}+c");
  // Stops the test here on a wrong count, since the indexing below needs all five strokes.
  ASSERT_EQ(notation.strokes.size(), 5u);
  EXPECT_EQ(notation.strokes[1].position, 2u);
  // CR LF takes up characters 2 and 3, so the brace is character 4. Both repeats of b carry the
  // brace's position, while the last stroke carries that of c at 10, not of its "+" at 9.
  EXPECT_EQ(notation.strokes[2].position, 4u);
  EXPECT_EQ(notation.strokes[3].position, 4u);
  EXPECT_EQ(notation.strokes[4].position, 10u);
}

}  // namespace
}  // namespace keyrelay::delivery
