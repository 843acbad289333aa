#pragma once
// What a send and a copy do, and what they check first: nothing is typed until the handle
// names another program's window that has come to the front and the whole text is known to
// be typable.

#include <cstddef>
#include <cstdint>

#include "core/types.h"

namespace keyrelay {
class Clipboard;
class KeySink;
class Window;
class WindowSystem;
}  // namespace keyrelay

namespace keyrelay::delivery {

// How long the target may take to become the foreground window after it is raised, and how
// often that is looked at.
inline constexpr int kForegroundWaitMs = 1000;
inline constexpr int kForegroundPollMs = 10;

struct SendResult {
  enum class Outcome {
    Typed,     // every event was accepted (an empty text types none)
    Refused,   // a check failed: nothing was typed
    CutShort,  // the system took only part; every key it pressed was released again
  };
  Outcome outcome = Outcome::Typed;
  Text problem;  // for the user: what went wrong, what to do; empty when typed
  std::size_t events_sent = 0;
};

// How the send types, as the user chose in the window menu. Minimal for now: the send takes
// every character as a Unicode packet with no delay whatever these say.
enum class TypingMode { Automatic, CharactersOnly, KeysOnly };
struct SendOptions {
  TypingMode mode = TypingMode::Automatic;
  int key_delay_ms = 0;
  friend bool operator==(const SendOptions&, const SendOptions&) = default;
};

struct SendServices {
  WindowSystem& windows;
  KeySink& keys;
  Window& target;  // re-pointed at the handle read from the handle box
};

// What the window had when it was picked in the list: a handle freed by a closed window can
// come back naming another program's window, which must not get the keys meant for the first.
struct WindowIdentity {
  WindowHandle handle = 0;
  std::uint32_t process = 0;
  Text class_name;
};

// With `picked`, a handle equal to the picked one must still name a window of the same program
// and class.
SendResult send_text(TextView handle_text, TextView text, const SendServices& services,
                     const WindowIdentity* picked = nullptr);

// The identity of the window `handle` names now.
WindowIdentity identify(WindowHandle handle, WindowSystem& windows);

// Empty when copied; otherwise the message for the user.
Text copy_text(TextView text, Clipboard& clipboard);

}  // namespace keyrelay::delivery
