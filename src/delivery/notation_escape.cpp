#include "delivery/notation_escape.h"

namespace keyrelay::delivery {
namespace {

// "[" and "]" would also type themselves bare; they are braced because the notation reserves
// them, so a later meaning for them cannot change what an escaped text types.
bool reserved(char16_t c) {
  switch (c) {
    case u'+': case u'^': case u'%': case u'~': case u'(': case u')':
    case u'{': case u'}': case u'[': case u']':
      return true;
    default:
      return false;
  }
}

}  // namespace

Text escape_notation(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 4);
  // Only ASCII is added, never next to a surrogate's partner, so pairs and lone surrogates
  // stay as they were.
  for (char16_t c : text) {
    if (reserved(c)) {
      out += u'{';
      out += c;
      out += u'}';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace keyrelay::delivery
