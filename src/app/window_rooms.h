#pragma once
// The rooms' Win32 adapters as the main window uses them, put together here: a win32/ folder
// does not include another subsystem's, so the program hands the window what each room does.

#include "main_window/win32/form1_window.h"

namespace keyrelay::app {

// Every room the window uses, wired to its adapter; pass it in Form1Services.
main_window::win32::Form1Rooms window_rooms();

}  // namespace keyrelay::app
