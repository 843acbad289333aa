#pragma once
// The main window's buttons and groups as hover and scanning press them, read from the layout
// table, so a row added to the layout joins them with no list of its own to keep.

#include "pressing/targets.h"

namespace keyrelay::main_window {

// Hover presses every button. Scanning takes, in this order: the row of suggestions (a group
// only while the window shows it), each row of keys from top to bottom, then SPACE BAR with the
// command buttons, then the window list; within a group, left to right.
pressing::PressTargets press_targets();

}  // namespace keyrelay::main_window
