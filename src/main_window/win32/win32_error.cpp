/*
 * Builds one line for the user from a call's name and an error code, with the system's message
 * after it or, when the system has none, the bare number.
 */
#include "main_window/win32/win32_error.h"

namespace keyrelay::win32 {

std::wstring last_error_message(const wchar_t* call) { return error_message(call, GetLastError()); }

std::wstring error_message(const wchar_t* call, DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer of its own in `buffer`, hence the cast of its
  // address; IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = std::wstring(call) + L" failed";
  if (length > 0 && buffer != nullptr) {
    std::wstring system(buffer, length);
    while (!system.empty() && (system.back() == L'\n' || system.back() == L'\r' ||
                               system.back() == L' ' || system.back() == L'.')) {
      system.pop_back();
    }
    text += L": " + system;
  } else {
    text += L" (error " + std::to_wstring(code) + L")";
  }
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

}  // namespace keyrelay::win32
