#include "command_line/command_line.h"

#include <array>
#include <string_view>

#include "core/message.h"
#include "delivery/handle_text.h"
#include "saved_texts/saved_texts.h"
#include "window_access/window_name.h"

namespace keyrelay::command_line {
namespace {

using delivery::TypingMode;

// The longest wait and key delay, as for a pause in the notation.
constexpr int kMaxMs = 60000;
// A value quoted back in a message is cut to this.
constexpr std::size_t kQuotedValueLength = 40;

// What a switch does with its value (empty for one without); a problem for the user, or empty.
using Apply = Text (*)(Command& command, TextView value);

struct Switch {
  std::string_view name;
  std::string_view value;  // how the usage names its value; empty: the switch takes none
  std::string_view help;
  Apply apply;
  // For a switch whose value may be left out: what it does without one. It goes without one
  // when the next argument is another switch or there is none.
  Apply alone = nullptr;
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

constexpr std::array<Switch, 13> kSwitches{{
    {"type", "TEXT", "types TEXT, read as keystroke notation as the Send button reads it",
     [](Command& command, TextView value) -> Text {
       command.request.text = Text(value);
       return {};
     }},
    {"literal", "", "with /type or /saved: types the text as it stands, every character as itself",
     [](Command& command, TextView) -> Text {
       command.request.literal = true;
       return {};
     }},
    {"clipboard", "", "types the clipboard's text as it stands",
     [](Command& command, TextView) -> Text {
       command.from_clipboard = true;
       command.request.literal = true;
       return {};
     }},
    {"saved", "[NAME]",
     "types the saved text NAME (any case) as /type types its TEXT; without NAME, lists the "
     "saved texts' names, one a line",
     [](Command& command, TextView value) -> Text {
       if (saved_texts::trimmed_name(value).empty()) {
         return u"/saved takes the name of a saved text, as in /saved Greeting; /saved alone "
                u"lists the names.";
       }
       command.saved_name = Text(value);
       return {};
     },
     [](Command& command, TextView) -> Text {
       command.action = Command::Action::ListSaved;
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
       using Fault = delivery::HandleReading::Fault;
       const delivery::HandleReading reading = delivery::read_handle(value);
       // Read as the handle box is read, said in the command line's words: there is no list
       // to pick from here.
       if (reading.fault == Fault::OutOfRange) {
         return Message() << "/handle takes a window handle from -2147483648 to 2147483647, not \""
                          << window_access::escaped(value, kQuotedValueLength) << "\".";
       }
       if (!reading.handle || value.find_first_not_of(u" \t\r\n") == TextView::npos) {
         return Message() << "/handle takes a window handle, a number such as 132456 or &H20538, "
                             "not \""
                          << window_access::escaped(value, kQuotedValueLength)
                          << "\". keyrelay /list shows the windows' handles.";
       }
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
    {"list", "",
     "lists the windows to type into, one a line: handle, title and program, parted by tabs "
     "(a tab, line break or other control character in a title or program shows as \\t, \\n, "
     "\\r or <U+XXXX>)",
     [](Command& command, TextView) -> Text {
       command.action = Command::Action::List;
       return {};
     }},
    {"all", "", "with /list: every titled window, also hidden ones, keyrelay's own and the input method's",
     [](Command& command, TextView) -> Text {
       command.list_all = true;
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

// The usage fits a console of 80 columns: no line is longer than this.
constexpr std::size_t kHelpWidth = 79;
// Where the switches' descriptions start.
constexpr std::size_t kHelpColumn = 20;

// `lead`, then `words` broken into lines of at most kHelpWidth characters, the lines after the
// first (and the first too, after a lead that ends in a line break) starting at `column`.
Text wrapped(Text lead, TextView words, std::size_t column = kHelpColumn) {
  Text out = std::move(lead);
  std::size_t line_start = out.rfind(u'\n');
  line_start = line_start == Text::npos ? 0 : line_start + 1;
  const auto pad = [&] {
    while (out.size() - line_start < column) out += u' ';
  };
  pad();
  bool line_empty = true;
  while (!words.empty()) {
    const std::size_t end = words.find(u' ');
    const TextView word = words.substr(0, end);
    words = end == TextView::npos ? TextView() : words.substr(end + 1);
    if (!line_empty && out.size() - line_start + 1 + word.size() > kHelpWidth) {
      out += u"\r\n";
      line_start = out.size();
      pad();
      line_empty = true;
    }
    if (!line_empty) out += u' ';
    out += word;
    line_empty = false;
  }
  return out + u"\r\n";
}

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
    if (seen[index]) return bad(Message() << "/" << entry->name << " is given twice.");
    seen[index] = true;
    TextView value;
    if (entry->alone != nullptr &&
        (i + 1 >= arguments.size() || find_switch(arguments[i + 1]) != nullptr)) {
      if (Text problem = entry->alone(command, value); !problem.empty()) return bad(problem);
      continue;
    }
    if (!entry->value.empty()) {
      if (i + 1 >= arguments.size()) {
        return bad(Message() << "/" << entry->name << " needs a value: /" << entry->name << " "
                             << entry->value << ".");
      }
      value = arguments[++i];
    }
    if (Text problem = entry->apply(command, value); !problem.empty()) return bad(problem);
    if (entry->name == "type") has_text = true;
  }
  if (command.action == Command::Action::Help) return {command, {}};

  const auto given = [&](std::string_view name) {
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      if (kSwitches[i].name == name) return seen[i];
    }
    return false;
  };
  if (command.action == Command::Action::List) {
    if (arguments.size() > (command.list_all ? 2u : 1u)) {
      return bad(u"/list takes no other switch but /all.");
    }
    return {command, {}};
  }
  if (command.action == Command::Action::ListSaved) {
    if (arguments.size() > 1) {
      return bad(u"/saved without a name lists the saved texts and takes no other switch; to "
                 u"type one, name it: /saved NAME.");
    }
    return {command, {}};
  }
  if (command.list_all) return bad(u"/all goes with /list.");
  const bool saved = command.saved_name.has_value();
  if (has_text && command.from_clipboard) {
    return bad(u"/type and /clipboard cannot both be given: there is one text to type.");
  }
  if (saved && (has_text || command.from_clipboard)) {
    return bad(Message() << "/saved and " << (has_text ? "/type" : "/clipboard")
                         << " cannot both be given: there is one text to type.");
  }
  if (!has_text && !command.from_clipboard && !saved) {
    return bad(u"Nothing to type: give /type TEXT, /saved NAME or /clipboard.");
  }
  if (given("literal") && command.from_clipboard) {
    return bad(u"/literal goes with /type or /saved; the clipboard's text is always typed as "
               u"it stands.");
  }
  if (command.window_pattern && command.request.handle_text) {
    return bad(u"/window and /handle cannot both be given: there is one window to type into.");
  }
  return {command, {}};
}

Text usage() {
  Message text;
  text << "keyrelay types a text into a window as keystrokes.\r\n\r\n"
          "Usage: keyrelay (/type TEXT [/literal] | /saved NAME [/literal] | /clipboard)\r\n"
          "                [/window PATTERN | /handle N] [/wait MS] [/delay MS]\r\n"
          "                [/mode automatic|characters|keys]\r\n"
          "       keyrelay /list [/all]\r\n"
          "       keyrelay /saved\r\n"
          "       keyrelay /help\r\n\r\n";
  for (const Switch& entry : kSwitches) {
    Text left = Message() << "  /" << entry.name;
    if (!entry.value.empty()) left = Message() << left << " " << entry.value;
    // A switch whose value is too long for the column has its description on the lines below.
    if (left.size() >= kHelpColumn) left = Message() << left << "\r\n";
    text << wrapped(left, to_text(entry.help));
  }
  text << "\r\n"
       << wrapped({}, u"Without /window or /handle the text goes to the window in front when "
                      u"typing starts. A value with spaces goes in double quotes. Switches may "
                      u"come in any order.", 0)
       << "\r\n"
       << wrapped({}, u"Exit code: 0 when everything was typed (or listed), 1 when the send was "
                      u"refused or cut short, no saved text has the name or the saved texts "
                      u"cannot be read (the message says why, on one line), 2 when the command line is wrong. Messages go "
                      u"to standard error, the lists and this text to standard output.", 0);
  return text;
}

}  // namespace keyrelay::command_line
