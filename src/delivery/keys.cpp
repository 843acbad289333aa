/*
 * Two constant tables give the virtual-key code and extended flag of the keys, one row for each
 * enum value and in the enum's order. Compile-time checks hold them to that order, which lets the
 * lookup by key be a plain array access. The list of names is derived from the same rows at
 * compile time, so a name added to a row reaches the notation parser with no second edit.
 */
#include "delivery/keys.h"

#include <cstddef>

namespace keyrelay::delivery {
namespace {

// clang-format off
constexpr KeyRow kKeys[] = {
    {Key::Backspace,   {"BACKSPACE", "BS", "BKSP"}, 0x08, false},
    {Key::Break,       {"BREAK"},                   0x03, true},
    {Key::CapsLock,    {"CAPSLOCK"},                0x14, false},
    {Key::Delete,      {"DELETE", "DEL"},           0x2E, true},
    {Key::Down,        {"DOWN"},                    0x28, true},
    {Key::End,         {"END"},                     0x23, true},
    {Key::Enter,       {"ENTER"},                   0x0D, false},
    {Key::Escape,      {"ESC"},                     0x1B, false},
    {Key::Help,        {"HELP"},                    0x2F, false},
    {Key::Home,        {"HOME"},                    0x24, true},
    {Key::Insert,      {"INSERT", "INS"},           0x2D, true},
    {Key::Left,        {"LEFT"},                    0x25, true},
    {Key::NumLock,     {"NUMLOCK"},                 0x90, true},
    {Key::PageDown,    {"PGDN"},                    0x22, true},
    {Key::PageUp,      {"PGUP"},                    0x21, true},
    {Key::PrintScreen, {"PRTSC"},                   0x2C, true},
    {Key::Right,       {"RIGHT"},                   0x27, true},
    {Key::ScrollLock,  {"SCROLLLOCK"},              0x91, false},
    {Key::Tab,         {"TAB"},                     0x09, false},
    {Key::Up,          {"UP"},                      0x26, true},
    {Key::F1,          {"F1"},                      0x70, false},
    {Key::F2,          {"F2"},                      0x71, false},
    {Key::F3,          {"F3"},                      0x72, false},
    {Key::F4,          {"F4"},                      0x73, false},
    {Key::F5,          {"F5"},                      0x74, false},
    {Key::F6,          {"F6"},                      0x75, false},
    {Key::F7,          {"F7"},                      0x76, false},
    {Key::F8,          {"F8"},                      0x77, false},
    {Key::F9,          {"F9"},                      0x78, false},
    {Key::F10,         {"F10"},                     0x79, false},
    {Key::F11,         {"F11"},                     0x7A, false},
    {Key::F12,         {"F12"},                     0x7B, false},
    {Key::F13,         {"F13"},                     0x7C, false},
    {Key::F14,         {"F14"},                     0x7D, false},
    {Key::F15,         {"F15"},                     0x7E, false},
    {Key::F16,         {"F16"},                     0x7F, false},
    {Key::Add,         {"ADD"},                     0x6B, false},
    {Key::Subtract,    {"SUBTRACT"},                0x6D, false},
    {Key::Multiply,    {"MULTIPLY"},                0x6A, false},
    {Key::Divide,      {"DIVIDE"},                  0x6F, true},
    // Held by + ^ % and around a layout key that needs them: the left-hand keys, which every
    // program reads as the plain modifier.
    {Key::Shift,       {},                          0x10, false},
    {Key::Control,     {},                          0x11, false},
    {Key::Alt,         {},                          0x12, false},
};

// Left and right Control share a scan code, as do the two Alt keys, so the extended flag is what
// tells the right-hand one apart. The two Shift keys have scan codes of their own and need no
// flag.
constexpr HeldKeyRow kHeldKeys[] = {
    {HeldKey::LeftShift,    0xA0, false},
    {HeldKey::RightShift,   0xA1, false},
    {HeldKey::LeftControl,  0xA2, false},
    {HeldKey::RightControl, 0xA3, true},
    {HeldKey::LeftAlt,      0xA4, false},
    {HeldKey::RightAlt,     0xA5, true},
    {HeldKey::LeftWin,      0x5B, true},
    {HeldKey::RightWin,     0x5C, true},
    {HeldKey::Mask,         0xE8, false},  // a code no layout assigns: it types nothing anywhere
};
// clang-format on

template <typename Row, std::size_t N>
constexpr bool in_enum_order(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    // With the rows of Down and End swapped, index 4 would hold End, whose value is 5, and the
    // build would stop here.
    if (static_cast<std::size_t>(rows[i].key) != i) return false;
  }
  return true;
}
// Order alone would still pass with rows missing at the end, so the size is checked too. That
// check takes Alt as the last value of Key: a value added after it must take its place here.
static_assert(in_enum_order(kKeys) && std::size(kKeys) == static_cast<std::size_t>(Key::Alt) + 1,
              "one row for each Key, in its order");
static_assert(in_enum_order(kHeldKeys) &&
                  std::size(kHeldKeys) == static_cast<std::size_t>(HeldKey::Mask) + 1,
              "one row for each HeldKey, in its order");

// The size of kNames has to be a constant before the array exists, hence this separate count.
// Unused name slots are empty views and count as 0: Backspace adds 3, Break 1, Shift none.
constexpr std::size_t count_names() {
  std::size_t count = 0;
  for (const KeyRow& row : kKeys) {
    for (const std::string_view& name : row.names) count += name.empty() ? 0 : 1;
  }
  return count;
}

constexpr auto kNames = [] {
  std::array<KeyName, count_names()> names{};
  std::size_t at = 0;
  for (const KeyRow& row : kKeys) {
    for (const std::string_view& name : row.names) {
      // The same test as in count_names, so `at` ends exactly at the array's size. The list starts
      // BACKSPACE, BS, BKSP, BREAK.
      if (!name.empty()) names[at++] = {name, row.key};
    }
  }
  return names;
}();

}  // namespace

std::span<const KeyRow> key_rows() { return kKeys; }
std::span<const HeldKeyRow> held_key_rows() { return kHeldKeys; }
// The enum value is the index and is not range-checked, so `key` must be one of the declared
// values. The reference is to a constant table and stays good for the whole run.
const KeyRow& row_of(Key key) { return kKeys[static_cast<std::size_t>(key)]; }
const HeldKeyRow& row_of(HeldKey key) { return kHeldKeys[static_cast<std::size_t>(key)]; }
std::span<const KeyName> key_names() { return kNames; }

}  // namespace keyrelay::delivery
