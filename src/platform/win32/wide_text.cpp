/*
 * Copies text unit by unit between the two string types, and reads window text through that copy.
 */
#include "platform/win32/wide_text.h"

namespace keyrelay::platform::win32 {

std::wstring to_wide(TextView text) { return std::wstring(text.begin(), text.end()); }
Text from_wide(std::wstring_view text) { return Text(text.begin(), text.end()); }

Text window_text(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  // The length asked for can exceed what was copied; failure leaves nothing.
  buffer.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return from_wide(buffer);
}

}  // namespace keyrelay::platform::win32
