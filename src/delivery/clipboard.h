#pragma once
// The system clipboard, text only.

#include "core/types.h"

namespace keyrelay::delivery {

struct ClipboardResult {
  enum class Status {
    Done,
    Busy,    // another program kept the clipboard open
    Failed,  // the system refused; detail says which call and why
  };
  Status status = Status::Done;
  Text detail;
};

struct ClipboardContent {
  enum class Status {
    Text,
    Empty,    // nothing on the clipboard at all
    NotText,  // something, but no text (a picture, files)
    Busy,     // another program kept the clipboard open
    Failed,   // the system refused; detail says which call and why
  };
  Status status = Status::Empty;
  Text text;  // as it stands, line breaks as they are
  Text detail;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Empties the clipboard and puts `text` on it as Unicode text (line breaks as they are).
  virtual ClipboardResult put_text(TextView text) = 0;

  // The text on the clipboard, as Unicode text.
  virtual ClipboardContent get_text() = 0;
};

}  // namespace keyrelay::delivery
