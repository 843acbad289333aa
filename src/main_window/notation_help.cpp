#include "main_window/notation_help.h"

#include <string>
#include <string_view>

#include "delivery/notation.h"

namespace keyrelay::main_window {
namespace {

constexpr std::string_view kReserved =
    "When you send, keyrelay types the composed text as keystroke notation. Most characters "
    "are typed as themselves, but ten of them are reserved and mean something else:\n"
    "\n"
    "+\tholds Shift for the next key: \"+a\" types \"A\".\n"
    "^\tholds Ctrl for the next key: \"^c\" presses Ctrl+C.\n"
    "%\tholds Alt for the next key: \"%f\" presses Alt+F.\n"
    "( )\tmake a group that one modifier holds for every key in it: \"+(ab)\" types \"AB\".\n"
    "~\tpresses Enter.\n"
    "{ }\tenclose a key name, a repeat, a pause, or one character to type as itself.\n"
    "[ ]\tare reserved as well: keyrelay types them as they are, and {[} {]} do the same.\n"
    "\n"
    "So \"1+1=2\" arrives as \"1!=2\": the + holds Shift for the next key, and Shift with 1 "
    "is \"!\". To type \"1+1=2\", compose \"1{+}1=2\".\n"
    "\n"
    "To type a reserved character as itself, put it in braces:\n"
    "  {+}  {^}  {%}  {~}  {(}  {)}  {{}  {}}  {[}  {]}\n"
    "Or turn on \"Type + ^ % ~ ( ) { } [ ] as themselves\" in keyrelay's window menu (Alt+Space): "
    "then every character is typed exactly as it stands, and the notation below is off.\n"
    "\n"
    "Key names, in braces, in capitals or small letters (a name in parentheses is another "
    "name for the key before it):\n";

constexpr std::string_view kRest =
    "\n"
    "Repeats: a key name or one character, a space and a count, as in {LEFT 3} or {x 5}.\n"
    "Pauses: {DELAY n} waits n milliseconds (0 to 60000) before the next key, as in "
    "{DELAY 500}.\n"
    "A modifier works on a named key too: \"+{TAB}\" presses Shift+Tab, \"%{F4}\" Alt+F4.\n"
    "A line break in the text presses Enter, and a tab character presses Tab.\n"
    "\n"
    "A text that breaks these rules (an unmatched parenthesis or brace, an unknown key name) "
    "is not sent at all; keyrelay says where the mistake is.\n"
    "\n"
    "Press Escape to close this window.\n";

// Puts a carriage return before each line feed. The input must hold bare line feeds, since an
// existing pair would gain a second carriage return.
void append_lines(Text& out, std::string_view utf8) {
  for (const char16_t c : to_text(utf8)) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
}

// "BACKSPACE (BS, BKSP)": the table lists each key's other names right after its first.
std::string key_list() {
  const auto names = delivery::key_names();
  std::string out;
  std::string line = " ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string entry = "{" + std::string(names[i].name) + "}";
    // k runs ahead over the names that share this key. Only neighbours are grouped, so another
    // name placed elsewhere in the table would get an entry of its own.
    std::size_t k = i + 1;
    if (k < names.size() && names[k].key == names[i].key) {
      entry += " (";
      for (; k < names.size() && names[k].key == names[i].key; ++k) {
        if (k > i + 1) entry += ", ";
        entry += "{" + std::string(names[k].name) + "}";
      }
      entry += ")";
    }
    // Leaves i on the group's last name, and the loop's own step then moves to the next key: a
    // group at 0 to 2 ends with k = 3 and i = 2.
    i = k - 1;
    // Wraps between entries, never inside one. The joining space is not counted, so a line can
    // reach 73 characters: 46 and an entry of 26 still fit, 47 and 26 do not.
    if (line.size() + entry.size() > 72) {
      out += line + "\n";
      line = " ";
    }
    line += " " + entry;
  }
  // The last line has not been written out by the loop, which does so only on a wrap.
  return out + line + "\n";
}

}  // namespace

Text notation_help() {
  Text text;
  append_lines(text, kReserved);
  append_lines(text, key_list());
  append_lines(text, kRest);
  return text;
}

}  // namespace keyrelay::main_window
