#pragma once
// Reading the target's handle back from the handle box, with the classic numeric reading:
// blanks, tabs and line feeds are ignored wherever they stand, an optional sign, digits with a
// decimal point and an exponent ("1E3"), or "&H" / "&O" hexadecimal and octal digits; the
// number ends at the first character that cannot continue it. An empty or blank box reads as
// 0, the handle of no window; any other text that does not begin with a number has no handle.
// The value is rounded to the nearest integer, halves to even.

#include <optional>

#include "core/types.h"

namespace keyrelay::delivery {

struct HandleReading {
  // Empty when the text is not a number, or the number lies outside the signed 32-bit range
  // of window handles (a silent wrap would name some unrelated window).
  std::optional<WindowHandle> handle;
  // Why there is no handle, in words for the user of the handle box.
  Text problem;
  // The same for callers that say it in their own words.
  enum class Fault { None, NotANumber, OutOfRange };
  Fault fault = Fault::None;
};

HandleReading read_handle(TextView text);

}  // namespace keyrelay::delivery
