#pragma once
// keyrelay_target.exe: a window of its own process that records every key message it gets, so
// a test in another process can see exactly what arrived. It lands beside keyrelay.exe at the
// top of the build folder.
//
// Command line (the order of the options does not matter):
//   keyrelay_target.exe --log <path> [--title <title>] [--edit] [--keys-only]
//     --log    the file to append the record to; created if missing. Required.
//     --title  the window's title; "keyrelay target" by default.
//     --edit   fill the window with a multi-line edit box that takes the typed text (Enter
//              breaks the line); the record is kept either way. Keep long texts on the plain
//              recording window: Wine's edit box takes tens of seconds for 10,000 characters.
//     --keys-only  keep only real key presses, as a virtual machine console or a remote desktop
//              client does: key events for VK_PACKET (Unicode characters) and key events
//              without a scan code are dropped before they are translated or recorded.
//
// The record: ASCII lines ending in "\n", each written with one WriteFile as the message
// arrives, so a reader that opens the file with FILE_SHARE_READ | FILE_SHARE_WRITE sees only
// whole lines, in the order the window got them.
//   READY <window> <edit>   first line, once the window is shown and active: both handles in
//                           decimal, <edit> 0 without --edit
//   CHAR <hhhh>             WM_CHAR: one UTF-16 unit in hex (a surrogate pair is two lines;
//                           Enter arrives as 000d, Tab as 0009)
//   SYSCHAR <hhhh>          WM_SYSCHAR (a character typed with Alt held)
//   KEY <vv> <S><C><A>      WM_KEYDOWN or WM_SYSKEYDOWN: the virtual key in hex, then S, C and A
//                           for Shift, Ctrl and Alt held at that moment, "-" for each not held
//                           (Unicode key events arrive as the key e7)
//   UP <vv>                 WM_KEYUP or WM_SYSKEYUP
// Each of these four ends in " @<ms> #<us>": the message's time (GetMessageTime), the moment
// the key event entered the system, in milliseconds; then the moment the window got the
// message, from QueryPerformanceCounter, in microseconds (one clock for every process).
//
// The window takes the keyboard focus whenever it is activated, answers no system keys (Alt+F4
// and Alt alone do nothing, so the record is not interrupted) and closes on WM_CLOSE.
//
// From a test: tests/target/target_client.h launches it, waits for READY and reads the record.

namespace keyrelay::target {

inline constexpr wchar_t kDefaultTitle[] = L"keyrelay target";
inline constexpr wchar_t kExecutable[] = L"keyrelay_target.exe";

}  // namespace keyrelay::target
