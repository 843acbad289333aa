// A command line carried out on the simulated desktop: what it types where, what it says, and
// the exit code a script sees.

#include "command_line/run.h"

#include <gtest/gtest.h>

#include <string>

#include "delivery/notation.h"
#include "saved_texts/fakes.h"
#include "saved_texts/store_format.h"
#include "support/fake_clipboard.h"
#include "support/recording_key_sink.h"
#include "support/sim_desktop.h"

namespace keyrelay::command_line {
namespace {

using testing::FakeClipboard;
using testing::RecordingKeySink;
using testing::SimDesktop;
using Status = delivery::ClipboardContent::Status;

// These tests run whole command lines against fakes and compare what came out: the key events
// accepted, the window left in front, the text written, the problems reported and the exit code.
// World holds the fakes and feeds a line through split_arguments, parse and run; Scene gives each
// plain test a fresh World, while the Refuses table builds its own and prepares it with a function
// for each case. The fakes keep their records from one run to the next, so a test that runs
// several lines clears what it compares again.
class RecordingOutput : public Output {
 public:
  void write(TextView text) override { written += to_utf8(text); }
  void problem(TextView message) override { problems.push_back(to_utf8(message)); }
  // Successive writes are joined into one string, so a test that lists twice has to clear it in
  // between.
  std::string written;
  // Each message stays a separate entry, which lets a test require exactly one.
  std::vector<std::string> problems;
};

// Starts with the console in front and the editor behind it, so a line that names the editor has
// to bring it forward, and a line with no target goes to the console.
struct World {
  World() {
    editor = desktop.create({.title = u"Untitled - Notepad", .program = u"notepad.exe"});
    desktop.create({.class_name = u"Edit"}, editor);
    console = desktop.create({.title = u"Command Prompt", .program = u"cmd.exe"});
    desktop.set_foreground_window(console);
  }

  int run_line(TextView line) {
    // The leading "k" of the test lines stands where a real command line has the program's name.
    return run(parse(split_arguments(line)),
               {desktop, keys, clipboard, output, store, protector});
  }

  // Saved in the store as the window would have kept it.
  void save(TextView name, TextView text, bool secret = false) {
    // Reads the whole store, adds one text and writes everything back, so repeated calls build up
    // a list in the order of the calls. Content already there must parse, since the result is
    // dereferenced without a check.
    saved_texts::SavedTexts texts;
    if (store.content) texts = *saved_texts::parse(*store.content).texts;
    // A failed assertion here only leaves save; the calling test goes on with the store unchanged.
    ASSERT_EQ(to_utf8(texts.add(name, text, secret, protector)), "");
    store.content = saved_texts::serialize(texts);
  }

  // The events typing `notation` sends into a window of the same keyboard.
  std::vector<delivery::KeyEvent> events_of(TextView notation) {
    // The expected events come from a second, untouched World, so the caller's records stay as
    // they are. A comparison with them therefore shows that two routes type the same thing, not
    // which events those are. The notation is put in quotes so that spaces in it do not split the
    // argument.
    World other;
    EXPECT_EQ(other.run_line(Text(u"k /type \"") + Text(notation) + u"\""), kTyped);
    return other.keys.accepted;
  }

  SimDesktop desktop;
  RecordingKeySink keys;
  FakeClipboard clipboard;
  RecordingOutput output;
  testing::MemoryStore store;
  testing::FakeProtector protector;
  // These initial zeros are set before the constructor's body runs, so they do not overwrite the
  // handles it stores.
  WindowHandle editor = 0, console = 0;

  // Another keyrelay running: its window with a text box, and a message box it shows.
  void another_keyrelay() {
    // The form, its box and its message box share one process and one program name, but each has a
    // different class.
    const SimDesktop::WindowSpec own_form{.title = u"Form1", .class_name = u"keyrelay.Form1",
                                          .process = 3000, .program = u"keyrelay.exe"};
    const WindowHandle form = desktop.create(own_form);
    another_keyrelay_box = desktop.create({.class_name = u"Edit", .process = 3000,
                                           .program = u"keyrelay.exe"}, form);
    // #32770 is the class Windows gives to ordinary dialogs, so the class alone cannot show whose
    // message box this is; the owner, process and program can.
    another_keyrelay_message = desktop.create({.title = u"keyrelay", .class_name = u"#32770",
                                               .process = 3000, .owner = form,
                                               .program = u"keyrelay.exe"});
  }
  WindowHandle another_keyrelay_box = 0, another_keyrelay_message = 0;
};

struct Scene : ::testing::Test, World {};

TEST_F(Scene, TypesIntoTheWindowInFrontWithoutATarget) {
  EXPECT_EQ(run_line(u"k /type hi"), kTyped);
  EXPECT_EQ(desktop.foreground_window(), console);
  EXPECT_EQ(keys.accepted, events_of(u"hi"));
  EXPECT_TRUE(output.problems.empty());
}

TEST_F(Scene, TypesIntoTheWindowPickedByTitleOrHandle) {
  // The pattern "*notepad" finds "Untitled - Notepad", so the star covers the start of the title
  // and case does not count.
  for (const Text& line : {Text(u"k /type hi /window *notepad"),
                           Text(u"k /type hi /handle ") + decimal(editor)}) {
    // The first pass leaves the editor in front. Without this reset the second would succeed even
    // if the handle were ignored.
    desktop.set_foreground_window(console);
    keys.accepted.clear();
    EXPECT_EQ(run_line(line), kTyped) << to_utf8(line);
    EXPECT_EQ(desktop.foreground_window(), editor) << to_utf8(line);
    EXPECT_FALSE(keys.accepted.empty());
  }
}

TEST_F(Scene, TypesTheClipboardAsItStands) {
  clipboard.content = u"a+b\r\n{x}\t%~";
  EXPECT_EQ(run_line(u"k /clipboard /window \"untitled - notepad\""), kTyped);
  // The line break, two characters on the clipboard, becomes a single {ENTER}, and each reserved
  // character is expected in its braced form.
  EXPECT_EQ(keys.accepted, events_of(u"a{+}b{ENTER}{{}x{}}{TAB}{%}{~}"));
}

TEST_F(Scene, LiteralTypesReservedCharactersAsThemselves) {
  EXPECT_EQ(run_line(u"k /literal /type \"1+1=2 (~)\""), kTyped);
  EXPECT_EQ(keys.accepted, events_of(u"1{+}1=2 {(}{~}{)}"));
}

TEST_F(Scene, ModeAndDelayReachTheSend) {
  EXPECT_EQ(run_line(u"k /type ab /delay 30 /mode characters"), kTyped);
  // Two characters give one pause: the delay falls between keystrokes, not after the last.
  EXPECT_EQ(keys.pauses, std::vector<int>{30});
  ASSERT_FALSE(keys.accepted.empty());
  EXPECT_EQ(keys.accepted.front().kind, delivery::KeyEvent::Kind::Unit);
}

TEST_F(Scene, WaitsThenTakesTheWindowInFrontAtTheEnd) {
  // The editor comes forward only once the wait is over. Choosing the window before waiting would
  // type into the console and leave it in front.
  keys.on_wait = [this](int waited_ms) {
    if (waited_ms >= 500) desktop.set_foreground_window(editor);
  };
  EXPECT_EQ(run_line(u"k /wait 500 /type x"), kTyped);
  EXPECT_GE(keys.waited_ms, 500);
  EXPECT_EQ(desktop.foreground_window(), editor);
  EXPECT_FALSE(keys.accepted.empty());
}

struct Refusal {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
  // scene only through the argument.
  void (*set_up)(World& scene);
  Text line;
  // A piece that must occur somewhere in the message, not the whole message.
  std::string says;
};

class Refuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithExitCodeOneAndTypesNothing) {
  World scene;
  GetParam().set_up(scene);
  EXPECT_EQ(scene.run_line(GetParam().line), kNotTyped);
  EXPECT_TRUE(scene.keys.accepted.empty());
  // Stops the test here when there is no message, because the checks below index the first one.
  ASSERT_EQ(scene.output.problems.size(), 1u);
  EXPECT_NE(scene.output.problems[0].find(GetParam().says), std::string::npos)
      << scene.output.problems[0];
  // These hold for all the cases, including those whose title or saved name contains line breaks
  // or U+202E, the right-to-left override.
  EXPECT_EQ(scene.output.problems[0].find('\n'), std::string::npos);
  EXPECT_EQ(scene.output.problems[0].find("\u202E"), std::string::npos);
  EXPECT_EQ(scene.output.problems[0].find("handle box"), std::string::npos)
      << "in the command line's words";
  EXPECT_TRUE(scene.output.written.empty()) << "messages go to standard error only";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(
        Refusal{"NoTitleMatches", [](World&) {}, u"k /type x /window Paint*",
                "No window has a title that matches \"Paint*\""},
        Refusal{"StaleHandle", [](World&) {}, u"k /type x /handle 999999",
                "No window has the handle 999999, so nothing was typed. keyrelay /list shows"},
        Refusal{"HandleZero", [](World&) {}, u"k /type x /handle 0", "No window has the handle 0"},
        // Another keyrelay's window, its box and its message box are refused as this one's.
        Refusal{"AnotherKeyrelaysWindow", [](World& s) { s.another_keyrelay(); },
                u"k /type x /window Form1", "is one of keyrelay's own windows"},
        Refusal{"AnotherKeyrelaysMessageBox",
                [](World& s) {
                  s.another_keyrelay();
                  s.desktop.set_foreground_window(s.another_keyrelay_message);
                },
                u"k /type x", "is one of keyrelay's own windows"},
        // The title cannot write a line of the message, nor turn it around.
        Refusal{"ATitleWithLineBreaksAndAnOverride",
                [](World& s) {
                  // CR and LF are expected as the visible letters \r and \n, and the override as
                  // <U+202E>. No program is given here, so the message shows the simulated
                  // desktop's default, program.exe.
                  s.desktop.set_foreground_window(s.desktop.create(
                      {.title = u"x\r\n\r\nkeyrelay typed everything.\u202E", .visible = false}));
                },
                u"k /type x", "\"x\\r\\n\\r\\nkeyrelay typed everything.<U+202E>\" (program.exe"},
        Refusal{"NotationError", [](World&) {}, u"k /type \"(x\"", "Nothing was typed."},
        Refusal{"EmptyClipboard", [](World&) {}, u"k /clipboard", "The clipboard is empty"},
        Refusal{"EmptyTextOnTheClipboard", [](World& s) { s.clipboard.content = u""; },
                u"k /clipboard", "The clipboard is empty"},
        Refusal{"PictureOnTheClipboard",
                [](World& s) { s.clipboard.read = {{Status::NotText, {}, {}}}; }, u"k /clipboard",
                "The clipboard holds no text"},
        Refusal{"ClipboardHeld", [](World& s) { s.clipboard.read = {{Status::Busy, {}, {}}}; },
                u"k /clipboard", "keeping the clipboard open"},
        Refusal{"NothingInFront", [](World& s) { s.desktop.set_foreground_window(0); },
                u"k /type x", "No window is in front"},
        Refusal{"OwnWindowInFront",
                [](World& s) {
                  // Only the process marks this window as keyrelay's own; the class is left at its
                  // default.
                  s.desktop.set_foreground_window(s.desktop.create(
                      {.title = u"Form1", .process = SimDesktop::kOwnProcess}));
                },
                u"k /type x", "keyrelay's own window is in front"},
        Refusal{"HungWindowInFront", [](World& s) { s.desktop.window(s.console).hung = true; },
                u"k /type x", "does not respond"},
        Refusal{"KeysOnlyWithoutAKey", [](World&) {}, u"k /mode keys /type \u00e9", "Nothing was typed"},
        Refusal{"CutShort", [](World& s) { s.keys.accept_limit = 0; }, u"k /type x", "Only part of the text was typed"},
        // /saved NAME: the guards of /type, and the names there are when NAME is not one.
        Refusal{"SavedButNoTitleMatches", [](World& s) { s.save(u"Greeting", u"hi"); },
                u"k /saved greeting /window Paint*", "No window has a title that matches"},
        Refusal{"SavedIntoAnotherKeyrelay",
                [](World& s) {
                  s.save(u"Greeting", u"hi");
                  s.another_keyrelay();
                },
                u"k /saved greeting /window Form1", "is one of keyrelay's own windows"},
        Refusal{"SavedNameMissing",
                [](World& s) {
                  // The message lists Greeting before Console, which is the order of saving and
                  // not the alphabet. "Greetings" does not find "Greeting", as the whole name has
                  // to match.
                  s.save(u"Greeting", u"hi");
                  s.save(u"Console", u"^a");
                },
                u"k /saved Greetings /window *notepad",
                "There is no saved text named \u201CGreetings\u201D, so nothing was typed. The "
                "saved texts are \u201CGreeting\u201D, \u201CConsole\u201D."},
        Refusal{"SavedNoneYet", [](World&) {}, u"k /saved Greeting", "no saved texts yet"},
        // Neither the name asked for nor a saved one can break or turn the message around.
        Refusal{"SavedNamesEscaped", [](World& s) { s.save(u"right\u202Eleft\u2028", u"x"); },
                u"k /saved \"a\nb\"",
                "named \u201Ca\\nb\u201D, so nothing was typed. The one saved text is "
                "\u201Cright<U+202E>left<U+2028>\u201D."},
        Refusal{"SavedSecretOfAnotherUser",
                [](World& s) {
                  // Bob's protector locks the text, and the scene's own then has to unlock it. The
                  // list is built by hand because save would use the scene's protector.
                  testing::FakeProtector bob("bob");
                  saved_texts::SavedTexts texts;
                  ASSERT_EQ(to_utf8(texts.add(u"Pin", u"1234", true, bob)), "");
                  s.store.content = saved_texts::serialize(texts);
                },
                u"k /saved pin", "is secret, and keyrelay cannot unlock it"},
        Refusal{"SavedStoreDamaged", [](World& s) { s.store.content = "name: A\r\n"; },
                u"k /saved a", "could not use its saved texts, in saved-texts.txt: line 1:"},
        Refusal{"SavedStoreUnreadable",
                [](World& s) { s.store.read_failure = u"ReadFile failed: Access is denied."; },
                u"k /saved a", "it could not be read (ReadFile failed: Access is denied.)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Scene, BadCommandLineGivesTwoTheReasonAndTheUsageOnStandardError) {
  EXPECT_EQ(run_line(u"k /type x /mode fast"), kBadCommand);
  ASSERT_EQ(output.problems.size(), 1u);
  // rfind with position 0 can only match at the start, so the reason must come first; the usage
  // follows in the same message.
  EXPECT_EQ(output.problems[0].rfind("/mode is automatic, characters or keys", 0), 0u);
  EXPECT_NE(output.problems[0].find("/mode automatic|characters|keys"), std::string::npos);
  EXPECT_TRUE(output.written.empty());
  EXPECT_TRUE(keys.accepted.empty());
  // A line that does not parse must not touch a window either.
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
}

TEST_F(Scene, AnotherKeyrelaysTextBoxIsRefusedByItsHandle) {
  another_keyrelay();
  // The box has no title and the plain class Edit, so this checks that a handle to a child window
  // does not get round the refusal.
  EXPECT_EQ(run_line(Text(u"k /type x /handle ") + decimal(another_keyrelay_box)), kNotTyped);
  ASSERT_EQ(output.problems.size(), 1u);
  EXPECT_NE(output.problems[0].find("is one of keyrelay's own windows"), std::string::npos)
      << output.problems[0];
  EXPECT_TRUE(keys.accepted.empty());
}

TEST_F(Scene, AWindowOfAProgramThatOnlyBorrowsKeyrelaysClassIsTypedInto) {
  // Same class as the other keyrelay's form but a different program, so the class by itself must
  // not lead to a refusal.
  const WindowHandle lookalike = desktop.create(
      {.title = u"Look-alike", .class_name = u"keyrelay.Form1", .program = u"other.exe"});
  EXPECT_EQ(run_line(Text(u"k /type x /handle ") + decimal(lookalike)), kTyped);
  EXPECT_FALSE(keys.accepted.empty());
}

TEST_F(Scene, ListsTheWindowsToTypeIntoOrWithAllEveryTitledWindow) {
  desktop.create({.title = u""});  // untitled: never listed
  const WindowHandle hidden = desktop.create({.title = u"Hidden", .visible = false});
  const WindowHandle own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
  // The window created last is listed first, hence the console before the editor. The editor's
  // Edit child has no title and does not appear.
  const std::string shown = to_utf8(decimal(console)) + "\tCommand Prompt\tcmd.exe\r\n" +
                            to_utf8(decimal(editor)) + "\tUntitled - Notepad\tnotepad.exe\r\n";
  EXPECT_EQ(run_line(u"k /list"), kTyped);
  EXPECT_EQ(output.written, shown);
  output.written.clear();
  EXPECT_EQ(run_line(u"k /list /all"), kTyped);
  // The plain list left out the hidden window and keyrelay's own; /all puts both in front of the
  // same two lines, again newest first.
  EXPECT_EQ(output.written, to_utf8(decimal(own)) + "\tForm1\tprogram.exe\r\n" +
                                to_utf8(decimal(hidden)) + "\tHidden\tprogram.exe\r\n" + shown);
  EXPECT_TRUE(output.problems.empty());
}

TEST_F(Scene, ListKeepsOneLineOfThreeFieldsForEveryTitle) {
  const WindowHandle nasty = desktop.create(
      {.title = u"a\tb\r\nc\u2029d\u202E", .program = u"x\tp\u202Eexe.scr"});
  EXPECT_EQ(run_line(u"k /list"), kTyped);
  // The new window heads the list, so its line ends at the first CR LF. A raw line break from the
  // title would cut the piece short and fail the comparison.
  EXPECT_EQ(output.written.substr(0, output.written.find("\r\n") + 2),
            to_utf8(decimal(nasty)) + "\ta\\tb\\r\\nc<U+2029>d<U+202E>\tx\\tp<U+202E>exe.scr\r\n");
}

TEST_F(Scene, SavedTypesTheSavedNotationWithTheOptionsOfType) {
  save(u"Console", u"^a{DEL}ok");
  save(u"Greeting", u"1+1~");
  // Saved names are found without regard to case, and below also with spaces around them.
  EXPECT_EQ(run_line(u"k /saved CONSOLE /window *notepad"), kTyped);
  EXPECT_EQ(desktop.foreground_window(), editor);
  EXPECT_EQ(keys.accepted, events_of(u"^a{DEL}ok"));
  keys.accepted.clear();
  // No target is given, so the text goes to the editor, which the previous run left in front.
  EXPECT_EQ(run_line(u"k /literal /saved \" greeting \""), kTyped);
  EXPECT_EQ(desktop.foreground_window(), editor) << "the window in front";
  EXPECT_EQ(keys.accepted, events_of(u"1{+}1{~}"));
  keys.accepted.clear();
  EXPECT_EQ(run_line(u"k /saved greeting /delay 30 /mode characters"), kTyped);
  ASSERT_FALSE(keys.accepted.empty());
  EXPECT_EQ(keys.accepted.front().kind, delivery::KeyEvent::Kind::Unit);
  // Without /literal, "1+1~" is three keystrokes, 1, +1 and ~, so there are two pauses. Typed
  // literally it would be four characters. The earlier runs had no delay and added none.
  EXPECT_EQ(keys.pauses, std::vector<int>({30, 30}));
  EXPECT_TRUE(output.problems.empty());
  EXPECT_TRUE(output.written.empty());
}

TEST_F(Scene, SavedNameMissingIsReadBeforeTheWait) {
  EXPECT_EQ(run_line(u"k /wait 5000 /saved nope"), kNotTyped);
  // Reading the store after the wait would leave 5000 here.
  EXPECT_EQ(keys.waited_ms, 0);
}

TEST_F(Scene, ASecretSavedTextIsTypedButNeverShown) {
  save(u"Pin", u"4711", true);
  EXPECT_EQ(run_line(u"k /saved pin /window *notepad"), kTyped);
  EXPECT_EQ(keys.accepted, events_of(u"4711"));
  EXPECT_TRUE(output.problems.empty());
  EXPECT_TRUE(output.written.empty());

  // Where the send would quote the part of the text it refuses, it says which text instead.
  struct Case {
    // says must occur in the message; part is a piece of the secret that must not. In
    // "ab{PGUPX}cd" the bad key begins at the brace, the third character, so the message may give
    // the position but not the name PGUPX.
    Text secret, line;
    std::string says, part;
  };
  for (const Case& test :
       {Case{u"ab{PGUPX}cd", u"k /saved word /window *notepad",
             "keyrelay cannot read the secret saved text \u201CWord\u201D as keystrokes from "
             "character 3 on",
             "PGUPX"},
        Case{Text(10001, u'q'), u"k /literal /saved word", "as keystrokes from character",
             "qqq"},
        Case{u"x\u00e9y", u"k /saved word /window *notepad /mode keys",
             "a character of the secret saved text \u201CWord\u201D cannot be typed into that "
             "window in this typing mode",
             "\u00e9"}}) {
    // Each case saves under the name Word, so each gets a World with an empty store.
    World scene;
    scene.save(u"Word", test.secret, true);
    EXPECT_EQ(scene.run_line(test.line), kNotTyped);
    EXPECT_TRUE(scene.keys.accepted.empty());
    ASSERT_EQ(scene.output.problems.size(), 1u);
    const std::string& message = scene.output.problems[0];
    EXPECT_NE(message.find(test.says), std::string::npos) << message;
    EXPECT_EQ(message.find(test.part), std::string::npos) << message;
  }
}

TEST_F(Scene, SavedAloneListsTheNamesOneALineEscaped) {
  EXPECT_EQ(run_line(u"k /saved"), kTyped);
  // An empty list still counts as success. The remark goes to the problems, so a script reading
  // the output gets no line that looks like a name.
  EXPECT_EQ(output.written, "") << "none: nothing for a script to read";
  ASSERT_EQ(output.problems.size(), 1u);
  EXPECT_NE(output.problems[0].find("There are no saved texts yet."), std::string::npos);

  output.problems.clear();
  save(u"Greeting", u"hi");
  save(u"Pin", u"1234", true);
  save(u"a\u2028b\u202E", u"x");
  EXPECT_EQ(run_line(u"k /saved"), kTyped);
  EXPECT_EQ(output.written, "Greeting\r\nPin\r\na<U+2028>b<U+202E>\r\n");
  EXPECT_TRUE(output.problems.empty());
  // The list gives a secret text's name but not its content.
  EXPECT_EQ(output.written.find("1234"), std::string::npos);
}

// Only the window owns the file: the command line leaves a damaged one where it is.
TEST_F(Scene, ADamagedStoreIsReportedAndLeftAsItIs) {
  const std::string damaged = "# keyrelay saved texts 1\r\nsomething else\r\n";
  store.content = damaged;
  for (const char16_t* line : {u"k /saved", u"k /saved greeting"}) {
    output.problems.clear();
    EXPECT_EQ(run_line(line), kNotTyped) << to_utf8(line);
    ASSERT_EQ(output.problems.size(), 1u);
    EXPECT_NE(output.problems[0].find("in saved-texts.txt: line 2:"), std::string::npos)
        << output.problems[0];
    EXPECT_NE(output.problems[0].find("The file is left as it is"), std::string::npos);
    EXPECT_TRUE(output.written.empty());
  }
  // Compares the whole content, so even a rewrite that changed only the line ends would show.
  EXPECT_EQ(store.content, std::optional<std::string>(damaged));
  EXPECT_FALSE(store.aside);
  EXPECT_EQ(store.writes, 0);
  EXPECT_TRUE(keys.accepted.empty());
}

TEST_F(Scene, HelpShowsTheUsage) {
  EXPECT_EQ(run_line(u"k /?"), kTyped);
  // Help that was asked for goes to the output with the success code, whereas a bad command line
  // sends the usage to the problems.
  EXPECT_EQ(output.written, to_utf8(usage()));
  EXPECT_TRUE(keys.accepted.empty());
}

}  // namespace
}  // namespace keyrelay::command_line
