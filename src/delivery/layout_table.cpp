#include "delivery/layout_table.h"

namespace keyrelay::delivery {
namespace {

// AltGr is Ctrl+Alt to the layout; Ctrl alone or Alt alone makes control codes or menu keys.
constexpr Modifiers kStates[] = {0, kShift, kControl | kAlt, kShift | kControl | kAlt};

// The one character a text holds, or nothing if it holds none or more than one.
std::optional<char32_t> single_character(const Text& text) {
  if (text.size() == 1) {
    if (text[0] >= 0xD800 && text[0] <= 0xDFFF) return std::nullopt;
    return text[0];
  }
  if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
      text[1] <= 0xDFFF) {
    return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) + (text[1] - 0xDC00);
  }
  return std::nullopt;
}

// Control codes come from Ctrl chords and from Enter, Tab and Backspace, which the notation
// types as named keys; only printable characters are looked up.
bool printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

}  // namespace

std::optional<LayoutKey> LayoutTable::find(char32_t character) const {
  const auto found = keys_.find(character);
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

LayoutTable LayoutTable::build(LayoutProbe& probe) {
  LayoutTable table;
  const std::uint16_t space = probe.space_code();
  table.space_ = {space, 0, probe.scan_code(space), false};
  std::unordered_map<char32_t, LayoutKey> dead;
  for (const Modifiers state : kStates) {
    for (const std::uint16_t code : probe.keys()) {
      const KeyAnswer answer = probe.press(code, state);
      if (answer.kind == KeyAnswer::Kind::Nothing) continue;
      const std::optional<char32_t> c = single_character(answer.text);
      if (!c || !printable(*c)) continue;
      const LayoutKey key{code, state, probe.scan_code(code), answer.kind == KeyAnswer::Kind::Dead};
      if (key.dead) {
        dead.emplace(*c, key);
      } else {
        table.keys_.emplace(*c, key);
      }
    }
  }
  for (const auto& [c, key] : dead) table.keys_.emplace(c, key);
  return table;
}

}  // namespace keyrelay::delivery
