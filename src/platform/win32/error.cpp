/*
 * Words a captured failure for the user from the stored call name and code alone, so it gives the
 * right error even after later calls have changed GetLastError.
 */
#include "platform/win32/error.h"

#include "platform/win32/wide_text.h"

namespace keyrelay::platform::win32 {

std::wstring Win32Error::message() const {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code_, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = std::wstring(call_) + L" failed";
  if (length > 0 && buffer != nullptr) {
    std::wstring system(buffer, length);
    // Drops the message's closing full stop and line break, so that more text can follow: "Access
    // is denied.\r\n" becomes "Access is denied".
    while (!system.empty() && (system.back() == L'\n' || system.back() == L'\r' ||
                               system.back() == L' ' || system.back() == L'.')) {
      system.pop_back();
    }
    text += L": " + system;
  } else {
    text += L" (error " + std::to_wstring(code_) + L")";
  }
  // The system allocated this buffer, so LocalFree gives it back, not delete.
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

Text Win32Error::text() const { return from_wide(message()); }

}  // namespace keyrelay::platform::win32
