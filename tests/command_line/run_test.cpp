// A command line carried out on the simulated desktop: what it types where, what it says, and
// the exit code a script sees.

#include "command_line/run.h"

#include <gtest/gtest.h>

#include <string>

#include "delivery/notation.h"
#include "support/fake_clipboard.h"
#include "support/recording_key_sink.h"
#include "support/sim_desktop.h"

namespace keyrelay::command_line {
namespace {

using testing::FakeClipboard;
using testing::RecordingKeySink;
using testing::SimDesktop;
using Status = delivery::ClipboardContent::Status;

// Keeps the two channels apart: written text runs together into one string, while problems stay
// one entry per call so that a test can count them. Both are stored as UTF-8, so ordinary string
// literals can be compared with them.
class RecordingOutput : public Output {
 public:
  void write(TextView text) override { written += to_utf8(text); }
  void problem(TextView message) override { problems.push_back(to_utf8(message)); }
  std::string written;
  std::vector<std::string> problems;
};

// Everything a command line touches in one run. It is apart from the gtest fixture so that the
// parameterised test and events_of can make worlds of their own.
struct World {
  // The console is in front and the editor is not. A test that aims at the editor can therefore
  // tell a real change of the window in front from none.
  World() {
    editor = desktop.create({.title = u"Untitled - Notepad", .program = u"notepad.exe"});
    desktop.create({.class_name = u"Edit"}, editor);
    console = desktop.create({.title = u"Command Prompt", .program = u"cmd.exe"});
    desktop.set_foreground_window(console);
  }

  int run_line(TextView line) {
    // The parse result goes to run() even when parsing failed, so the exit code and usage text for
    // a bad line are tested the same way. What the sinks recorded stays in this World between
    // calls.
    return run(parse(split_arguments(line)), {desktop, keys, clipboard, output});
  }

  // The events typing `notation` sends into a window of the same keyboard.
  std::vector<delivery::KeyEvent> events_of(TextView notation) {
    // A fresh World, so the recording starts empty and the caller's own is not disturbed. The
    // notation is put between quotes on the line, so it must not contain a quote itself.
    World other;
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(other.run_line(Text(u"k /type \"") + Text(notation) + u"\""), kTyped);
    return other.keys.accepted;
  }

  SimDesktop desktop;
  RecordingKeySink keys;
  FakeClipboard clipboard;
  RecordingOutput output;
  WindowHandle editor = 0, console = 0;
};

// gtest builds a new Scene for each test, so windows, clipboard and recorded keys do not carry
// over from one test to the next.
struct Scene : ::testing::Test, World {};

TEST_F(Scene, TypesIntoTheWindowInFrontWithoutATarget) {
  EXPECT_EQ(run_line(u"k /type hi"), kTyped);
  EXPECT_EQ(desktop.foreground_window(), console);
  EXPECT_EQ(keys.accepted, events_of(u"hi"));
  EXPECT_TRUE(output.problems.empty());
}

TEST_F(Scene, TypesIntoTheWindowPickedByTitleOrHandle) {
  for (const Text& line : {Text(u"k /type hi /window *notepad"),
                           Text(u"k /type hi /handle ") + decimal(editor)}) {
    // Both lines run in the same World. Without putting the console back and clearing the keys,
    // the second line could pass on what the first one left behind.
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
  // The expected side spells the same text in notation: CR LF becomes one {ENTER}, the tab {TAB},
  // and the reserved characters stand in braces. Equal events mean that nothing in the clipboard
  // text was read as notation.
  EXPECT_EQ(keys.accepted, events_of(u"a{+}b{ENTER}{{}x{}}{TAB}{%}{~}"));
}

TEST_F(Scene, LiteralTypesReservedCharactersAsThemselves) {
  EXPECT_EQ(run_line(u"k /literal /type \"1+1=2 (~)\""), kTyped);
  EXPECT_EQ(keys.accepted, events_of(u"1{+}1=2 {(}{~}{)}"));
}

TEST_F(Scene, ModeAndDelayReachTheSend) {
  EXPECT_EQ(run_line(u"k /type ab /delay 30 /mode characters"), kTyped);
  // Two characters give a single pause of 30 ms, not one for each character.
  EXPECT_EQ(keys.pauses, std::vector<int>{30});
  ASSERT_FALSE(keys.accepted.empty());
  EXPECT_EQ(keys.accepted.front().kind, delivery::KeyEvent::Kind::Unit);
}

TEST_F(Scene, WaitsThenTakesTheWindowInFrontAtTheEnd) {
  // Brings the editor to the front once 500 ms of waiting have been reported. If run() picked its
  // target before the wait, the text would go to the console and the check of the window in front
  // would fail.
  keys.on_wait = [this](int waited_ms) {
    if (waited_ms >= 500) desktop.set_foreground_window(editor);
  };
  EXPECT_EQ(run_line(u"k /wait 500 /type x"), kTyped);
  EXPECT_GE(keys.waited_ms, 500);
  EXPECT_EQ(desktop.foreground_window(), editor);
  EXPECT_FALSE(keys.accepted.empty());
}

// A case where nothing may be typed. `set_up` spoils the standard World before the line runs; it
// is a plain function pointer, so its lambdas take what they need from the argument.
struct Refusal {
  const char* name;
  void (*set_up)(World& scene);
  Text line;
  std::string says;
};

class Refuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithExitCodeOneAndTypesNothing) {
  World scene;
  GetParam().set_up(scene);
  EXPECT_EQ(scene.run_line(GetParam().line), kNotTyped);
  EXPECT_TRUE(scene.keys.accepted.empty());
  // Exactly one message, and an ASSERT because the next lines index it.
  ASSERT_EQ(scene.output.problems.size(), 1u);
  EXPECT_NE(scene.output.problems[0].find(GetParam().says), std::string::npos)
      << scene.output.problems[0];
  // A refusal is reported on a single line.
  EXPECT_EQ(scene.output.problems[0].find('\n'), std::string::npos);
}

// An empty clipboard and one that holds empty text give the same message, while a picture and a
// clipboard held by another program each have their own. In CutShort the sink accepts no events,
// so the send starts and then fails; that still ends with kNotTyped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(
        Refusal{"NoTitleMatches", [](World&) {}, u"k /type x /window Paint*",
                "No window has a title that matches \"Paint*\""},
        Refusal{"StaleHandle", [](World&) {}, u"k /type x /handle 999999", "No window has the handle"},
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
                  // The new window belongs to the simulated program's own process and is put in
                  // front. With no target on the line the text would go there, and that is
                  // refused.
                  s.desktop.set_foreground_window(s.desktop.create(
                      {.title = u"Form1", .process = SimDesktop::kOwnProcess}));
                },
                u"k /type x", "keyrelay's own window is in front"},
        Refusal{"HungWindowInFront", [](World& s) { s.desktop.window(s.console).hung = true; },
                u"k /type x", "does not respond"},
        Refusal{"KeysOnlyWithoutAKey", [](World&) {}, u"k /mode keys /type \u00e9", "Nothing was typed"},
        Refusal{"CutShort", [](World& s) { s.keys.accept_limit = 0; }, u"k /type x", "Only part of the text was typed"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Scene, BadCommandLineGivesTwoTheReasonAndTheUsage) {
  EXPECT_EQ(run_line(u"k /type x /mode fast"), kBadCommand);
  ASSERT_EQ(output.problems.size(), 1u);
  // The reason goes to the problem channel and the usage to ordinary output, so the two can be
  // told apart.
  EXPECT_NE(output.written.find("/mode automatic|characters|keys"), std::string::npos);
  EXPECT_TRUE(keys.accepted.empty());
  // A bad line is turned down before any window is brought forward.
  EXPECT_EQ(desktop.count("bring_to_top"), 0);
}

TEST_F(Scene, ListsTheTitledWindowsWithTheirPrograms) {
  desktop.create({.title = u""});  // untitled: not listed
  EXPECT_EQ(run_line(u"k /list"), kTyped);
  // The console is in front and comes first, although the editor was created before it. A line is
  // handle, title and program with tabs between and CR LF at the end; the editor's Edit child gets
  // no line.
  EXPECT_EQ(output.written, to_utf8(decimal(console)) + "\tCommand Prompt\tcmd.exe\r\n" +
                                to_utf8(decimal(editor)) + "\tUntitled - Notepad\tnotepad.exe\r\n");
}

TEST_F(Scene, HelpShowsTheUsage) {
  // kTyped is the success code in general: /help and /list return it although they type nothing.
  EXPECT_EQ(run_line(u"k /?"), kTyped);
  EXPECT_EQ(output.written, to_utf8(usage()));
  EXPECT_TRUE(keys.accepted.empty());
}

}  // namespace
}  // namespace keyrelay::command_line
