#pragma once
// Which key of a keyboard layout makes which character, found by asking the layout about its
// keys one modifier state at a time. Only a key whose answer is exactly the character is
// trusted; a character the layout makes only through a dead key is typed as that dead key
// followed by Space, where the layout says that gives the character.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "core/types.h"
#include "delivery/notation.h"

namespace keyrelay::delivery {

// Where a character sits on the keyboard layout: the sink's code for the key (a virtual key on
// Windows), its scan code there, and the modifiers the layout needs with it (Shift for "A",
// Ctrl+Alt, that is AltGr, for "@" on a German layout).
struct LayoutKey {
  std::uint16_t code = 0;
  Modifiers shift_state = 0;
  std::uint16_t scan = 0;
  // The key is a dead key: the character comes only once Space follows it.
  bool dead = false;

  friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

// What pressing one key gives on a keyboard with nothing else down and no dead key pending.
struct KeyAnswer {
  enum class Kind { Nothing, Characters, Dead };
  Kind kind = Kind::Nothing;
  // Characters: what the key types. Dead: what the dead key followed by Space types.
  Text text;
};

// The questions the table is built from, answered by the platform's layout (ToUnicodeEx on
// Windows) or by a test's model of one.
class LayoutProbe {
 public:
  virtual ~LayoutProbe() = default;
  LayoutProbe() = default;
  LayoutProbe(const LayoutProbe&) = delete;
  LayoutProbe& operator=(const LayoutProbe&) = delete;

  // The keys worth asking about, those of the main block first.
  virtual std::span<const std::uint16_t> keys() = 0;
  virtual KeyAnswer press(std::uint16_t code, Modifiers modifiers) = 0;
  virtual std::uint16_t scan_code(std::uint16_t code) = 0;
  // The Space key, which follows a dead key.
  virtual std::uint16_t space_code() = 0;
};

class LayoutTable {
 public:
  // A character the layout makes, or nothing.
  std::optional<LayoutKey> find(char32_t character) const;
  // The key that follows a dead key.
  LayoutKey space() const { return space_; }
  bool empty() const { return keys_.empty(); }

  // Asks every key in the modifier states a character can need (none, Shift, AltGr, Shift and
  // AltGr; fewest first) and keeps, for each printable character, the first key that makes
  // exactly it. A key's direct answer wins over a dead key's.
  static LayoutTable build(LayoutProbe& probe);

 private:
  std::unordered_map<char32_t, LayoutKey> keys_;
  LayoutKey space_;
};

}  // namespace keyrelay::delivery
