/*
 * Writes the program's value types as readable text in GoogleTest's failure messages. GoogleTest
 * finds a PrintTo by the namespace of its argument, so each overload sits in the namespace of the
 * type it prints; elsewhere it would be passed over for a dump of bytes. Larger values are put
 * together from smaller printers: a Command prints its SendRequest, which prints its SendOptions,
 * which print their TypingMode. The unnamed namespace at the top holds the helpers for hex
 * numbers, characters and modifiers that these printers share.
 */
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace keyrelay {
namespace {

// `digits` is a least width, not a limit: hex(5, 2) gives "05", while hex(0x1F600, 4) gives all
// five digits. Eight digits of a 32-bit value fit the buffer with room to spare.
std::string hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// A character as a reader knows it: 'a' for plain ASCII, U+00E9 for anything else.
std::string character(char32_t c) {
  // Control characters and DEL (0x7F) take the U+ form too, so a tab reads U+0009 instead of
  // breaking up the message.
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  return "U+" + hex(static_cast<unsigned>(c), 4);
}

// Each name brings its own "+", so the key can follow directly: Shift and Control give
// "Shift+Ctrl+", and no modifier gives an empty string.
std::string modifiers(delivery::Modifiers held) {
  std::string names;
  if (held & delivery::kShift) names += "Shift+";
  if (held & delivery::kControl) names += "Ctrl+";
  if (held & delivery::kAlt) names += "Alt+";
  return names;
}

}  // namespace

namespace delivery {

void PrintTo(Key key, std::ostream* out) {
  switch (key) {
    // The keys the notation only holds have no name of their own between braces.
    case Key::Shift: *out << "Shift"; return;
    case Key::Control: *out << "Ctrl"; return;
    case Key::Alt: *out << "Alt"; return;
    default: break;
  }
  // The key's number is its row in key_rows(), and the row's first name is the one printed. The
  // bound matters because print_key casts an event's raw value to Key, which may lie past the
  // table.
  const auto index = static_cast<std::size_t>(key);
  if (index < key_rows().size()) {
    *out << "{" << key_rows()[index].names[0] << "}";
  } else {
    *out << "Key(" << index << ")";
  }
}

// The names are looked up by the enumerator's number, so their order must follow HeldKey. A value
// past the ninth name prints as a number, such as HeldKey(9), instead of reading beyond the array.
void PrintTo(HeldKey key, std::ostream* out) {
  static constexpr const char* kNames[] = {"LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
                                           "LeftAlt",   "RightAlt",   "LeftWin",  "RightWin",
                                           "MaskKey"};
  const auto index = static_cast<std::size_t>(key);
  if (index < std::size(kNames)) {
    *out << kNames[index];
  } else {
    *out << "HeldKey(" << index << ")";
  }
}

// The key an event presses or lets go of, without which of the two.
static void print_key(const KeyEvent& event, std::ostream* out) {
  // What `value` means depends on the kind: a character, a Key, a key code, a HeldKey or
  // milliseconds. A kind not listed falls out of the switch and is printed by its numbers.
  switch (event.kind) {
    // The value is 16 bits wide, so half of a surrogate pair shows by itself, as U+D83D for
    // example.
    case KeyEvent::Kind::Unit: *out << "unit " << character(event.value); return;
    case KeyEvent::Kind::Named: PrintTo(static_cast<Key>(event.value), out); return;
    case KeyEvent::Kind::Layout:
      *out << "layout key 0x" << hex(event.value, 2);
      // A scan code of 0 is left out. Code 0x41 with scan 0x1E reads "layout key 0x41 (scan
      // 0x1E)".
      if (event.scan != 0) *out << " (scan 0x" << hex(event.scan, 2) << ")";
      return;
    case KeyEvent::Kind::Held: PrintTo(static_cast<HeldKey>(event.value), out); return;
    case KeyEvent::Kind::Pause: *out << "pause " << event.value << " ms"; return;
  }
  *out << "KeyEvent(kind " << static_cast<int>(event.kind) << ", value " << event.value << ")";
}

void PrintTo(const KeyEvent& event, std::ostream* out) {
  print_key(event, out);
  // A pause presses nothing, so it gets neither "up" nor "down".
  if (event.kind != KeyEvent::Kind::Pause) *out << (event.up ? " up" : " down");
}

void PrintTo(const Pause& pause, std::ostream* out) { *out << "{DELAY " << pause.ms << "}"; }

// Modifiers come first, then whichever alternative `what` holds, then where the stroke stood.
// Control with 'c' at position 3 in group 1 reads "Ctrl+'c' (at 3, group 1)"; group 0 is not
// mentioned.
void PrintTo(const Stroke& stroke, std::ostream* out) {
  *out << modifiers(stroke.modifiers);
  if (const Key* key = std::get_if<Key>(&stroke.what)) {
    PrintTo(*key, out);
  } else if (const char32_t* c = std::get_if<char32_t>(&stroke.what)) {
    *out << character(*c);
  } else if (const Pause* pause = std::get_if<Pause>(&stroke.what)) {
    PrintTo(*pause, out);
  }
  *out << " (at " << stroke.position;
  if (stroke.group != 0) *out << ", group " << stroke.group;
  *out << ")";
}

void PrintTo(const LayoutKey& key, std::ostream* out) {
  *out << modifiers(key.shift_state) << "key 0x" << hex(key.code, 2) << " (scan 0x"
       << hex(key.scan, 2) << ")" << (key.dead ? " dead" : "");
}

// There is no default case, so a compiler that checks switches over enums can point out a mode
// added without a name here.
void PrintTo(TypingMode mode, std::ostream* out) {
  switch (mode) {
    case TypingMode::Automatic: *out << "Automatic"; return;
    case TypingMode::CharactersOnly: *out << "CharactersOnly"; return;
    case TypingMode::KeysOnly: *out << "KeysOnly"; return;
  }
  *out << "TypingMode(" << static_cast<int>(mode) << ")";
}

void PrintTo(const SendOptions& options, std::ostream* out) {
  PrintTo(options.mode, out);
  *out << ", key delay " << options.key_delay_ms << " ms";
}

// The text goes through GoogleTest's own printer, which quotes it and escapes what can't be shown.
// A request without a handle says "(window in front)", which sets it apart from one whose handle
// text is empty.
void PrintTo(const SendRequest& request, std::ostream* out) {
  *out << "{text " << ::testing::PrintToString(request.text) << (request.literal ? " literal" : "")
       << ", handle "
       << (request.handle_text ? ::testing::PrintToString(*request.handle_text) : "(window in front)")
       << ", ";
  PrintTo(request.options, out);
  *out << "}";
}

void PrintTo(const KeyboardState& state, std::ostream* out) {
  *out << "{Caps Lock " << (state.caps_lock ? "on" : "off") << ", held " << ::testing::PrintToString(state.held)
       << "}";
}

}  // namespace delivery

namespace window_access {

void PrintTo(const WindowIdentity& identity, std::ostream* out) {
  *out << "{handle " << identity.handle << ", process " << identity.process << ", class "
       << ::testing::PrintToString(identity.class_name) << ", title "
       << ::testing::PrintToString(identity.title) << ", program "
       << ::testing::PrintToString(identity.program) << "}";
}

}  // namespace window_access

namespace command_line {

void PrintTo(const Command& command, std::ostream* out) {
  switch (command.action) {
    case Command::Action::Send: *out << "{send "; break;
    case Command::Action::List: *out << "{list "; break;
    case Command::Action::ListSaved: *out << "{list saved "; break;
    case Command::Action::Help: *out << "{help "; break;
  }
  // The request is printed whatever the action, so two commands that differ only there don't look
  // alike in a failure. The optional parts after it appear only when set.
  delivery::PrintTo(command.request, out);
  if (command.from_clipboard) *out << ", from the clipboard";
  if (command.saved_name) *out << ", saved " << ::testing::PrintToString(*command.saved_name);
  if (command.window_pattern) {
    *out << ", window " << ::testing::PrintToString(*command.window_pattern);
  }
  *out << ", wait " << command.wait_ms << " ms}";
}

}  // namespace command_line

namespace settings {

void PrintTo(const Settings& settings, std::ostream* out) {
  *out << "{";
  const char* separator = "";
  for (const OptionRow& row : options()) {
    // Action rows are skipped before the separator is written, so they leave no stray comma
    // behind.
    if (row.kind == OptionKind::Action) continue;
    *out << separator << row.stored_as << "=" << settings[row.key];
    separator = ", ";
  }
  *out << "}";
}

}  // namespace settings

namespace main_window {

void PrintTo(const ScreenRect& rect, std::ostream* out) {
  *out << "{left " << rect.left << ", top " << rect.top << ", right " << rect.right
       << ", bottom " << rect.bottom << " (" << rect.width() << " x " << rect.height() << ")}";
}

// PixelRect belongs to the nested namespace layout, so its printer must as well. Defining it from
// outside by its qualified name works only while the header declares it inside layout.
void layout::PrintTo(const layout::PixelRect& rect, std::ostream* out) {
  *out << "{left " << rect.left << ", top " << rect.top << ", " << rect.width << " x "
       << rect.height << "}";
}

}  // namespace main_window

namespace pressing {

void PrintTo(const ScanPress::Group& group, std::ostream* out) {
  *out << "{group " << group.key << ", items " << ::testing::PrintToString(group.items) << "}";
}

// A negative index means "none", and the group is tested first: without a group the item is not
// looked at. Group 2 with item -1 reads "{group #2}".
void PrintTo(const ScanPress::Highlight& highlight, std::ostream* out) {
  if (highlight.group < 0) {
    *out << "{nothing highlighted}";
  } else if (highlight.item < 0) {
    *out << "{group #" << highlight.group << "}";
  } else {
    *out << "{group #" << highlight.group << ", item #" << highlight.item << "}";
  }
}

void PrintTo(const ScanPress::Press& press, std::ostream* out) {
  *out << "{press item " << press.item << " of group " << press.group << "}";
}

// A list number other than 0 decides the form, and the buttons are then not printed even if there
// are some.
void PrintTo(const ScanGroup& group, std::ostream* out) {
  if (group.list != 0) {
    *out << "{list " << group.list << "}";
  } else {
    *out << "{buttons " << ::testing::PrintToString(group.buttons) << "}";
  }
}

void PrintTo(const HoverPress::Point& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

// The flag tells which kind of number `id` is, so word 3 and key 3 stay apart in a message.
void PrintTo(const Likely& likely, std::ostream* out) {
  *out << "{" << (likely.word ? "word " : "key ") << likely.id << ", odds " << likely.odds << "}";
}

}  // namespace pressing

namespace prediction {

void PrintTo(const LetterOdds& odds, std::ostream* out) {
  *out << "{" << character(odds.character) << ", odds " << odds.odds << "}";
}

}  // namespace prediction

namespace testing {

// The event is built only to borrow print_key, which adds no "down". Its scan code is left at the
// default because a TypedPress has none: Shift with layout key 0x41 reads "Shift+layout key 0x41".
void PrintTo(const TypedPress& press, std::ostream* out) {
  *out << modifiers(press.held);
  delivery::print_key(delivery::KeyEvent{press.kind, false, press.value}, out);
}

}  // namespace testing
}  // namespace keyrelay
