#include "delivery/notation_escape.h"

#include "delivery/reserved.h"

namespace keyrelay::delivery {

Text escape_notation(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 4);
  // Only ASCII is added, never next to a surrogate's partner, so pairs and lone surrogates
  // stay as they were.
  for (char16_t c : text) {
    // "[" and "]" type themselves bare today too; they are braced because the notation keeps
    // them for a later meaning, which must not change what an escaped text types.
    if (is_reserved(c)) {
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
