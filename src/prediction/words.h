#pragma once
// What counts as a word for suggestions and for learning, on UTF-8 text.

#include <string>
#include <string_view>

namespace keyrelay::prediction {

// Words longer than this are never learned (nobody wants them offered back).
inline constexpr std::size_t kLongestLearnedWord = 40;

// Where a word ends: a space, a line break, or ASCII punctuation other than the apostrophe
// ("don't" is one word). Letters, digits and the rest of Unicode can be part of a word.
bool is_word_boundary(char32_t c);

// ASCII letters are folded to lower case; every other byte is kept.
std::string lower_key(std::string_view word);

// A letter or an apostrophe between letters ("don't"); digits and the rest are not.
bool is_word_text(std::string_view word);

// Whether `word` (as written, without the punctuation around it) may be learned: letters with
// an apostrophe inside at most, no digit, at most kLongestLearnedWord characters, and of one
// letter only when it is "a" or "I".
bool is_learnable(std::string_view word);

}  // namespace keyrelay::prediction
