// The replay's counts of presses: the keyboard alone, and with the row of suggestions.

#include <gtest/gtest.h>

#include "../../tools/suggest_replay/replay.h"

namespace keyrelay::testing {
namespace {

TEST(ReplayTest, CountsThePressesTheKeyboardAloneNeeds) {
  struct Case {
    std::u16string_view line;
    std::size_t presses;
  };
  const Case cases[] = {
      {u"hi", 2},
      {u"Hi there", 9},      // SHIFT before the capital
      {u"a!", 3},            // SHIFT before the shifted mark
      {u"NASA", 6},          // CAPS on, four letters, CAPS off
      {u"OK go", 7},         // two capitals: SHIFT for each
      {u"the NASA site", 15},  // CAPS stays on over the space, off before "s"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replay::clicks_without(c.line), c.presses) << to_utf8(c.line);
  }
}

TEST(ReplayTest, PressesASuggestionOnceItIsOfferedAndLetsPunctuationTakeItsSpace) {
  static const std::pair<std::string_view, std::uint32_t> words[] = {{"the", 100}, {"then", 50}};
  const prediction::Dictionary dictionary = prediction::Dictionary::from_words(words);
  prediction::Predictor predictor(dictionary);
  // "The" at once (1) and "," in its space's place (1), the space (1), "then" at once with its
  // space (1), and "zorb" typed (4).
  const replay::Counts counts = replay::compose_line(predictor, u"The, then zorb");
  EXPECT_EQ(counts.clicks_without, 15u);
  EXPECT_EQ(counts.suggestions_pressed, 2u);
  EXPECT_EQ(counts.clicks_with, 8u);
  // Sent, so learned: the second time "zorb" is offered too, and its space taken back (2).
  const replay::Counts again = replay::compose_line(predictor, u"The, then zorb");
  EXPECT_EQ(again.clicks_with, 6u);
}

}  // namespace
}  // namespace keyrelay::testing
