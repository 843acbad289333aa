#include "command_line/window_pattern.h"

#include <vector>

namespace keyrelay::command_line {
namespace {

// Simple case folding for the scripts whose letters come in pairs at fixed distances (Latin,
// Greek, Cyrillic); other characters match only themselves.
char32_t fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
      c != 0x17F) {
    // Latin Extended-A pairs an upper case letter with the next code point, starting even up
    // to U+0137 and odd from U+0139 to U+0148 and U+0179 to U+017E.
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool upper = odd_pairs ? (c % 2 == 1) : (c % 2 == 0);
    if (c == 0x178) return 0xFF;
    return upper ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::vector<char32_t> folded(TextView text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out.push_back(fold(code_point_at(text, i)));
  return out;
}

}  // namespace

bool title_matches(TextView pattern_text, TextView title_text) {
  const std::vector<char32_t> pattern = folded(pattern_text);
  const std::vector<char32_t> title = folded(title_text);
  // Greedy with one step back: on a mismatch the last "*" takes one more character. Linear in
  // the title for each "*", so a long pattern of stars cannot make it slow.
  std::size_t p = 0, t = 0;
  std::size_t star = pattern.size(), star_t = 0;
  while (t < title.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      star_t = t;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == title[t])) {
      ++p;
      ++t;
    } else if (star != pattern.size()) {
      p = star + 1;
      t = ++star_t;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

std::optional<WindowHandle> find_window(TextView pattern,
                                        std::span<const window_access::WindowEntry> windows) {
  for (const window_access::WindowEntry& entry : windows) {
    if (title_matches(pattern, entry.title)) return entry.handle;
  }
  return std::nullopt;
}

}  // namespace keyrelay::command_line
