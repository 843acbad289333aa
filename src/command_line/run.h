#pragma once
// Carrying out a command line: the send goes through the same send as the Send button, and
// what the run has to say goes to an output the platform provides.

#include "command_line/command_line.h"

namespace keyrelay::window_access {
class WindowSystem;
}
namespace keyrelay::delivery {
class KeySink;
class Clipboard;
}  // namespace keyrelay::delivery
namespace keyrelay::saved_texts {
class TextStore;
class Protector;
}  // namespace keyrelay::saved_texts

namespace keyrelay::command_line {

// Where a run writes: standard output, the console it was started from, or a message box.
class Output {
 public:
  virtual ~Output() = default;
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // What was asked for (the list, the usage): standard output. Line breaks as CR LF.
  virtual void write(TextView text) = 0;
  // What went wrong: standard error. Why nothing, or not everything, was typed is one line;
  // a wrong command line is followed by the usage. No line break of its own at the end.
  virtual void problem(TextView message) = 0;
};

struct RunServices {
  window_access::WindowSystem& windows;
  delivery::KeySink& keys;
  delivery::Clipboard& clipboard;
  Output& output;
  // Where the saved texts are kept, for /saved, and what unlocks the secret ones. The command
  // line only reads the store: the window owns it.
  saved_texts::TextStore& saved;
  saved_texts::Protector& protector;
};

// Returns the exit code.
int run(const Parsed& parsed, const RunServices& services);

}  // namespace keyrelay::command_line
