#pragma once
// The main window's buttons and groups as hover and scanning press them, read from the layout
// table, so a row added to the layout joins them with no list of its own to keep.

#include "pressing/targets.h"

namespace keyrelay::main_window {

// Hover presses every button, the row of word suggestions' too while it is on. Scanning takes, in this order: each row of buttons from top to
// bottom (a row added above the keys comes first), then SPACE BAR with the command buttons,
// then the window list; within a group, left to right.
pressing::PressTargets press_targets();

}  // namespace keyrelay::main_window
