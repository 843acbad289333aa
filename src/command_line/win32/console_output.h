#pragma once
// Where a command-line run of keyrelay writes. keyrelay is a windowed program, so Windows
// gives it no console of its own: the list and the usage go to the file or pipe it was given
// as standard output, and what went wrong to its standard error (UTF-8); a stream it was not
// given goes to the console of the program that started it, if any; started from neither (a
// shortcut, Explorer), what it has to say shows in a message box.

#include <memory>

#include "command_line/run.h"

namespace keyrelay::command_line::win32 {

std::unique_ptr<Output> make_output();

// The arguments of this process's own command line.
std::vector<Text> own_arguments();

}  // namespace keyrelay::command_line::win32
