/*
 * Turns a command line into either a filled Command or one message for the user, built around a
 * single table of switches. split_arguments cuts the raw line into arguments; parse looks each one
 * up in the table and lets that row's function write its value into the Command being built.
 * Combinations are judged only after the last argument, because switches may come in any order.
 * The first problem ends the reading, and a half-filled Command is then dropped, not returned. The
 * usage text lists its switches from the same table.
 */
#include "command_line/command_line.h"

#include <array>
#include <string_view>

#include "core/message.h"
#include "delivery/handle_text.h"

namespace keyrelay::command_line {
namespace {

using delivery::TypingMode;

// The longest wait and key delay, as for a pause in the notation.
constexpr int kMaxMs = 60000;

// What a switch does with its value (empty for one without); a problem for the user, or empty.
using Apply = Text (*)(Command& command, TextView value);

// One row of the table. An empty `value` also tells parse not to consume the next argument.
struct Switch {
  // In lower case and without its "/", since same_letters folds only what the user typed.
  std::string_view name;
  std::string_view value;  // how the usage names its value; empty: the switch takes none
  std::string_view help;
  Apply apply;
};

// Folds A to Z in `text` only, so `ascii` must already be lower case. Letters outside ASCII must
// match exactly.
bool same_letters(TextView text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    if (c != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

// Whole milliseconds from 0 to kMaxMs, in plain decimal digits.
std::optional<int> read_ms(TextView value) {
  // Five digits reach 99999 at most, so the sum below cannot overflow an int. Leading zeros count
  // towards the five: "00500" is 500, "000500" is refused, as are a sign or a blank.
  if (value.empty() || value.size() > 5) return std::nullopt;
  int ms = 0;
  for (char16_t c : value) {
    if (c < u'0' || c > u'9') return std::nullopt;
    ms = ms * 10 + (c - u'0');
  }
  if (ms > kMaxMs) return std::nullopt;
  return ms;
}

// The limit is spelled out here and in the help texts, so a change to kMaxMs has to be repeated
// there and in the digit count of read_ms.
Text ms_problem(std::string_view name, TextView value) {
  return Message() << "/" << name << " takes a number of milliseconds from 0 to 60000, not \""
                   << value << "\".";
}

// A row's position is its index in parse's `seen`. A new row needs the array's size raised with
// it; the lookup and the usage's list then pick it up, but the "Usage:" lines are written by hand.
constexpr std::array<Switch, 11> kSwitches{{
    {"type", "TEXT", "types TEXT, read as keystroke notation as the Send button reads it",
     [](Command& command, TextView value) -> Text {
       command.request.text = Text(value);
       return {};
     }},
    {"literal", "", "with /type: types TEXT as it stands, every character as itself",
     [](Command& command, TextView) -> Text {
       command.request.literal = true;
       return {};
     }},
    {"clipboard", "", "types the clipboard's text as it stands",
     [](Command& command, TextView) -> Text {
       command.from_clipboard = true;
       // Clipboard text is not notation, so a "+" in it stays a plus sign. parse therefore cannot
       // tell from this flag whether /literal was given.
       command.request.literal = true;
       return {};
     }},
    {"window", "PATTERN",
     "types into the first listed window whose title matches PATTERN (any case; * is any "
     "text, ? any one character)",
     [](Command& command, TextView value) -> Text {
       command.window_pattern = Text(value);
       return {};
     }},
    {"handle", "N", "types into the window with the handle N (decimal, or &H and hexadecimal)",
     [](Command& command, TextView value) -> Text {
       // Read here so that a bad handle is refused while parsing; the request still keeps the
       // text, not the number.
       const delivery::HandleReading reading = delivery::read_handle(value);
       if (!reading.handle) return Message() << "/handle: " << reading.problem;
       command.request.handle_text = Text(value);
       return {};
     }},
    {"wait", "MS",
     "waits MS milliseconds (0 to 60000) first; without /window or /handle, then types into "
     "the window in front",
     [](Command& command, TextView value) -> Text {
       const std::optional<int> ms = read_ms(value);
       if (!ms) return ms_problem("wait", value);
       command.wait_ms = *ms;
       return {};
     }},
    {"delay", "MS", "pauses MS milliseconds (0 to 60000) between key presses",
     [](Command& command, TextView value) -> Text {
       const std::optional<int> ms = read_ms(value);
       if (!ms) return ms_problem("delay", value);
       command.request.options.key_delay_ms = *ms;
       return {};
     }},
    {"mode", "automatic|characters|keys",
     "how characters are typed: as the keys of the target's layout where it has them "
     "(automatic, the default), all as Unicode characters, or only as keys",
     [](Command& command, TextView value) -> Text {
       TypingMode& mode = command.request.options.mode;
       if (same_letters(value, "automatic")) {
         mode = TypingMode::Automatic;
       } else if (same_letters(value, "characters")) {
         mode = TypingMode::CharactersOnly;
       } else if (same_letters(value, "keys")) {
         mode = TypingMode::KeysOnly;
       } else {
         return Message() << "/mode is automatic, characters or keys, not \"" << value << "\".";
       }
       return {};
     }},
    {"list", "", "lists the titled windows: handle, title and program, one a line",
     [](Command& command, TextView) -> Text {
       command.action = Command::Action::List;
       return {};
     }},
    {"help", "", "shows this text",
     [](Command& command, TextView) -> Text {
       command.action = Command::Action::Help;
       return {};
     }},
    {"?", "", "the same",
     [](Command& command, TextView) -> Text {
       command.action = Command::Action::Help;
       return {};
     }},
}};

// The result points into kSwitches, which lets parse derive the row's index from it. A lone "/" or
// "-" is no switch.
const Switch* find_switch(TextView argument) {
  if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return nullptr;
  const TextView name = argument.substr(1);
  for (const Switch& entry : kSwitches) {
    if (same_letters(name, entry.name)) return &entry;
  }
  return nullptr;
}

Parsed bad(Text problem) { return {std::nullopt, std::move(problem)}; }

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<Text> split_arguments(TextView line) {
  std::size_t i = 0;
  // The program's name ends at the next blank, or within quotes at the closing quote; it
  // knows no backslash rule.
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == u'"') {
      quoted = !quoted;
    } else if (is_blank(line[i]) && !quoted) {
      break;
    }
  }
  std::vector<Text> arguments;
  // Each round skips blanks and reads one argument; the only way out is reaching the end of the
  // line. An unclosed quote runs to that end.
  for (;;) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) return arguments;
    // Stored even if it stays empty, so a bare pair of quotes is an argument of its own.
    Text argument;
    quoted = false;
    while (i < line.size() && (quoted || !is_blank(line[i]))) {
      // Backslashes are counted before any is written, because their meaning depends on whether a
      // quote follows the run.
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == u'\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == u'"') {
        // 2n backslashes and a quote: n backslashes and the quote's meaning; 2n + 1: n and
        // the quote itself.
        argument.append(backslashes / 2, u'\\');
        // Three backslashes and a quote give one backslash and a literal quote; two and a quote
        // give one backslash, and the quote opens or closes quoting.
        if (backslashes % 2 == 1) {
          argument += u'"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
          argument += u'"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, u'\\');
        // After a run of backslashes nothing more is taken in this round: the next character may
        // be an unquoted blank, which the loop's condition must see to end the argument.
        if (backslashes == 0 && i < line.size()) argument += line[i++];
      }
    }
    arguments.push_back(std::move(argument));
  }
}

Parsed parse(std::span<const Text> arguments) {
  Command command;
  std::array<bool, kSwitches.size()> seen{};
  bool has_text = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Switch* entry = find_switch(arguments[i]);
    if (entry == nullptr) {
      const bool looks_like_switch = !arguments[i].empty() && arguments[i][0] == u'/';
      return bad(Message() << (looks_like_switch ? "There is no switch " : "Not a switch: ")
                           << "\"" << arguments[i] << "\".");
    }
    const std::size_t index = static_cast<std::size_t>(entry - kSwitches.data());
    // Compared by row, so "/type" and "-TYPE" count as the same switch, while "/?" and "/help" are
    // separate rows.
    if (seen[index]) return bad(Message() << "/" << entry->name << " is given twice.");
    seen[index] = true;
    TextView value;
    if (!entry->value.empty()) {
      if (i + 1 >= arguments.size()) {
        return bad(Message() << "/" << entry->name << " needs a value: /" << entry->name << " "
                             << entry->value << ".");
      }
      // Taken whatever it looks like: "/type /list" types "/list".
      value = arguments[++i];
    }
    if (Text problem = entry->apply(command, value); !problem.empty()) return bad(problem);
    // Noted apart from the request because TEXT may be empty and still counts as given.
    if (entry->name == "type") has_text = true;
  }
  // Skips the checks on combinations below, but an unknown or repeated switch has already been
  // refused above.
  if (command.action == Command::Action::Help) return {command, {}};

  const auto given = [&](std::string_view name) {
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      if (kSwitches[i].name == name) return seen[i];
    }
    return false;
  };
  if (command.action == Command::Action::List) {
    if (arguments.size() > 1) return bad(u"/list takes no other switch.");
    return {command, {}};
  }
  if (has_text && command.from_clipboard) {
    return bad(u"/type and /clipboard cannot both be given: there is one text to type.");
  }
  if (!has_text && !command.from_clipboard) {
    return bad(u"Nothing to type: give /type TEXT or /clipboard.");
  }
  // Asks `seen` and not request.literal, which /clipboard sets as well.
  if (given("literal") && !has_text) {
    return bad(u"/literal goes with /type; the clipboard's text is always typed as it stands.");
  }
  if (command.window_pattern && command.request.handle_text) {
    return bad(u"/window and /handle cannot both be given: there is one window to type into.");
  }
  return {command, {}};
}

Text usage() {
  Message text;
  text << "keyrelay types a text into a window as keystrokes.\r\n\r\n"
          "Usage: keyrelay (/type TEXT [/literal] | /clipboard) [/window PATTERN | /handle N]\r\n"
          "                [/wait MS] [/delay MS] [/mode automatic|characters|keys]\r\n"
          "       keyrelay /list\r\n"
          "       keyrelay /help\r\n\r\n";
  for (const Switch& entry : kSwitches) {
    // Built separately so its length can be measured. The longest, "/mode
    // automatic|characters|keys", is exactly the 31 characters padded to below; a longer one would
    // push its own description out of line.
    Text left = Message() << "/" << entry.name;
    if (!entry.value.empty()) left = Message() << left << " " << entry.value;
    text << "  " << left;
    // The descriptions line up after the longest name and value.
    for (std::size_t pad = left.size(); pad < 31; ++pad) text << " ";
    text << " " << entry.help << "\r\n";
  }
  text << "\r\nWithout /window or /handle the text goes to the window in front when typing "
          "starts.\r\nA value with spaces goes in double quotes. Switches may come in any order.\r\n"
          "\r\nExit code: 0 when everything was typed, 1 when the send was refused or cut short "
          "(the message says why), 2 when the command line is wrong.\r\n";
  return text;
}

}  // namespace keyrelay::command_line
