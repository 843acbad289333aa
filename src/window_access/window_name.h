#pragma once
// How a message names a window: as the user knows it, by its title in quotes and the program
// it belongs to, "Untitled - Notepad" (notepad.exe). A window without a title is named by its
// program and class. The handle, which the user meets only in the handle box, comes last, and
// only where a message asks for it.
//
// The name follows a noun in the message ("the window ...", "its dialog ..."), so the untitled
// form reads "the window without a title (notepad.exe, class "Edit")".

#include <cstddef>

#include "core/types.h"
#include "window_access/window_identity.h"

namespace keyrelay::window_access {

class WindowSystem;

// A title longer than this is cut to it, ending in an ellipsis: the name is part of a sentence.
inline constexpr std::size_t kNamedTitleLength = 80;

enum class WithHandle { No, Yes };

// The name of a window as it was when `identity` was read.
Text window_name(const WindowIdentity& identity, WithHandle with_handle = WithHandle::No);

// The name of the window `handle` names now.
Text window_name(WindowHandle handle, WindowSystem& windows,
                 WithHandle with_handle = WithHandle::No);

}  // namespace keyrelay::window_access
