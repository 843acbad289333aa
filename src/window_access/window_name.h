#pragma once
// How messages name a window: as the user knows it, by its title in quotes and the program
// it belongs to, "Untitled - Notepad" (notepad.exe). A window without a title is named by its
// program and class. The handle, which the user meets only in the handle box, comes last, and
// only where a message asks for it.
//
// The name follows a noun in the message ("the window ...", "its dialog ..."), so the untitled
// form reads "the window without a title (notepad.exe, class "Edit")".
//
// A title, a class name and a program's file name are chosen by another program, and can hold
// line breaks, other control characters and the characters that steer the direction of text.
// Put into a message as they stand, a title could open a paragraph of keyrelay's message that
// keyrelay never wrote, or turn the sentence around it backwards. Wherever keyrelay shows or
// prints such a text it goes through escaped() first, so it reads as one run of characters
// that is plainly the window's; a text without those characters shows exactly as it is.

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

// A window's text as keyrelay shows it: tab, line feed and carriage return as \t, \n and \r;
// every other control character, the line and paragraph separators, the bidirectional
// formatting characters (the marks, embeddings, overrides and isolates) and a lone surrogate
// as <U+XXXX>. Everything else stays as it is; a backslash stays one backslash, so a title
// that holds the two characters \n reads like one that holds a line break.
Text escaped(TextView text);
// The same, at most `limit` units long (limit > 0): where the escaped text is longer, it is
// cut before the escape or character that would pass limit - 1, never inside one, blanks at
// the cut are dropped, and an ellipsis ends it.
Text escaped(TextView text, std::size_t limit);

// An escaped text for the middle of a sentence. One that holds a right-to-left character
// (Hebrew, Arabic, ...) goes between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE
// (U+2068, U+2069), so that its direction cannot reorder the words around it; escaped, no
// text can carry directional controls of its own, so one without such a character cannot
// reorder anything and stays as it is.
Text isolated(Text escaped_text);

}  // namespace keyrelay::window_access
