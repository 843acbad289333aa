/*
 * Holds the rules for what a word is, shared by suggesting and learning so that both cut texts
 * alike.
 */
#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool is_word_boundary(char32_t c) {
  if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') return true;
  if (c == U'\'') return false;
  // Anything from 0x80 up is no boundary, so accented letters stay inside their word, whether c is
  // a UTF-16 unit or a UTF-8 byte.
  return c < 0x80 && !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                       (c >= U'0' && c <= U'9'));
}

// Changes ASCII letters only, so UTF-8 sequences and the length stay intact.
std::string lower_key(std::string_view word) {
  std::string key(word);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool is_word_text(std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (is_ascii_letter(c)) continue;
    // Accepts "don't" but neither "'tis" nor "dogs'".
    const bool inner_apostrophe = c == '\'' && i > 0 && i + 1 < word.size() &&
                                  is_ascii_letter(word[i - 1]) && is_ascii_letter(word[i + 1]);
    if (!inner_apostrophe) return false;
  }
  return true;
}

bool is_learnable(std::string_view word) {
  if (!is_word_text(word) || word.size() > kLongestLearnedWord) return false;
  return word.size() > 1 || word == "a" || word == "A" || word == "I";
}

}  // namespace keyrelay::prediction
