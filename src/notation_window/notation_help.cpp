#include "notation_window/notation_help.h"

#include <string>
#include <string_view>

#include "delivery/notation.h"
#include "delivery/reserved.h"
#include "settings/options.h"

namespace keyrelay::main_window {
namespace {

constexpr std::string_view kIntroduction =
    "When you send, keyrelay types the composed text as keystroke notation. Most characters "
    "are typed as themselves, but these are reserved:\n"
    "\n";

constexpr std::string_view kExample =
    "\n"
    "So \"1+1=2\" arrives as \"1!=2\": the + holds Shift for the next key, and Shift with 1 "
    "is \"!\". To type \"1+1=2\", compose \"1{+}1=2\".\n"
    "\n"
    "To type a reserved character as itself, put it in braces:\n";

constexpr std::string_view kKeyNames =
    "then every character is typed exactly as it stands, and the notation below is off.\n"
    "\n"
    "Key names, in braces, in capitals or small letters (a name in parentheses is another "
    "name for the key before it):\n";

// "+\tholds Shift ...", one line for each rule of the parser's reserved characters.
std::string reserved_lines() {
  std::string out;
  for (const delivery::ReservedRule& rule : delivery::kReservedRules) {
    for (std::size_t i = 0; i < rule.count(); ++i) {
      if (i > 0) out += ' ';
      out += rule.characters[i].character;
    }
    out += "\t" + std::string(rule.meaning) + "\n";
  }
  return out;
}

// "  {+}  {^} ...", and how the menu's option names them.
std::string braced_and_option() {
  std::string out = " ";
  for (const delivery::ReservedRule& rule : delivery::kReservedRules) {
    for (std::size_t i = 0; i < rule.count(); ++i) {
      out += std::string("  {") + rule.characters[i].character + "}";
    }
  }
  const settings::OptionRow* literal =
      settings::find_option(settings::options(), settings::OptionKey::LiteralReserved);
  out += "\nOr turn on \"" + std::string(literal->items()[0].label) +
         "\" in keyrelay's window menu (Alt+Space): ";
  return out;
}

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
    std::size_t k = i + 1;
    if (k < names.size() && names[k].key == names[i].key) {
      entry += " (";
      for (; k < names.size() && names[k].key == names[i].key; ++k) {
        if (k > i + 1) entry += ", ";
        entry += "{" + std::string(names[k].name) + "}";
      }
      entry += ")";
    }
    i = k - 1;
    if (line.size() + entry.size() > 72) {
      out += line + "\n";
      line = " ";
    }
    line += " " + entry;
  }
  return out + line + "\n";
}

}  // namespace

Text notation_help() {
  Text text;
  append_lines(text, kIntroduction);
  append_lines(text, reserved_lines());
  append_lines(text, kExample);
  append_lines(text, braced_and_option());
  append_lines(text, kKeyNames);
  append_lines(text, key_list());
  append_lines(text, kRest);
  return text;
}

}  // namespace keyrelay::main_window
