#include "delivery/key_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/case_name.h"
#include "support/recording_key_sink.h"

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
    }
  }
  return out;
}

Expansion expand_text(const char* text, std::size_t segment_events = kSegmentEvents) {
  static testing::RecordingKeySink layout;
  const Notation notation = parse_notation(to_text(text));
  EXPECT_FALSE(notation.error);
  return expand(notation.strokes, [](char32_t c) { return layout.layout_key(c); },
                segment_events);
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
  testing::RecordingKeySink layout;
  const Expansion expansion =
      expand(notation.strokes, [&](char32_t c) { return layout.layout_key(c); });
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

TEST(ReleasesAfter, LetsGoOfEveryKeyTheAcceptedPartLeftDown) {
  const Segment segment = expand_text("^A").segments.at(0);
  ASSERT_EQ(render(segment), "Ctrl Shift k(a) /k(a) /Shift /Ctrl");
  const char* expected[] = {"",        "/Ctrl", "/Shift /Ctrl", "/k(a) /Shift /Ctrl",
                            "/Shift /Ctrl", "/Ctrl", ""};
  for (std::size_t accepted = 0; accepted <= segment.size(); ++accepted) {
    EXPECT_EQ(render(releases_after(segment, accepted)), expected[accepted])
        << accepted << " accepted";
  }
}

}  // namespace
}  // namespace keyrelay::delivery
