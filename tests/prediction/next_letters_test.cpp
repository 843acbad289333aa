// The odds of the next character, on a small dictionary: the letters its words go on with, the
// space after a whole word or a mark, and the case a letter comes in.

#include "prediction/next_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace keyrelay::testing {
namespace {

using prediction::CaseState;
using prediction::Dictionary;
using prediction::LetterOdds;
using prediction::Predictor;

const Dictionary& fixture() {
  static const std::pair<std::string_view, std::uint32_t> words[] = {
      {"the", 1000}, {"that", 600}, {"this", 500}, {"they", 400}, {"then", 200},
      {"thin", 20},  {"I", 900},    {"a", 800},    {"and", 700},  {"cat", 40},
  };
  static const Dictionary dictionary = Dictionary::from_words(words, {});
  return dictionary;
}

std::u16string order_of(const std::vector<LetterOdds>& odds) {
  std::u16string out;
  for (const LetterOdds& one : odds) out += one.character;
  return out;
}

TEST(NextLetters, TheLettersTheLikelyWordsGoOnWithComeBestFirstAndSumToAtMostOne) {
  const Predictor predictor(fixture());
  const auto odds = prediction::next_letters(predictor, u"so th");
  ASSERT_GE(odds.size(), 3u);
  // the, they, then (and thin's i is far behind this's): e before a before i.
  EXPECT_EQ(order_of(odds).substr(0, 3), u"eai");
  double total = 0;
  for (std::size_t i = 0; i < odds.size(); ++i) {
    total += odds[i].odds;
    if (i > 0) {
      EXPECT_GE(odds[i - 1].odds, odds[i].odds);
    }
  }
  EXPECT_LE(total, 1.0 + 1e-9);
  EXPECT_GT(total, 0.99);
}

TEST(NextLetters, AWholeWordOrAMarkIsMostLikelyFollowedByASpace) {
  const Predictor predictor(fixture());
  const auto after_word = prediction::next_letters(predictor, u"so that");
  ASSERT_FALSE(after_word.empty());
  EXPECT_EQ(after_word.front().character, u' ');
  EXPECT_EQ(order_of(prediction::next_letters(predictor, u"so that,")), u" ");
  EXPECT_TRUE(prediction::next_letters(predictor, u"so x9").empty());
}

TEST(NextLetters, ALetterComesInTheCaseItWouldBeTypedIn) {
  const Predictor predictor(fixture());
  struct Case {
    const char16_t* text;
    CaseState keys;
    char16_t first;
  };
  for (const Case& c : {Case{u"", {}, u'T'}, Case{u"Go. ", {}, u'T'}, Case{u"so ", {}, u't'},
                        Case{u"so ", {false, true}, u'T'}, Case{u"so th", {true, false}, u'E'}}) {
    const auto odds = prediction::next_letters(predictor, c.text, c.keys);
    ASSERT_FALSE(odds.empty()) << to_utf8(c.text);
    EXPECT_EQ(odds.front().character, c.first) << to_utf8(c.text);
  }
}

TEST(NextLetters, AWordsOddsAreItsShareOfTheCandidates) {
  const Predictor predictor(fixture());
  const auto odds = prediction::word_odds(predictor, u"so th", {u"the", u"thin", u"cat"});
  ASSERT_EQ(odds.size(), 3u);
  EXPECT_GT(odds[0], odds[1]);
  EXPECT_GT(odds[1], 0.0);
  EXPECT_EQ(odds[2], 0.0);
}

}  // namespace
}  // namespace keyrelay::testing
