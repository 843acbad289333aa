// The escape's property: for any text t, parse_notation(escape_notation(t)) types exactly t.
// Exactly: t's characters in order (a surrogate pair is one character, a lone surrogate one of
// its own), each with no modifier and outside any group, except that CR LF, CR and LF are one
// Enter each and a tab is Tab. When t makes more strokes than one send types (kMaxStrokes),
// the escaped text is refused instead, like any other text of that length.
//
// The expected strokes are worked out here from t alone, not with the parser's own code.

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "delivery/notation.h"
#include "delivery/notation_escape.h"
#include "fuzz_text.h"

using namespace keyrelay;
using namespace keyrelay::delivery;

namespace {

std::vector<decltype(Stroke::what)> typing_of(const Text& t) {
  std::vector<decltype(Stroke::what)> out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u'\r') {
      if (i + 1 < t.size() && t[i + 1] == u'\n') ++i;
      out.emplace_back(Key::Enter);
    } else if (c == u'\n') {
      out.emplace_back(Key::Enter);
    } else if (c == u'\t') {
      out.emplace_back(Key::Tab);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
               t[i + 1] <= 0xDFFF) {
      out.emplace_back(static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00)));
      ++i;
    } else {
      out.emplace_back(static_cast<char32_t>(c));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text t = fuzz::text_from_bytes(data, size);
  const auto expected = typing_of(t);
  const Notation parsed = parse_notation(escape_notation(t));

  if (expected.size() > kMaxStrokes) {
    KEYRELAY_FUZZ_CHECK(parsed.error.has_value());
    return 0;
  }
  KEYRELAY_FUZZ_CHECK(!parsed.error.has_value());
  KEYRELAY_FUZZ_CHECK(parsed.strokes.size() == expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Stroke& stroke = parsed.strokes[k];
    KEYRELAY_FUZZ_CHECK(stroke.what == expected[k]);
    KEYRELAY_FUZZ_CHECK(stroke.modifiers == 0);
    KEYRELAY_FUZZ_CHECK(stroke.group == 0);
  }
  return 0;
}
