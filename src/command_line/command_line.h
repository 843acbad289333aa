#pragma once
// keyrelay's command line: a table of switches read into the same send request the Send
// button makes, for scripts and for programs that type into a window for their user.

#include <optional>
#include <span>
#include <vector>

#include "core/types.h"
#include "delivery/send_request.h"

namespace keyrelay::command_line {

// What a run ends with, for the script that started it.
enum ExitCode : int {
  kTyped = 0,       // everything was typed (or listed, or the usage shown)
  kNotTyped = 1,    // the send was refused or cut short
  kBadCommand = 2,  // the command line itself is wrong
};

struct Command {
  // ListSaved: /saved without a name, which lists the saved texts' names.
  enum class Action { Send, List, ListSaved, Help };
  Action action = Action::Send;
  // The text, the typing mode, the key delay and, for /handle, the handle as the handle box
  // would hold it. No handle: the window in front, unless `window_pattern` picks one.
  delivery::SendRequest request;
  // /clipboard: the text is the clipboard's, read when typing starts.
  bool from_clipboard = false;
  // /saved NAME: the text is the saved text of that name, read as the run starts.
  std::optional<Text> saved_name;
  // /window: the first listed window whose title matches.
  std::optional<Text> window_pattern;
  // /wait: how long to wait before typing.
  int wait_ms = 0;
  // /all with /list: every titled window, not only those to type into.
  bool list_all = false;

  friend bool operator==(const Command&, const Command&) = default;
};

struct Parsed {
  std::optional<Command> command;  // empty when the command line is wrong
  Text problem;                    // then: what is wrong, in words for the user
};

// The arguments after the program's name, split as the C runtime splits a Windows command
// line: blanks separate them, double quotes group (a doubled quote inside quotes is one
// quote), and backslashes are plain except before a quote. `command_line` is the whole line,
// starting with the program's name as Windows passes it.
std::vector<Text> split_arguments(TextView command_line);

// The switches, in any order, each at most once; names are read case-insensitively and may
// start with "/" or "-".
Parsed parse(std::span<const Text> arguments);

// Every switch with its value and what it does, and the exit codes.
Text usage();

}  // namespace keyrelay::command_line
