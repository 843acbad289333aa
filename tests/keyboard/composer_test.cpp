/*
 * Tests the on-screen keyboard's composing logic without a window: a click looks up a key row, and
 * pressing it yields an edit to the text and updates the Caps and Shift state. The parameterized
 * cases replay click sequences and compare the final text and both states. The remaining tests go
 * over the key table itself, checking the characters of shifted pairs, which command numbers
 * exist, and what follows each edit.
 */
#include "keyboard/composer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace keyrelay::keyboard {
namespace {

// Command numbers by what the key shows, so the cases read like what a user clicks.
enum : int {
  Q = 1, P = 10, LBRACKET = 11, BACKSLASH = 13, CAPS_KEY = 14, A = 15, APOSTROPHE = 25,
  BACKSPACE = 26, SHIFT = 27, Z = 28, M = 34, SLASH = 37, SPACE = 38, ONE = 39, SEVEN = 45,
  NINE = 47, EQUALS = 50, ENTER = 52, CLEAR = 53,
};

// One case: the text at the start, the command numbers clicked in order, then the text and the two
// states expected after the last click.
struct Sequence {
  const char* name;
  Text before;
  std::vector<int> clicks;
  Text after;
  std::int16_t caps;
  std::int16_t shft;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// Runs clicks the way the main window does: the box's text is read, edited and written back.
Text run(const Sequence& s, ComposerState& state) {
  // The state is the caller's and carries over from click to click, so a Shift clicked early can
  // still act on a later key.
  Text text = s.before;
  for (int command : s.clicks) {
    const KeyRow* key = find_key(command);
    EXPECT_NE(key, nullptr) << "Command" << command;
    const Edit edit = press(*key, text, state);
    EXPECT_LE(edit.keep, text.size());
    // An edit keeps the first keep units and appends tail. With Enter then Backspace on empty
    // text, the tail "\r\n" is added first, then keep is 1 and the tail empty, leaving "\r".
    text = text.substr(0, edit.keep) + edit.tail;
  }
  return text;
}

class CompositionTest : public ::testing::TestWithParam<Sequence> {};

// Each case starts from a default state, with neither Caps nor Shift on, as the lower-case result
// of the first case shows.
TEST_P(CompositionTest, ClicksGiveTextAndStates) {
  const Sequence& s = GetParam();
  ComposerState state;
  EXPECT_EQ(run(s, state), s.after);
  EXPECT_EQ(state.CAPS, s.caps);
  EXPECT_EQ(state.SHFT, s.shft);
}

// In the second case Shift sets SHFT to 1, Space adds " " and leaves it at 1, and Q adds "Q" and
// resets it to 0. Caps, by contrast, stays at 1 until it is clicked again.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, CompositionTest,
    ::testing::Values(
        Sequence{"letters_lower_by_default", u"", {Q, A, Z, M, P}, u"qazmp", 0, 0},
        Sequence{"shift_survives_space_consumed_by_letter", u"", {SHIFT, SPACE, Q}, u" Q", 0, 0},
        Sequence{"shift_sets_never_toggles", u"", {SHIFT, SHIFT, A, A}, u"Aa", 0, 0},
        Sequence{"shift_under_caps_stays_upper", u"", {CAPS_KEY, SHIFT, A, A}, u"AA", 1, 0},
        Sequence{"caps_toggles", u"", {CAPS_KEY, A, CAPS_KEY, A}, u"Aa", 0, 0},
        Sequence{"caps_leaves_pending_shift", u"", {SHIFT, CAPS_KEY}, u"", 1, 1},
        Sequence{"caps_does_not_shift_digits", u"", {CAPS_KEY, NINE}, u"9", 1, 0},
        Sequence{"shift_gives_paired_character", u"", {SHIFT, NINE, NINE}, u"(9", 0, 0},
        Sequence{"shift_survives_backspace", u"ab", {SHIFT, BACKSPACE, ONE}, u"a!", 0, 0},
        Sequence{"backspace_on_empty_stays_empty", u"", {BACKSPACE, BACKSPACE}, u"", 0, 0},
        Sequence{"enter_is_cr_lf", u"a", {ENTER}, u"a\r\n", 0, 0},
        Sequence{"backspace_after_enter_takes_lf_then_cr", u"", {ENTER, BACKSPACE}, u"\r", 0, 0},
        Sequence{"two_backspaces_after_enter", u"x", {ENTER, BACKSPACE, BACKSPACE}, u"x", 0, 0},
        Sequence{"clear_keeps_pending_shift", u"abc", {SHIFT, CLEAR, A}, u"A", 0, 0},
        Sequence{"clear_keeps_caps", u"abc", {CAPS_KEY, CLEAR}, u"", 1, 0},
        Sequence{"enter_and_space_keep_shift", u"", {SHIFT, ENTER, SPACE, SEVEN}, u"\r\n &", 0, 0},
        Sequence{"keys_append_to_typed_text", u"typed", {SPACE, Q}, u"typed q", 0, 0},
        Sequence{"punctuation_unshifted", u"", {LBRACKET, BACKSLASH, APOSTROPHE, SLASH, EQUALS},
                 u"[\\'/=", 0, 0},
        Sequence{"punctuation_shifted", u"",
                 {SHIFT, LBRACKET, SHIFT, BACKSLASH, SHIFT, APOSTROPHE, SHIFT, SLASH, SHIFT, EQUALS},
                 u"{|\"?+", 0, 0},
        // A character outside the Basic Multilingual Plane goes whole; half of one is no text.
        Sequence{"backspace_removes_surrogate_pair", u"a\U0001F600", {BACKSPACE}, u"a", 0, 0},
        Sequence{"backspace_removes_one_unit_of_bmp_text", u"\u00e9\u4e2d", {BACKSPACE},
                 u"\u00e9", 0, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Covers the 20 digit and punctuation keys; the case relation of the letters is checked in the
// next test.
TEST(KeyTable, EveryComposingKeyTypesWhatItsPairSays) {
  struct Expect {
    int command;
    char16_t unshifted, shifted;
  };
  const Expect pairs[] = {
      {39, u'1', u'!'}, {40, u'2', u'@'}, {41, u'3', u'#'}, {42, u'4', u'$'},  {43, u'5', u'%'},
      {44, u'6', u'^'}, {45, u'7', u'&'}, {46, u'8', u'*'}, {47, u'9', u'('},  {48, u'0', u')'},
      {49, u'-', u'_'}, {50, u'=', u'+'}, {11, u'[', u'{'}, {12, u']', u'}'},  {13, u'\\', u'|'},
      {24, u';', u':'}, {25, u'\'', u'"'}, {35, u',', u'<'}, {36, u'.', u'>'}, {37, u'/', u'?'},
  };
  for (const Expect& e : pairs) {
    for (int shifted = 0; shifted <= 1; ++shifted) {
      // The second field is SHFT, so each key is pressed once without and once with a pending
      // Shift, and both must end at 0.
      ComposerState state{0, static_cast<std::int16_t>(shifted)};
      const Edit edit = press(*find_key(e.command), u"", state);
      EXPECT_EQ(edit.tail, Text(1, shifted ? e.shifted : e.unshifted)) << "Command" << e.command;
      EXPECT_EQ(state.SHFT, 0);
    }
  }
}

TEST(KeyTable, HasFiftyTwoComposingKeysAndNoCopyKey) {
  std::set<int> commands;
  int letters = 0;
  for (const KeyRow& key : keys()) {
    // A set counts a repeated command number once, so 52 below means 52 distinct numbers.
    commands.insert(key.command);
    if (key.kind == KeyKind::Letter) {
      ++letters;
      // For Q this is 0x51 - 0x41 + 0x61 = 0x71, the code of q.
      EXPECT_EQ(key.unshifted, key.shifted - u'A' + u'a');
    }
  }
  EXPECT_EQ(commands.size(), 52u);
  EXPECT_EQ(letters, 26);
  EXPECT_EQ(find_key(51), nullptr);  // COPY TO CLIPBOARD composes nothing
  EXPECT_EQ(find_key(0), nullptr);
  // 0 and 54 lie just outside the range 1 to 53, which without 51 leaves the 52 numbers counted
  // above.
  EXPECT_EQ(find_key(54), nullptr);
}

TEST(KeyEdits, CharacterAndStateKeysEndWithCaretStepClearOnlyFocuses) {
  for (const KeyRow& key : keys()) {
    // A fresh state for each key keeps a Shift or Caps click from affecting the keys after it.
    ComposerState state;
    const Edit edit = press(key, u"abc", state);
    EXPECT_EQ(edit.after, key.kind == KeyKind::Clear ? After::FocusOnly : After::CaretToEnd)
        << "Command" << key.command;
  }
}

}  // namespace
}  // namespace keyrelay::keyboard
