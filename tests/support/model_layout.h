#pragma once
// Keyboard layouts as tables of what each key types, answering the questions the
// character-to-key table is built from, for native tests.
//
// us(): the key codes are the keys' unshifted characters ('a' for "A", '1' for "!", ' ' for
// Space); no AltGr, no dead keys.
// german(): the key codes are the Windows virtual keys of a German keyboard; AltGr (Ctrl+Alt)
// gives "@" on Q, "{" on 7 and "€" on E; "^" and "´"/"`" are dead keys; Y and Z swapped.

#include <map>
#include <utility>
#include <vector>

#include "delivery/layout_table.h"

namespace keyrelay::testing {

class ModelLayout {
 public:
  static const ModelLayout& us();
  static const ModelLayout& german();

  // What `code` gives with `modifiers`; dead: the dead key's character with Space after it.
  void set(std::uint16_t code, delivery::Modifiers modifiers, char32_t c, bool dead = false);
  // A key that types several characters at once, as a dead key followed by a character it
  // does not combine with does (ToUnicodeEx answers 2).
  void set_text(std::uint16_t code, delivery::Modifiers modifiers, Text text);
  void set_scan(std::uint16_t code, std::uint16_t scan) { scans_[code] = scan; }

  std::span<const std::uint16_t> keys() const { return keys_; }
  delivery::KeyAnswer press(std::uint16_t code, delivery::Modifiers modifiers) const;
  std::uint16_t scan_code(std::uint16_t code) const;

  delivery::LayoutTable table() const;

  std::uint16_t space_ = ' ';

 private:
  std::vector<std::uint16_t> keys_;
  std::map<std::pair<std::uint16_t, delivery::Modifiers>, delivery::KeyAnswer> answers_;
  std::map<std::uint16_t, std::uint16_t> scans_;
};

}  // namespace keyrelay::testing
