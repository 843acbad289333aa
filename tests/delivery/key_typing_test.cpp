// The key events of a composed text, played on a model keyboard (support/key_model.h): what
// each press types with the modifiers down at that moment, that no key goes down twice or up
// before it is down, and what a send cut short after any event still owes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "delivery/key_events.h"
#include "delivery/notation.h"
#include "support/key_model.h"
#include "support/recording_key_sink.h"

namespace keyrelay::testing {
namespace {

using delivery::Key;
using delivery::KeyEvent;
using delivery::kAlt;
using delivery::kControl;
using delivery::kShift;
using delivery::Modifiers;

TypedPress unit(char16_t c) { return {KeyEvent::Kind::Unit, static_cast<std::uint16_t>(c), 0}; }
// The recording sink's layout names a key by its unshifted character.
TypedPress key(char c, Modifiers held) {
  return {KeyEvent::Kind::Layout, static_cast<std::uint16_t>(c), held};
}
TypedPress named(Key k, Modifiers held) {
  return {KeyEvent::Kind::Named, static_cast<std::uint16_t>(k), held};
}

std::vector<delivery::Segment> segments_of(const Text& text, std::size_t segment_events) {
  static RecordingKeySink layout;
  const delivery::Notation notation = delivery::parse_notation(text);
  EXPECT_FALSE(notation.error) << to_utf8(notation.error ? notation.error->message : Text());
  const delivery::Expansion expansion = delivery::expand(
      notation.strokes, [](char32_t c) { return layout.layout_key(c); }, segment_events);
  EXPECT_FALSE(expansion.error);
  return expansion.segments;
}

struct Typing {
  const char* name;
  Text text;
  std::vector<TypedPress> presses;
};
void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }

class TypesWithTheModifiersDown : public ::testing::TestWithParam<Typing> {};

TEST_P(TypesWithTheModifiersDown, EveryPressOfTheText) {
  // Segment sizes that close segments inside groups and in the middle of repeats, too.
  for (std::size_t segment_events : {std::size_t{1}, std::size_t{3}, delivery::kSegmentEvents}) {
    SCOPED_TRACE("segments of " + std::to_string(segment_events) + " events");
    KeyModel keyboard;
    for (const delivery::Segment& segment : segments_of(GetParam().text, segment_events)) {
      for (const KeyEvent& event : segment) ASSERT_TRUE(keyboard.feed(event)) << keyboard.fault();
      EXPECT_TRUE(keyboard.nothing_down()) << "a segment ends with a key down";
    }
    EXPECT_EQ(keyboard.presses(), GetParam().presses);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Notation, TypesWithTheModifiersDown,
    ::testing::Values(
        Typing{"PlainCharactersAsThemselves", u"a\u00e9", {unit(u'a'), unit(u'\u00e9')}},
        Typing{"SurrogatePairAsItsTwoUnits", u"\U0001F600", {unit(u'\xD83D'), unit(u'\xDE00')}},
        Typing{"CharacterUnderModifierAsItsLayoutKey", u"^c+a",
               {key('c', kControl), key('a', kShift)}},
        Typing{"CapitalUnderCtrlAddsTheLayoutsShift", u"^A%!",
               {key('a', kControl | kShift), key('1', kAlt | kShift)}},
        Typing{"NamedKeyUnderModifiers", u"+^{LEFT 2}~",
               {named(Key::Left, kShift | kControl), named(Key::Left, kShift | kControl),
                named(Key::Enter, 0)}},
        Typing{"GroupHoldsItsModifierForEveryKey", u"^(ab)c",
               {key('a', kControl), key('b', kControl), unit(u'c')}},
        Typing{"NestedGroupKeepsTheOuterModifiers", u"+(a^(b%(c))d)e",
               {key('a', kShift), key('b', kShift | kControl), key('c', kShift | kControl | kAlt),
                key('d', kShift), unit(u'e')}},
        Typing{"ModifierBeforeNestedGroupAddsToTheOuter", u"%(^(x)y)",
               {key('x', kAlt | kControl), key('y', kAlt)}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReleasesAfterACut, AreTheKeysStillDownAfterAnyEvent) {
  // Modifiers, characters typed as themselves (two units for a pair), layout keys and named
  // keys, each left down by some cut.
  for (const Text& text :
       {Text(u"a^(bc)d"), Text(u"x\U0001F600y"), Text(u"^A+{LEFT 2}%(1+(2))z")}) {
    for (const delivery::Segment& segment : segments_of(text, delivery::kSegmentEvents)) {
      KeyModel keyboard;
      for (std::size_t cut = 0; cut <= segment.size(); ++cut) {
        EXPECT_EQ(delivery::releases_after(segment, cut), keyboard.releases_owed())
            << to_utf8(text) << " cut after " << cut << " events";
        if (cut < segment.size()) {
          ASSERT_TRUE(keyboard.feed(segment[cut])) << keyboard.fault();
        }
      }
    }
  }
}

}  // namespace
}  // namespace keyrelay::testing
