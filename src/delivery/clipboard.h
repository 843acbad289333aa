#pragma once
// The system clipboard, text only.

namespace keyrelay {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
};

}  // namespace keyrelay
