#pragma once
// The one place where the program's UTF-16 Text meets the platform's wchar_t strings.

#include <windows.h>

#include <string>
#include <string_view>

#include "core/types.h"

namespace keyrelay::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

// wchar_t is UTF-16 on Windows, so the conversions are copies; to_wide's result is terminated
// for the calls that want a C string.
std::wstring to_wide(TextView text);
Text from_wide(std::wstring_view text);

// A char16_t buffer as the wide calls take it: the same units under another type.
inline wchar_t* as_wide(char16_t* buffer) { return reinterpret_cast<wchar_t*>(buffer); }

// The whole text of a window or control (no length limit), empty when it has none.
Text window_text(HWND window);

}  // namespace keyrelay::platform::win32
