#include "core/types.h"

#include "core/message.h"

namespace keyrelay {

char32_t code_point_at(TextView text, std::size_t& i) {
  const char32_t unit = text[i];
  if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
    ++i;
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i] - 0xDC00);
  }
  return unit;
}

Text utf16_of(char32_t code_point) {
  if (code_point >= 0x10000) {
    return {static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF))};
  }
  return Text(1, static_cast<char16_t>(code_point));
}

Text decimal(WindowHandle handle) {
  Text digits;
  append_number(digits, handle);
  return digits;
}

Text to_text(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead >> 5) == 0x6) {
      len = 2;
      cp = lead & 0x1F;
    } else if ((lead >> 4) == 0xE) {
      len = 3;
      cp = lead & 0x0F;
    } else if ((lead >> 3) == 0x1E) {
      len = 4;
      cp = lead & 0x07;
    }
    if (len > 1) {
      if (i + len > utf8.size()) {
        cp = 0xFFFD;
        len = 1;
      } else {
        for (std::size_t k = 1; k < len; ++k) {
          const auto cont = static_cast<unsigned char>(utf8[i + k]);
          if ((cont >> 6) != 0x2) {
            cp = 0xFFFD;
            len = k;
            break;
          }
          cp = (cp << 6) | (cont & 0x3F);
        }
      }
    }
    i += len;
    out += utf16_of(cp > 0x10FFFF ? 0xFFFD : cp);
  }
  return out;
}

std::string to_utf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = code_point_at(text, i);
    if (is_high_surrogate(cp) || is_low_surrogate(cp)) {
      cp = 0xFFFD;  // a lone surrogate cannot be written as UTF-8
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace keyrelay
