#pragma once
// Readable, stable names for parameterised cases whose parameter is a piece of text: GoogleTest
// otherwise names them by their bytes ("16-byte object <04-A0 ...>"), which says nothing and
// changes from one build to the next. Letters and digits stay as they are; every other character
// becomes a word ("&HFF" is Amp_HFF, "- 5" is Minus_Space_5), so two texts that differ give two
// names, and GoogleTest refuses a table that would still repeat one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace keyrelay::testing {

inline std::string case_name(std::string_view utf8) {
  std::string name;
  auto add_word = [&name](std::string_view word) {
    if (!name.empty()) name += '_';
    name += word;
  };
  bool in_run = false;  // the last thing added was a letter or digit
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80 && std::isalnum(c)) {
      if (!in_run && !name.empty()) name += '_';
      name += static_cast<char>(c);
      in_run = true;
      ++i;
      continue;
    }
    in_run = false;
    if (c >= 0x80) {
      // One UTF-8 sequence, named by its code point.
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      char32_t point = length == 1 ? c : c & (0x7F >> length);
      for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
        point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      char word[16];
      std::snprintf(word, sizeof word, "U%04X", static_cast<unsigned>(point));
      add_word(word);
      i += length;
      continue;
    }
    switch (c) {
      case ' ': add_word("Space"); break;
      case '\t': add_word("Tab"); break;
      case '\r': add_word("CR"); break;
      case '\n': add_word("LF"); break;
      case '+': add_word("Plus"); break;
      case '-': add_word("Minus"); break;
      case '^': add_word("Caret"); break;
      case '%': add_word("Percent"); break;
      case '~': add_word("Tilde"); break;
      case '&': add_word("Amp"); break;
      case '.': add_word("Dot"); break;
      case '(': add_word("LParen"); break;
      case ')': add_word("RParen"); break;
      case '{': add_word("LBrace"); break;
      case '}': add_word("RBrace"); break;
      case '[': add_word("LBracket"); break;
      case ']': add_word("RBracket"); break;
      default: {
        char word[8];
        std::snprintf(word, sizeof word, "X%02X", static_cast<unsigned>(c));
        add_word(word);
      }
    }
    ++i;
  }
  return name.empty() ? "Empty" : name;
}

// For INSTANTIATE_TEST_SUITE_P: names each case by its parameter's `text`.
struct NamedByText {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return case_name(info.param.text);
  }
};

}  // namespace keyrelay::testing
