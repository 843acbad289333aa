#pragma once
// A failed Win32 call as the user reads it: the call's name and the system's own message.

#include <windows.h>

#include <string>

namespace keyrelay::win32 {

// Reads GetLastError at once, so call it straight after the failing call.
std::wstring last_error_message(const wchar_t* call);
std::wstring error_message(const wchar_t* call, DWORD code);

}  // namespace keyrelay::win32
