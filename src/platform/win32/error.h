#pragma once
// A failed Win32 call as the user reads it: the call's name and the system's own message.

#include <windows.h>

#include <string>

#include "core/types.h"

namespace keyrelay::platform::win32 {

// The error code belongs to the call that failed only until the next call that sets it (a
// destructor, a DestroyWindow, a message box), so it is captured at once, as a value.
class Win32Error {
 public:
  // Reads GetLastError now: construct it straight after the failing call.
  static Win32Error last(const wchar_t* call) { return Win32Error(call, GetLastError()); }
  Win32Error(const wchar_t* call, DWORD code) : call_(call), code_(code) {}

  const wchar_t* call() const { return call_; }
  DWORD code() const { return code_; }

  // "<call> failed: <the system's message>", or with the bare code when the system has none.
  std::wstring message() const;
  Text text() const;

 private:
  const wchar_t* call_;
  DWORD code_;
};

}  // namespace keyrelay::platform::win32
