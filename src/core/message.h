#pragma once
// Composing messages to the user as Text from ASCII literals, numbers and Text.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/types.h"

namespace keyrelay {

inline void append_ascii(Text& out, std::string_view ascii) {
  for (char c : ascii) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

inline void append_number(Text& out, std::int64_t value) {
  append_ascii(out, std::to_string(value));
}

// Builds a message from pieces: ASCII literals, numbers and Text.
class Message {
 public:
  Message& operator<<(std::string_view ascii) {
    append_ascii(text_, ascii);
    return *this;
  }
  Message& operator<<(const char* ascii) { return *this << std::string_view(ascii); }
  Message& operator<<(TextView text) {
    text_.append(text);
    return *this;
  }
  Message& operator<<(const Text& text) { return *this << TextView(text); }
  Message& operator<<(std::int64_t value) {
    append_number(text_, value);
    return *this;
  }
  Message& operator<<(int value) { return *this << static_cast<std::int64_t>(value); }
  Message& operator<<(std::size_t value) { return *this << static_cast<std::int64_t>(value); }
  Text str() const { return text_; }
  operator Text() const { return text_; }

 private:
  Text text_;
};

}  // namespace keyrelay
