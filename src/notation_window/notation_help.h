#pragma once
// The text of the "Keystroke notation" window: in plain words, what the reserved characters do
// when the composed text is sent, the key names, repeats and pauses, and how to type a reserved
// character as itself.

#include "core/types.h"

namespace keyrelay::main_window {

// Lines end in CR LF, as an edit control shows them.
Text notation_help();

}  // namespace keyrelay::main_window
