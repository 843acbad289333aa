#pragma once
// Where synthesised key events go (SendInput on Win32; a recorder in tests).

namespace keyrelay {

class KeySink {
 public:
  virtual ~KeySink() = default;
  KeySink() = default;
  KeySink(const KeySink&) = delete;
  KeySink& operator=(const KeySink&) = delete;
};

}  // namespace keyrelay
