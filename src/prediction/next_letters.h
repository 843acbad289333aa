#pragma once
// The odds of the next character at the end of a text, from the words the predictor finds
// likely there (its candidates): each candidate votes, by its score, for the letter that comes
// after what of it is typed, and a word already whole votes for what ends it (a space, mostly).
// For an order of keys by likeliness, such as scanning's likeliest letters first.

#include <vector>

#include "core/types.h"
#include "prediction/predictor.h"

namespace keyrelay::prediction {

struct LetterOdds {
  char16_t character = 0;  // as it would be typed: a capital where the case rules want one
  double odds = 0;         // 0 to 1; the odds of one text sum to at most 1
  friend bool operator==(const LetterOdds&, const LetterOdds&) = default;
};

// The characters likely next at the end of `text`, likeliest first; empty where nothing is
// known (inside a run that is no word). `keys` decides the case as the row of suggestions'.
std::vector<LetterOdds> next_letters(const Predictor& predictor, TextView text, CaseState keys = {});

// The odds that each of `words` (as the row of suggestions shows them, for the same text) is
// the word being typed, in the same order.
std::vector<double> word_odds(const Predictor& predictor, TextView text, const std::vector<Text>& words);

}  // namespace keyrelay::prediction
