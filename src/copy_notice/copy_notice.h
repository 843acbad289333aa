#pragma once
// What the window says after a copy went through: how much is on the clipboard now.

#include <cstddef>

#include "core/types.h"

namespace keyrelay::main_window {

// Characters as a person counts them: a character written as a surrogate pair is one, and so is
// a line break (CR LF).
std::size_t characters_of(TextView text);

// "Copied 12 characters", "Copied 1 character", or for nothing copied, that the clipboard is
// now empty.
Text copy_notice(TextView copied);

}  // namespace keyrelay::main_window
