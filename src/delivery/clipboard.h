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

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Empties the clipboard and puts `text` on it as Unicode text (line breaks as they are).
  virtual ClipboardResult put_text(TextView text) = 0;
};

}  // namespace keyrelay::delivery
