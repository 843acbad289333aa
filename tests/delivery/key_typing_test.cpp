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
#include "support/model_layout.h"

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
  return {KeyEvent::Kind::Layout, static_cast<std::uint16_t>(static_cast<unsigned char>(c)), held};
}
TypedPress named(Key k, Modifiers held) {
  return {KeyEvent::Kind::Named, static_cast<std::uint16_t>(k), held};
}

// Plain characters as themselves on the US model layout unless the German one in the Automatic
// mode is asked for.
std::vector<delivery::Segment> segments_of(const Text& text, std::size_t segment_events,
                                           bool german = false) {
  static const delivery::LayoutTable us = ModelLayout::us().table();
  static const delivery::LayoutTable de = ModelLayout::german().table();
  const delivery::Typing typing =
      german ? delivery::Typing{delivery::TypingMode::Automatic, &de, false}
             : delivery::Typing{delivery::TypingMode::CharactersOnly, &us, false};
  const delivery::Notation notation = delivery::parse_notation(text);
  EXPECT_FALSE(notation.error) << to_utf8(notation.error ? notation.error->message : Text());
  const delivery::Expansion expansion = delivery::expand(notation.strokes, typing, segment_events);
  EXPECT_FALSE(expansion.error);
  return expansion.segments;
}

struct Typing {
  const char* name;
  Text text;
  std::vector<TypedPress> presses;
  bool german = false;  // the German model layout, characters as its keys
};
void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }

class TypesWithTheModifiersDown : public ::testing::TestWithParam<Typing> {};

TEST_P(TypesWithTheModifiersDown, EveryPressOfTheText) {
  // Segment sizes that close segments inside groups and in the middle of repeats, too.
  for (std::size_t segment_events : {std::size_t{1}, std::size_t{3}, delivery::kSegmentEvents}) {
    SCOPED_TRACE("segments of " + std::to_string(segment_events) + " events");
    KeyModel keyboard;
    for (const delivery::Segment& segment :
         segments_of(GetParam().text, segment_events, GetParam().german)) {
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
               {key('x', kAlt | kControl), key('y', kAlt)}},
        // on the German layout: AltGr chords, a dead key followed by Space, Shift in a group
        Typing{"AltGrCharacterWithCtrlAndAlt", u"a@\u20ac",
               {key('A', 0), key('Q', kControl | kAlt), key('E', kControl | kAlt)}, true},
        Typing{"DeadKeyCharacterThenSpace", u"{^}`",
               {key('\xDC', 0), key(' ', 0), key('\xDD', kShift), key(' ', 0)}, true},
        Typing{"ShiftedGroupOfAltGrCharacters", u"+(@z)",
               {key('Q', kShift | kControl | kAlt), key('Z', kShift)}, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReleasesAfterACut, AreTheKeysStillDownAfterAnyEvent) {
  // Modifiers, characters typed as themselves (two units for a pair), layout keys and named
  // keys, each left down by some cut.
  for (const Text& text :
       {Text(u"a^(bc)d"), Text(u"x\U0001F600y"), Text(u"^A+{LEFT 2}%(1+(2))z")}) {
    for (const delivery::Segment& segment : segments_of(text, delivery::kSegmentEvents)) {
      KeyModel keyboard;
      for (std::size_t cut = 0; cut <= segment.size(); ++cut) {
        const std::vector<delivery::KeyEvent> releases = delivery::releases_after(segment, cut);
        EXPECT_EQ(releases, keyboard.releases_owed())
            << to_utf8(text) << " cut after " << cut << " events";
        // Let go of after the cut, the keys leave nothing down and open no menu.
        KeyModel after = keyboard;
        for (const delivery::KeyEvent& release : releases) ASSERT_TRUE(after.feed(release));
        EXPECT_TRUE(after.nothing_down());
        EXPECT_EQ(after.menus_opened(), keyboard.menus_opened())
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
