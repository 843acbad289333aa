#pragma once
// Types every subsystem speaks. The core never sees a Windows type: the adapters convert.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keyrelay {

// A window of the window manager, as the program shows and reads it: signed 32 bits, 0 = none.
// Windows guarantees that window handles fit in 32 bits, also in 64-bit processes; the one
// conversion to and from the platform's handle type lives in window_access/win32.
using WindowHandle = std::int32_t;

// Text as the controls hold it: UTF-16 code units, line breaks as CR LF.
using Text = std::u16string;
using TextView = std::u16string_view;

// The code point that starts at text[i]; when that is a surrogate pair, i moves onto its second
// unit. A lone surrogate is returned as it is.
char32_t code_point_at(TextView text, std::size_t& i);

inline constexpr bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline constexpr bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One code point as UTF-16: a surrogate pair above U+FFFF, one unit otherwise.
Text utf16_of(char32_t code_point);

// A handle in plain decimal with a leading "-" for negatives: the form the handle box shows and
// the send reads back.
Text decimal(WindowHandle handle);

// For tests and messages written in plain ASCII/UTF-8 source.
Text to_text(std::string_view utf8);
std::string to_utf8(TextView text);

}  // namespace keyrelay
