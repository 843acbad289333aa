#include "delivery/handle_text.h"

#include <cstdint>
#include <string>

#include "core/message.h"

namespace keyrelay::delivery {
namespace {

constexpr std::int64_t kLargest = 2147483647;
constexpr std::int64_t kSmallestMagnitude = 2147483648;  // of the most negative handle

bool ignored(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

int digit_value(char16_t c, int base) {
  int value = -1;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

bool blank(char16_t c) { return ignored(c) || c == u'\r'; }

// The box's text as a message quotes it: without the blanks around it, and cut short.
Text quoted(TextView original) {
  std::size_t first = 0;
  std::size_t last = original.size();
  while (first < last && blank(original[first])) ++first;
  while (last > first && blank(original[last - 1])) --last;
  Text shown(original.substr(first, last - first));
  if (shown.size() > 40) shown = shown.substr(0, 40) + u"...";
  return Message() << "\"" << shown << "\"";
}

HandleReading out_of_range(TextView original) {
  return {std::nullopt, Message() << "The handle box holds " << quoted(original)
                                  << ", which is outside the range of window handles "
                                     "(-2147483648 to 2147483647). Pick a window in the list "
                                     "or type its handle.",
          HandleReading::Fault::OutOfRange};
}

// An empty or blank box reads as 0, the handle of no window; any other text that does not
// begin with a number names no window either, and is said to be what it is.
HandleReading not_a_number(TextView original) {
  bool all_blank = true;
  for (const char16_t c : original) all_blank = all_blank && blank(c);
  if (all_blank) return {0, {}};
  return {std::nullopt, Message() << "The handle box holds " << quoted(original)
                                  << ", which is not a number, so it names no window. Pick a "
                                     "window in the list, or type its handle.",
          HandleReading::Fault::NotANumber};
}

// "&H1F" / "&O17": a plain non-negative magnitude. The classic reading would wrap values with
// the top bit set to negative numbers; a wrapped handle names some other window, so those are
// refused instead.
HandleReading read_radix(const Text& s, std::size_t i, int base, TextView original) {
  std::uint64_t value = 0;
  const std::size_t first = i;
  for (; i < s.size(); ++i) {
    const int d = digit_value(s[i], base);
    if (d < 0) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (value > static_cast<std::uint64_t>(kLargest)) return out_of_range(original);
  }
  if (i == first) return not_a_number(original);
  return {static_cast<WindowHandle>(value), {}};
}

}  // namespace

HandleReading read_handle(TextView original) {
  Text s;
  for (char16_t c : original) {
    if (!ignored(c)) s.push_back(c);
  }

  std::size_t i = 0;
  if (i < s.size() && s[i] == u'&' && i + 1 < s.size()) {
    if (s[i + 1] == u'h' || s[i + 1] == u'H') return read_radix(s, i + 2, 16, original);
    if (s[i + 1] == u'o' || s[i + 1] == u'O') return read_radix(s, i + 2, 8, original);
    return not_a_number(original);
  }

  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

  // The significant digits, leading zeros dropped, and how many of them stand before the
  // decimal point (may be negative or exceed the count once the exponent is applied).
  std::string digits;
  std::int64_t point = 0;
  bool any_digit = false;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    any_digit = true;
    if (digits.empty() && s[i] == u'0') continue;
    digits.push_back(static_cast<char>(s[i]));
    ++point;
  }
  if (i < s.size() && s[i] == u'.') {
    for (++i; i < s.size() && is_digit(s[i]); ++i) {
      any_digit = true;
      if (digits.empty() && s[i] == u'0') {
        --point;
        continue;
      }
      digits.push_back(static_cast<char>(s[i]));
    }
  }
  if (!any_digit) return not_a_number(original);

  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent_negative = s[j++] == u'-';
    if (j < s.size() && is_digit(s[j])) {
      std::int64_t exponent = 0;
      for (; j < s.size() && is_digit(s[j]); ++j) {
        // Saturates: any exponent this large already puts the value far out of range or at 0.
        if (exponent < 1'000'000) exponent = exponent * 10 + (s[j] - u'0');
      }
      point += exponent_negative ? -exponent : exponent;
    }
    // An "E" without digits after it cannot continue the number, which ends before it.
  }

  if (digits.empty()) return {0, {}};
  if (point > 10) return out_of_range(original);

  std::int64_t magnitude = 0;
  for (std::int64_t k = 0; k < point; ++k) {
    const std::size_t index = static_cast<std::size_t>(k);
    magnitude = magnitude * 10 + (index < digits.size() ? digits[index] - '0' : 0);
  }

  // Round to nearest, halves to even, by the first dropped digit and whether any follows.
  int first_dropped = 0;
  bool more_after = false;
  if (point >= 0) {
    const std::size_t start = static_cast<std::size_t>(point);
    if (start < digits.size()) {
      first_dropped = digits[start] - '0';
      more_after = digits.find_first_not_of('0', start + 1) != std::string::npos;
    }
  } else {
    more_after = true;  // below 0.1: less than a half
  }
  if (first_dropped > 5 || (first_dropped == 5 && (more_after || magnitude % 2 == 1))) {
    ++magnitude;
  }

  if (magnitude > (negative ? kSmallestMagnitude : kLargest)) return out_of_range(original);
  return {static_cast<WindowHandle>(negative ? -magnitude : magnitude), {}};
}

}  // namespace keyrelay::delivery
