#pragma once
// Every key keyrelay presses other than a layout's typing keys, one row each: the names the
// notation knows it by and the Windows virtual-key code and extended flag that press it. The
// codes are the documented numbers, written here so the portable side owns them; the Win32 key
// sink looks keys up here and knows none of its own.
//
// Adding a key name: a value in Key and its row in the table (keys.cpp), in the same place.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace keyrelay::delivery {

// The keys the notation can name, and the three it holds with + ^ %.
enum class Key : std::uint8_t {
  Backspace, Break, CapsLock, Delete, Down, End, Enter, Escape, Help, Home, Insert, Left,
  NumLock, PageDown, PageUp, PrintScreen, Right, ScrollLock, Tab, Up,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16,
  Add, Subtract, Multiply, Divide,
  Shift, Control, Alt,
};

// The modifier keys a user can still be holding when Send is clicked, by side, and a key that
// no layout assigns: pressed and released between a held Alt or Windows key and its release,
// so that letting go of them opens neither the target's menu nor the Start menu.
enum class HeldKey : std::uint16_t {
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftWin, RightWin, Mask,
};

struct KeyRow {
  Key key;
  // What the notation calls it between braces, upper case; the first is its main name, the
  // rest other names for the same key. None for the keys the notation only holds.
  std::array<std::string_view, 3> names;
  std::uint16_t virtual_key;
  // On the extended part of the keyboard: its scan code alone would name another key.
  bool extended;
};

struct HeldKeyRow {
  HeldKey key;
  std::uint16_t virtual_key;
  bool extended;
};

// In the order of Key and HeldKey.
std::span<const KeyRow> key_rows();
std::span<const HeldKeyRow> held_key_rows();
const KeyRow& row_of(Key key);
const HeldKeyRow& row_of(HeldKey key);

// One name of a key: every name of every row, each key's main name first and its other names
// right after it.
struct KeyName {
  std::string_view name;
  Key key;
};
std::span<const KeyName> key_names();

}  // namespace keyrelay::delivery
