#include "window_access/window_name.h"

#include "core/message.h"
#include "window_access/window_list.h"

namespace keyrelay::window_access {
namespace {

constexpr char16_t kEllipsis = u'\u2026';
constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

bool is_bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// What shows in place of a character, or nothing when it shows as itself.
Text escape_of(char32_t c) {
  switch (c) {
    case u'\t': return u"\\t";
    case u'\n': return u"\\n";
    case u'\r': return u"\\r";
    default: break;
  }
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool breaks_line = c == 0x2028 || c == 0x2029;
  // Only a surrogate left alone comes back from code_point_at as one.
  const bool lone_half = is_high_surrogate(c) || is_low_surrogate(c);
  if (!control && !breaks_line && !lone_half && !is_bidi_control(c)) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text out = u"<U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += static_cast<char16_t>(kHex[(c >> shift) & 0xF]);
  return out + u">";
}

// The letters of the scripts written from right to left, and the digits that go with Arabic:
// the characters that can change the order in which the text around them shows.
bool is_right_to_left(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

Text escaped(TextView text) { return escaped(text, TextView::npos); }

Text escaped(TextView text, std::size_t limit) {
  Text out;
  // Where the text would be cut if it runs past the limit: the end of the last whole piece
  // that leaves room for the ellipsis.
  std::size_t cut = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t start = i;
    const Text escape = escape_of(code_point_at(text, i));
    const TextView piece = escape.empty() ? text.substr(start, i + 1 - start) : TextView(escape);
    if (out.size() + piece.size() > limit) {
      out.resize(cut);
      const std::size_t last = out.find_last_not_of(u' ');
      out.resize(last == Text::npos ? 0 : last + 1);
      return out + kEllipsis;
    }
    out += piece;
    if (limit != TextView::npos && out.size() <= limit - 1) cut = out.size();
  }
  return out;
}

Text isolated(Text escaped_text) {
  for (std::size_t i = 0; i < escaped_text.size(); ++i) {
    if (is_right_to_left(code_point_at(escaped_text, i))) {
      return kFirstStrongIsolate + std::move(escaped_text) + kPopDirectionalIsolate;
    }
  }
  return escaped_text;
}

Text window_name(const WindowIdentity& identity, WithHandle with_handle) {
  // Trimmed as the list trims, so the name reads as the entry the user picked; a title of
  // blanks only shows nothing the user could know the window by.
  const TextView title = trim_spaces(identity.title);
  Message name;
  if (!title.empty()) {
    name << "\"" << isolated(escaped(title, kNamedTitleLength)) << "\" (";
  } else {
    name << "without a title (";
  }
  // What cannot be read is said so, not guessed.
  if (!identity.program.empty()) {
    name << isolated(escaped(identity.program));
  } else {
    name << "its program cannot be read";
  }
  if (title.empty()) name << ", class \"" << isolated(escaped(identity.class_name)) << "\"";
  if (with_handle == WithHandle::Yes) name << ", handle " << identity.handle;
  return name << ")";
}

Text window_name(WindowHandle handle, WindowSystem& windows, WithHandle with_handle) {
  return window_name(identify(handle, windows), with_handle);
}

}  // namespace keyrelay::window_access
