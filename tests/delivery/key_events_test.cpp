#include "delivery/key_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "support/case_name.h"
#include "support/model_layout.h"

namespace keyrelay::delivery {
namespace {

std::string name_of(Key key) {
  if (key == Key::Shift) return "Shift";
  if (key == Key::Control) return "Ctrl";
  if (key == Key::Alt) return "Alt";
  for (const KeyName& entry : key_names()) {
    if (entry.key == key) return std::string(entry.name);
  }
  return "?";
}

std::string show(std::uint16_t value) {
  if (value > 0x20 && value < 0x7F) return std::string(1, static_cast<char>(value));
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", value);
  return hex;
}

// Presses as NAME, releases as /NAME; units as u(c), layout keys as k(c).
std::string render(std::span<const KeyEvent> events) {
  std::string out;
  for (const KeyEvent& e : events) {
    if (!out.empty()) out += ' ';
    if (e.up) out += '/';
    switch (e.kind) {
      case KeyEvent::Kind::Unit: out += "u(" + show(e.value) + ")"; break;
      case KeyEvent::Kind::Layout: out += "k(" + show(e.value) + ")"; break;
      case KeyEvent::Kind::Named: out += name_of(static_cast<Key>(e.value)); break;
      case KeyEvent::Kind::Held: out += "held(" + std::to_string(e.value) + ")"; break;
      case KeyEvent::Kind::Pause: out += "pause(" + std::to_string(e.value) + ")"; break;
    }
  }
  return out;
}

const LayoutTable& us() {
  static const LayoutTable table = testing::ModelLayout::us().table();
  return table;
}
const LayoutTable& german() {
  static const LayoutTable table = testing::ModelLayout::german().table();
  return table;
}

// Today's way unless told otherwise: plain characters as units, keys only under modifiers.
Expansion expand_text(const char* text, std::size_t segment_events = kSegmentEvents,
                      Typing typing = {TypingMode::CharactersOnly, &us(), false}) {
  const Notation notation = parse_notation(to_text(text));
  EXPECT_FALSE(notation.error);
  return expand(notation.strokes, typing, segment_events);
}

struct Case {
  const char* text;
  const char* events;
};

class Expand : public ::testing::TestWithParam<Case> {};

TEST_P(Expand, TypesEachStrokeWithItsModifiersHeldAndReleased) {
  const Expansion expansion = expand_text(GetParam().text);
  ASSERT_FALSE(expansion.error) << to_utf8(expansion.error->message);
  ASSERT_LE(expansion.segments.size(), 1u);
  EXPECT_EQ(expansion.segments.empty() ? "" : render(expansion.segments[0]), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Expand,
    ::testing::Values(
        Case{"", ""},
        // plain characters go as units, whatever the layout would need for them
        Case{"aB", "u(a) /u(a) u(B) /u(B)"},
        Case{"\xC3\xA9\xF0\x9F\x98\x80", "u(00e9) /u(00e9) u(d83d) /u(d83d) u(de00) /u(de00)"},
        // under a modifier, the layout's key, with the Shift the layout needs added
        Case{"+a", "Shift k(a) /k(a) /Shift"}, Case{"+A", "Shift k(a) /k(a) /Shift"},
        Case{"^A", "Ctrl Shift k(a) /k(a) /Shift /Ctrl"},
        Case{"+^%a", "Shift Ctrl Alt k(a) /k(a) /Alt /Ctrl /Shift"},
        Case{"+{(}", "Shift k(9) /k(9) /Shift"},
        Case{"^a^c", "Ctrl k(a) /k(a) /Ctrl Ctrl k(c) /k(c) /Ctrl"},
        Case{"%f%t", "Alt k(f) /k(f) /Alt Alt k(t) /k(t) /Alt"},
        // a group holds its modifiers across its keys; separate groups release between
        Case{"^(ac)", "Ctrl k(a) /k(a) k(c) /k(c) /Ctrl"},
        Case{"^(a)^(c)", "Ctrl k(a) /k(a) /Ctrl Ctrl k(c) /k(c) /Ctrl"},
        Case{"^(aC)", "Ctrl k(a) /k(a) Shift k(c) /k(c) /Shift /Ctrl"},
        Case{"+(a)b", "Shift k(a) /k(a) /Shift u(b) /u(b)"},
        Case{"^(a+(b)c)",
             "Ctrl k(a) /k(a) /Ctrl Shift Ctrl k(b) /k(b) /Ctrl /Shift Ctrl k(c) /k(c) /Ctrl"},
        // named keys are keys, with or without modifiers
        Case{"a\r\n~\t", "u(a) /u(a) ENTER /ENTER ENTER /ENTER TAB /TAB"},
        Case{"+{TAB}{F5}", "Shift TAB /TAB /Shift F5 /F5"}),
    testing::NamedByText());

TEST(Expand, CharacterThatTheLayoutLacksCannotTakeAModifier) {
  const Notation notation = parse_notation(u"ab+(c\u00e9)");
  const Expansion expansion = expand(notation.strokes, {TypingMode::Automatic, &us(), false});
  ASSERT_TRUE(expansion.error);
  EXPECT_TRUE(expansion.segments.empty());
  EXPECT_EQ(expansion.error->position, 6u);
  const std::string message = to_utf8(expansion.error->message);
  EXPECT_NE(message.find("\xC3\xA9 at character 6 cannot be typed with Shift held"),
            std::string::npos)
      << message;
}

TEST(Expand, LongTextsGoInSegmentsThatEachReleaseWhatTheyPress) {
  const Expansion plain = expand_text("abc", 4);
  ASSERT_EQ(plain.segments.size(), 2u);
  EXPECT_EQ(render(plain.segments[0]), "u(a) /u(a) u(b) /u(b)");
  EXPECT_EQ(render(plain.segments[1]), "u(c) /u(c)");

  const Expansion group = expand_text("+(abc)", 4);
  ASSERT_EQ(group.segments.size(), 2u);
  EXPECT_EQ(render(group.segments[0]), "Shift k(a) /k(a) k(b) /k(b) /Shift");
  EXPECT_EQ(render(group.segments[1]), "Shift k(c) /k(c) /Shift");

  std::string text;
  for (int i = 0; i < 500; ++i) text += "^(ab)+c\xC3\xA9";
  const Expansion many = expand_text(text.c_str(), 100);
  EXPECT_GT(many.segments.size(), 10u);
  for (const Segment& segment : many.segments) {
    EXPECT_LE(segment.size(), 100u + 6u);
    EXPECT_TRUE(releases_after(segment, segment.size()).empty()) << render(segment);
  }
}

struct ModeCase {
  const char* text;
  TypingMode mode;
  const LayoutTable& (*layout)();
  bool ime_open;
  const char* events;
};

class ExpandByMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExpandByMode, TypesEachCharacterAsTheModeAndTheLayoutSay) {
  const ModeCase& c = GetParam();
  const Expansion expansion =
      expand_text(c.text, kSegmentEvents, {c.mode, &c.layout(), c.ime_open});
  ASSERT_FALSE(expansion.error) << to_utf8(expansion.error->message);
  ASSERT_EQ(expansion.segments.size(), 1u);
  EXPECT_EQ(render(expansion.segments[0]), c.events);
}

constexpr auto kAuto = TypingMode::Automatic;
constexpr auto kKeys = TypingMode::KeysOnly;

INSTANTIATE_TEST_SUITE_P(
    Table, ExpandByMode,
    ::testing::Values(
        // the layout's key with the Shift it needs; a character it lacks as a unit
        ModeCase{"aB{(}\xC3\xA9", kAuto, us, false,
                 "k(a) /k(a) Shift k(b) /k(b) /Shift Shift k(9) /k(9) /Shift u(00e9) /u(00e9)"},
        // an open input method would convert keys: characters as units, named keys as keys
        ModeCase{"aB~", kAuto, us, true, "u(a) /u(a) u(B) /u(B) ENTER /ENTER"},
        // AltGr is Ctrl+Alt; a notation modifier already held is not pressed twice
        ModeCase{"@", kAuto, german, false, "Ctrl Alt k(Q) /k(Q) /Alt /Ctrl"},
        ModeCase{"^(@)", kAuto, german, false, "Ctrl Alt k(Q) /k(Q) /Alt /Ctrl"},
        // a dead key's character: the dead key, then Space
        ModeCase{"{^}`", kAuto, german, false,
                 "k(00dc) /k(00dc) k(0020) /k(0020) Shift k(00dd) /k(00dd) /Shift k(0020) "
                 "/k(0020)"},
        // a key that makes the character directly wins over a dead key
        ModeCase{"\xC2\xB0", kAuto, german, false, "Shift k(00dc) /k(00dc) /Shift"},
        ModeCase{"Zy", kKeys, german, false, "Shift k(Z) /k(Z) /Shift k(Y) /k(Y)"},
        ModeCase{"ab", kKeys, us, true, "k(a) /k(a) k(b) /k(b)"}));

TEST(ExpandByMode, KeysOnlyRefusesACharacterTheLayoutLacksWithItsPosition) {
  for (const auto& [text, position, shown] :
       {std::tuple{"ab\xC3\xA9", 3u, "\"\xC3\xA9\" (U+00E9)"},
        std::tuple{"x\xF0\x9F\x98\x80y", 2u, "(U+1F600)"},
        std::tuple{"{ENTER}a\xE2\x82\xAC", 9u, "(U+20AC)"}}) {
    const Expansion expansion = expand_text(text, kSegmentEvents, {kKeys, &us(), false});
    ASSERT_TRUE(expansion.error) << text;
    EXPECT_TRUE(expansion.segments.empty());
    EXPECT_EQ(expansion.error->position, position) << text;
    const std::string message = to_utf8(expansion.error->message);
    EXPECT_NE(message.find(shown), std::string::npos) << message;
    EXPECT_NE(message.find("at character " + std::to_string(position)), std::string::npos)
        << message;
    EXPECT_NE(message.find("Keys only"), std::string::npos) << message;
  }
  // The German layout has the euro sign (AltGr+E), so the same text passes there.
  EXPECT_FALSE(
      expand_text("{ENTER}a\xE2\x82\xAC", kSegmentEvents, {kKeys, &german(), false}).error);
}

TEST(LayoutTable, TrustsOnlyKeysWhoseAnswerIsExactlyOneCharacter) {
  testing::ModelLayout model;
  model.set('a', 0, U'a');
  model.set('b', 0, U'\x01');     // a control code: not a character to look up
  model.set('c', delivery::kShift, U'\u00e7');
  model.set('d', 0, U'\u00e7');   // found again with fewer modifiers: that one wins
  model.set('e', 0, U'~', true);  // dead key whose character is also ...
  model.set('f', delivery::kShift, U'~');  // ... a direct key's: the direct key wins
  // Two characters at once, as a dead key's that does not combine with the key after it: the
  // key makes neither alone, the first no more than the second.
  model.set_text('g', 0, u"\u00b4q");
  model.set_text('h', 0, u"^^");
  model.set('q', 0, U'q');
  model.set_text('i', 0, u"\U0001F600!");  // a pair and one more
  model.set_scan('a', 0x1E);
  const LayoutTable table = model.table();
  EXPECT_EQ(table.find(U'a'), (LayoutKey{'a', 0, 0x1E, false}));
  EXPECT_FALSE(table.find(U'\x01'));
  EXPECT_EQ(table.find(U'\u00e7'), (LayoutKey{'d', 0, 0, false}));
  EXPECT_EQ(table.find(U'~'), (LayoutKey{'f', delivery::kShift, 0, false}));
  EXPECT_FALSE(table.find(U'\u00b4'));
  EXPECT_FALSE(table.find(U'^'));
  EXPECT_EQ(table.find(U'q'), (LayoutKey{'q', 0, 0, false}));
  EXPECT_FALSE(table.find(U'\U0001F600'));
  EXPECT_FALSE(table.find(U'z'));
}

TEST(Expand, PausesAreSegmentsOfTheirOwnAndCountNoCharacters) {
  const Expansion expansion = expand_text("ab{DELAY 500}+c{delay 0}", kSegmentEvents);
  ASSERT_FALSE(expansion.error);
  ASSERT_EQ(expansion.segments.size(), 4u);
  EXPECT_EQ(render(expansion.segments[0]), "u(a) /u(a) u(b) /u(b)");
  EXPECT_EQ(render(expansion.segments[1]), "pause(500)");
  EXPECT_EQ(render(expansion.segments[2]), "Shift k(c) /k(c) /Shift");
  EXPECT_EQ(render(expansion.segments[3]), "pause(0)");
  EXPECT_EQ(expansion.strokes, 3u);
  EXPECT_EQ(expansion.strokes_done, (std::vector<std::size_t>{2, 2, 3, 3}));
  // where the untyped rest begins after each segment; 0 once nothing is left
  EXPECT_EQ(expansion.next_position, (std::vector<std::size_t>{3, 15, 16, 0}));
}

TEST(ReleasesAfter, LetsGoOfEveryKeyTheAcceptedPartLeftDown) {
  const Segment segment = expand_text("^A").segments.at(0);
  ASSERT_EQ(render(segment), "Ctrl Shift k(a) /k(a) /Shift /Ctrl");
  const char* expected[] = {"",        "/Ctrl", "/Shift /Ctrl", "/k(a) /Shift /Ctrl",
                            "/Shift /Ctrl", "/Ctrl", ""};
  for (std::size_t accepted = 0; accepted <= segment.size(); ++accepted) {
    EXPECT_EQ(render(releases_after(segment, accepted)), expected[accepted])
        << accepted << " accepted";
  }
  // A key is let go of with the scan code it went down with.
  const Segment z = expand_text("Z", kSegmentEvents, {TypingMode::Automatic, &german(), false})
                        .segments.at(0);
  EXPECT_EQ(releases_after(z, 2),
            (std::vector<KeyEvent>{layout_event('Z', true, 0x15), named_event(Key::Shift, true)}));
}

}  // namespace
}  // namespace keyrelay::delivery
