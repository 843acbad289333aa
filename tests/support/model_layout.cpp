/*
 * Builds two fixed keyboard layouts in memory and turns either into the table that delivery looks
 * characters up in. The builder functions fill a layout through set, which stores one answer per
 * pair of key code and modifiers and remembers each code once. Reading goes through press,
 * scan_code and keys, and table() passes these to LayoutTable::build through a small adapter. us()
 * and german() build their layout on first use and then hand out the same constant object.
 */
#include "support/model_layout.h"

#include <algorithm>
#include <string_view>

namespace keyrelay::testing {
namespace {

using delivery::kAlt;
using delivery::kControl;
using delivery::kShift;
constexpr delivery::Modifiers kAltGr = kControl | kAlt;

ModelLayout make_us() {
  ModelLayout layout;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    layout.set(static_cast<std::uint16_t>(c), 0, c);
    layout.set(static_cast<std::uint16_t>(c), kShift, c - U'a' + U'A');
  }
  // The two strings are paired by position, so they must stay equally long: index 1 gives "1"
  // plain and "!" with Shift. The escaped backslash is one character and pairs with "|".
  constexpr std::u32string_view plain = U"`1234567890-=[]\\;',./";
  constexpr std::u32string_view shifted = U"~!@#$%^&*()_+{}|:\"<>?";
  for (std::size_t k = 0; k < plain.size(); ++k) {
    layout.set(static_cast<std::uint16_t>(plain[k]), 0, plain[k]);
    layout.set(static_cast<std::uint16_t>(plain[k]), kShift, shifted[k]);
  }
  layout.set(' ', 0, U' ');
  layout.set(' ', kShift, U' ');
  return layout;
}

ModelLayout make_german() {
  ModelLayout layout;
  layout.space_ = 0x20;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    // Windows numbers the letter keys by their capitals, so "q" is stored under 0x51 for both the
    // plain and the shifted answer.
    const auto code = static_cast<std::uint16_t>(c - U'a' + U'A');
    layout.set(code, 0, c);
    layout.set(code, kShift, c - U'a' + U'A');
  }
  // These two positions carry the Y/Z swap: 0x15 is where a US keyboard has Y, 0x2C where it has
  // Z. The other keys get no scan code, and scan_code answers 0 for them.
  layout.set_scan('Z', 0x15);
  layout.set_scan('Y', 0x2C);
  constexpr std::u32string_view digits = U"1234567890";
  // Paired with digits by position: "3" gives the section sign, "0" gives "=".
  constexpr std::u32string_view shifted = U"!\"\u00a7$%&/()=";
  for (std::size_t k = 0; k < digits.size(); ++k) {
    layout.set(static_cast<std::uint16_t>(digits[k]), 0, digits[k]);
    layout.set(static_cast<std::uint16_t>(digits[k]), kShift, shifted[k]);
  }
  layout.set('Q', kAltGr, U'@');
  layout.set('E', kAltGr, U'\u20ac');
  layout.set('7', kAltGr, U'{');
  layout.set('8', kAltGr, U'[');
  layout.set('9', kAltGr, U']');
  layout.set('0', kAltGr, U'}');
  layout.set(0xDB, 0, U'\u00df');  // ß ? backslash
  layout.set(0xDB, kShift, U'?');
  layout.set(0xDB, kAltGr, U'\\');
  layout.set(0xBA, 0, U'\u00fc');  // ü
  layout.set(0xBA, kShift, U'\u00dc');
  layout.set(0xC0, 0, U'\u00f6');  // ö
  layout.set(0xC0, kShift, U'\u00d6');
  layout.set(0xDE, 0, U'\u00e4');  // ä
  layout.set(0xDE, kShift, U'\u00c4');
  layout.set(0xDC, 0, U'^', true);  // dead circumflex; Shift gives °
  layout.set(0xDC, kShift, U'\u00b0');
  layout.set(0xDD, 0, U'\u00b4', true);  // dead acute and grave
  layout.set(0xDD, kShift, U'`', true);
  layout.set(0xBB, 0, U'+');
  layout.set(0xBB, kShift, U'*');
  layout.set(0xBB, kAltGr, U'~');
  layout.set(0xBF, 0, U'#');
  layout.set(0xBF, kShift, U'\'');
  layout.set(0xBC, 0, U',');
  layout.set(0xBC, kShift, U';');
  layout.set(0xBE, 0, U'.');
  layout.set(0xBE, kShift, U':');
  layout.set(0xBD, 0, U'-');
  layout.set(0xBD, kShift, U'_');
  layout.set(0xE2, 0, U'<');
  layout.set(0xE2, kShift, U'>');
  layout.set(0xE2, kAltGr, U'|');
  layout.set(0x20, 0, U' ');
  return layout;
}

}  // namespace

const ModelLayout& ModelLayout::us() {
  static const ModelLayout layout = make_us();
  return layout;
}

const ModelLayout& ModelLayout::german() {
  static const ModelLayout layout = make_german();
  return layout;
}

void ModelLayout::set(std::uint16_t code, delivery::Modifiers modifiers, char32_t c, bool dead) {
  // Keeps keys_ free of duplicates and in the order of first use, however many modifier states a
  // key is given.
  if (std::find(keys_.begin(), keys_.end(), code) == keys_.end()) keys_.push_back(code);
  delivery::KeyAnswer answer;
  answer.kind = dead ? delivery::KeyAnswer::Kind::Dead : delivery::KeyAnswer::Kind::Characters;
  // Characters above 0xFFFF need a UTF-16 surrogate pair: U+1F600 leaves 0xF600 after the
  // subtraction, which gives 0xD83D and 0xDE00.
  answer.text = c > 0xFFFF ? Text{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                  static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))}
                           : Text(1, static_cast<char16_t>(c));
  // A second call for the same code and modifiers replaces the earlier answer.
  answers_[{code, modifiers}] = answer;
}

void ModelLayout::set_text(std::uint16_t code, delivery::Modifiers modifiers, Text text) {
  if (std::find(keys_.begin(), keys_.end(), code) == keys_.end()) keys_.push_back(code);
  answers_[{code, modifiers}] = {delivery::KeyAnswer::Kind::Characters, std::move(text)};
}

delivery::KeyAnswer ModelLayout::press(std::uint16_t code, delivery::Modifiers modifiers) const {
  const auto found = answers_.find({code, modifiers});
  return found != answers_.end() ? found->second : delivery::KeyAnswer{};
}

std::uint16_t ModelLayout::scan_code(std::uint16_t code) const {
  const auto found = scans_.find(code);
  return found != scans_.end() ? found->second : 0;
}

delivery::LayoutTable ModelLayout::table() const {
  // Adapts the layout to the interface build expects. It holds only a reference to this layout and
  // lives no longer than the call to table().
  struct Probe : delivery::LayoutProbe {
    explicit Probe(const ModelLayout& of) : model(of) {}
    std::span<const std::uint16_t> keys() override { return model.keys(); }
    delivery::KeyAnswer press(std::uint16_t code, delivery::Modifiers modifiers) override {
      return model.press(code, modifiers);
    }
    std::uint16_t scan_code(std::uint16_t code) override { return model.scan_code(code); }
    std::uint16_t space_code() override { return model.space_; }
    const ModelLayout& model;
  } probe(*this);
  return delivery::LayoutTable::build(probe);
}

}  // namespace keyrelay::testing
