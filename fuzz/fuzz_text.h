#pragma once
// Turns fuzzer bytes into the UTF-16 text a text box can hold. Bytes below 0xF0 are that
// character, so the structure of a notation or a number (all ASCII) stays dense and a corpus
// file reads as plain text; 0xF0 and above take the next two bytes as one raw 16-bit unit,
// which reaches every unit: surrogates, halves of pairs, the rest of the plane.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/types.h"

namespace keyrelay::fuzz {

inline Text text_from_bytes(const std::uint8_t* data, std::size_t size) {
  Text text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0xF0) {
      text.push_back(static_cast<char16_t>(data[i]));
    } else if (i + 2 < size) {
      text.push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    }
  }
  return text;
}

[[noreturn]] inline void broken(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
  std::abort();
}

}  // namespace keyrelay::fuzz

// Stops the run at the first broken property; libFuzzer saves the input that broke it.
#define KEYRELAY_FUZZ_CHECK(condition) \
  ((condition) ? void() : ::keyrelay::fuzz::broken(#condition, __FILE__, __LINE__))
