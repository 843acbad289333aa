// The command line read into a send request: every switch, every mistake, order and quoting.

#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace keyrelay::command_line {
namespace {

using delivery::TypingMode;

// Feeds a raw line through the splitter and then the parser, so a table row is written the way a
// user types it and tests quoting and switches together. The first word is the program, "k" in
// most rows, and leaves no trace in the result.
Parsed parse_line(TextView line) {
  const std::vector<Text> arguments = split_arguments(line);
  return parse(arguments);
}

// Expected result for a line that gives only text. The other fields keep the defaults of Command,
// so a row built on this also checks that switches not on the line leave their fields alone.
Command typing(Text text) {
  Command command;
  command.request.text = std::move(text);
  return command;
}

// One line that must parse. `name` becomes the end of the test's name, so gtest needs it unique in
// the table and made of letters, digits or underscores.
struct Good {
  const char* name;
  Text line;
  Command expected;
};

// Changes its own copy and returns it, which lets a row state its expected Command inside the
// table. The plain function pointer accepts a lambda only if it captures nothing.
Command with(Command command, void (*change)(Command&)) {
  change(command);
  return command;
}

class ReadsTheCommand : public ::testing::TestWithParam<Good> {};

TEST_P(ReadsTheCommand, IntoTheSendRequest) {
  const Parsed parsed = parse_line(GetParam().line);
  ASSERT_TRUE(parsed.command) << to_utf8(parsed.problem);
  const Command& got = *parsed.command;
  const Command& want = GetParam().expected;
  EXPECT_EQ(got.action, want.action);
  EXPECT_EQ(got.request.text, want.request.text);
  EXPECT_EQ(got.request.literal, want.request.literal);
  EXPECT_EQ(got.request.handle_text, want.request.handle_text);
  EXPECT_EQ(got.request.options, want.request.options);
  EXPECT_EQ(got.from_clipboard, want.from_clipboard);
  EXPECT_EQ(got.window_pattern, want.window_pattern);
  EXPECT_EQ(got.wait_ms, want.wait_ms);
  EXPECT_EQ(got.saved_name, want.saved_name);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadsTheCommand,
    ::testing::Values(
        Good{"TypeWithNotation", u"keyrelay.exe /type +hi~", typing(u"+hi~")},
        Good{"QuotedValueWithSpaces", u"keyrelay /type \"Hello, world\"", typing(u"Hello, world")},
        Good{"QuotedProgramPathWithSpaces",
             u"\"C:\\Program Files\\keyrelay\\keyrelay.exe\" /type x", typing(u"x")},
        Good{"QuotesInsideAValue", u"k /type \"say \"\"hi\"\" \\\"now\\\"\"",
             typing(u"say \"hi\" \"now\"")},
        Good{"BackslashesStayBeforeOtherCharacters", u"k /type C:\\dir\\\\file",
             typing(u"C:\\dir\\\\file")},
        Good{"EmptyQuotedText", u"k /type \"\"", typing(u"")},
        Good{"ValueThatLooksLikeASwitch", u"k /type /list", typing(u"/list")},
        Good{"Literal", u"k /literal /type 1+1",
             with(typing(u"1+1"), [](Command& c) { c.request.literal = true; })},
        Good{"Clipboard", u"k /clipboard", with(Command{}, [](Command& c) {
               c.from_clipboard = true;
               c.request.literal = true;
             })},
        Good{"WindowPattern", u"k /type a /window \"*Notepad\"",
             with(typing(u"a"), [](Command& c) { c.window_pattern = u"*Notepad"; })},
        Good{"HandleDecimal", u"k /handle 132 /type a",
             with(typing(u"a"), [](Command& c) { c.request.handle_text = u"132"; })},
        Good{"HandleHexadecimal", u"k /handle &H84 /type a",
             with(typing(u"a"), [](Command& c) { c.request.handle_text = u"&H84"; })},
        Good{"EverySwitchInAnotherOrder",
             u"k -MODE keys /Delay 30 /wait 60000 /handle -5 /Type x",
             with(typing(u"x"),
                  [](Command& c) {
                    c.request.options = {TypingMode::KeysOnly, 30};
                    c.wait_ms = 60000;
                    c.request.handle_text = u"-5";
                  })},
        Good{"ModeCharacters", u"k /type x /mode Characters",
             with(typing(u"x"),
                  [](Command& c) { c.request.options.mode = TypingMode::CharactersOnly; })},
        Good{"ModeAutomatic", u"k /mode automatic /type x", typing(u"x")},
        Good{"WaitZero", u"k /wait 0 /clipboard", with(Command{}, [](Command& c) {
               c.from_clipboard = true;
               c.request.literal = true;
             })},
        Good{"List", u"k /list", with(Command{}, [](Command& c) { c.action = Command::Action::List; })},
        Good{"ListAll", u"k /all /list", with(Command{}, [](Command& c) {
               c.action = Command::Action::List;
               c.list_all = true;
             })},
        Good{"HandleZeroIsForTheSendToRefuse", u"k /handle 0 /type a",
             with(typing(u"a"), [](Command& c) { c.request.handle_text = u"0"; })},
        Good{"Saved", u"k /saved \"My greeting\"",
             with(Command{}, [](Command& c) { c.saved_name = u"My greeting"; })},
        // A name that only looks like a switch is a name; one that is a switch is not.
        Good{"SavedNameWithADash", u"k /saved -- /window *pad",
             with(Command{}, [](Command& c) {
               c.saved_name = u"--";
               c.window_pattern = u"*pad";
             })},
        Good{"SavedWithEveryOptionOfType",
             u"k /literal /mode keys /SAVED pin /delay 5 /wait 10 /handle &H84",
             with(Command{},
                  [](Command& c) {
                    c.saved_name = u"pin";
                    c.request.literal = true;
                    c.request.options = {TypingMode::KeysOnly, 5};
                    c.wait_ms = 10;
                    c.request.handle_text = u"&H84";
                  })},
        Good{"SavedAlone", u"k /saved",
             with(Command{}, [](Command& c) { c.action = Command::Action::ListSaved; })},
        Good{"Help", u"k /help", with(Command{}, [](Command& c) { c.action = Command::Action::Help; })},
        Good{"QuestionMark", u"k /?", with(Command{}, [](Command& c) { c.action = Command::Action::Help; })},
        // Asked for help, the rest of the line need not be complete.
        Good{"HelpWithMore", u"k /type /help /help",
             with(typing(u"/help"), [](Command& c) { c.action = Command::Action::Help; })}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// One line that must be refused. Rows quote just the telling part of the message, so the words
// around it can change without breaking the table.
struct Bad {
  const char* name;
  Text line;
  std::string says;  // a part of the problem
};

class RefusesTheCommand : public ::testing::TestWithParam<Bad> {};

TEST_P(RefusesTheCommand, WithItsReason) {
  const Parsed parsed = parse_line(GetParam().line);
  // A refusal leaves the command empty and puts the reason in `problem`. Both halves are checked,
  // so a line cannot be half accepted with a complaint beside it.
  EXPECT_FALSE(parsed.command);
  EXPECT_NE(to_utf8(parsed.problem).find(GetParam().says), std::string::npos)
      << to_utf8(parsed.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesTheCommand,
    ::testing::Values(
        Bad{"UnknownSwitch", u"k /type a /fast", "There is no switch \"/fast\""},
        Bad{"NotASwitch", u"k hello", "Not a switch: \"hello\""},
        Bad{"MissingText", u"k /type", "/type needs a value"},
        Bad{"MissingPattern", u"k /type a /window", "/window needs a value"},
        Bad{"NothingToType", u"k /wait 100", "Nothing to type: give /type TEXT, /saved NAME or /clipboard."},
        Bad{"TwoTexts", u"k /type a /clipboard", "cannot both be given"},
        Bad{"TwoTargets", u"k /type a /window x /handle 5", "cannot both be given"},
        Bad{"GivenTwice", u"k /type a /type b", "/type is given twice"},
        Bad{"GivenTwiceInOtherCase", u"k /delay 1 /type a /DELAY 2", "/delay is given twice"},
        Bad{"LiteralWithoutType", u"k /literal", "Nothing to type"},
        // In the command line's words: there is no handle box nor list here.
        Bad{"HandleNotANumber", u"k /type a /handle abc",
            "/handle takes a window handle, a number such as 132456 or &H20538, not \"abc\". "
            "keyrelay /list shows the windows' handles."},
        Bad{"HandleBlank", u"k /type a /handle \" \"", "/handle takes a window handle"},
        Bad{"HandleOutOfRange", u"k /type a /handle 4294967296",
            "/handle takes a window handle from -2147483648 to 2147483647, not \"4294967296\"."},
        Bad{"HandleWithALineBreak", u"k /type a /handle \"x\ny\"", "not \"x\\ny\""},
        Bad{"WaitTooLong", u"k /type a /wait 60001", "0 to 60000, not \"60001\""},
        Bad{"WaitNegative", u"k /type a /wait -1", "not \"-1\""},
        Bad{"WaitNotANumber", u"k /type a /wait soon", "not \"soon\""},
        Bad{"WaitEmpty", u"k /type a /wait \"\"", "not \"\""},
        Bad{"DelayWithUnit", u"k /type a /delay 10ms", "/delay takes"},
        Bad{"DelayHuge", u"k /type a /delay 99999999999", "/delay takes"},
        Bad{"UnknownMode", u"k /type a /mode fast", "/mode is automatic, characters or keys"},
        Bad{"ListWithMore", u"k /list /type a", "/list takes no other switch but /all"},
        Bad{"ListAllWithMore", u"k /list /all /wait 5", "/list takes no other switch but /all"},
        Bad{"AllWithoutList", u"k /all /type a", "/all goes with /list"},
        Bad{"SavedAndType", u"k /saved a /type b",
            "/saved and /type cannot both be given: there is one text to type."},
        Bad{"TypeAndSaved", u"k /type b /saved a", "/saved and /type cannot both be given"},
        Bad{"SavedAndClipboard", u"k /clipboard /saved a",
            "/saved and /clipboard cannot both be given"},
        Bad{"SavedEmptyName", u"k /saved \" \" /window x",
            "/saved takes the name of a saved text, as in /saved Greeting"},
        Bad{"SavedGivenTwice", u"k /saved a /saved b", "/saved is given twice"},
        Bad{"SavedListWithMore", u"k /saved /window x",
            "/saved without a name lists the saved texts and takes no other switch"},
        Bad{"SavedListThenList", u"k /saved /list", "/list takes no other switch but /all"},
        Bad{"SavedAllWithoutList", u"k /saved a /all", "/all goes with /list"},
        Bad{"LiteralWithClipboard", u"k /clipboard /literal", "/literal goes with /type or /saved"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Usage, NamesEverySwitchAndTheExitCodes) {
  const std::string text = to_utf8(usage());
  for (const char* name : {"/type TEXT", "/literal", "/clipboard", "/window PATTERN", "/handle N",
                           "/wait MS", "/delay MS", "/mode automatic|characters|keys", "/list",
                           "/saved [NAME]", "keyrelay /saved\r\n",
                           "/all", "/help", "/?", "\\t, \\n"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
  EXPECT_NE(text.find("Exit code: 0"), std::string::npos);
}

TEST(Usage, FitsAConsoleOfEightyColumns) {
  const Text text = usage();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u"\r\n", start)) != Text::npos; start = end + 2) {
    EXPECT_LE(end - start, 79u) << to_utf8(text.substr(start, end - start));
    EXPECT_EQ(text.substr(start, end - start).find(u'\n'), Text::npos);
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
}

}  // namespace
}  // namespace keyrelay::command_line
