#pragma once
// How a send types: the user's choice of typing mode and pace, handed to every send.

namespace keyrelay::delivery {

enum class TypingMode {
  // A character goes as the key that makes it on the target's layout, and as a Unicode
  // character only where the layout has no key for it (or the target's input method is open).
  Automatic,
  // Every plain character as a Unicode character, whatever the layout.
  CharactersOnly,
  // Only real key presses, for programs that read keys rather than characters (a virtual
  // machine console, a remote desktop): a text with a character the layout cannot make is
  // refused before anything is typed.
  KeysOnly,
};

struct SendOptions {
  TypingMode mode = TypingMode::Automatic;
  // A pause between key presses: 0 (none), 10, 30 or 100 in the window menu.
  int key_delay_ms = 0;

  friend bool operator==(const SendOptions&, const SendOptions&) = default;
};

}  // namespace keyrelay::delivery
