// The row of word suggestions as Form1 drives it, on stand-ins: what it shows after each
// change, what pressing a word does to the box, and what a send or a copy teaches it.

#include "suggestion_row/word_suggestions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "main_window/form1.h"
#include "layout/layout.h"
#include "support/fake_clipboard.h"
#include "support/fake_controls.h"
#include "support/recording_key_sink.h"
#include "support/sim_desktop.h"

namespace keyrelay::testing {
namespace {

using main_window::Form1;
using main_window::Form1Parts;
using main_window::WordSuggestions;

// The words arrive in a span that is only lent for the call, so they are copied. Each call
// replaces the row before it, so `shown` holds the latest row alone.
class RecordingRow : public main_window::SuggestionRowView {
 public:
  void show_words(std::span<const Text> words) override {
    shown.assign(words.begin(), words.end());
  }
  std::vector<Text> shown;
};

// write and erase answer an empty Text, which the tests see come back from learn() and forget() as
// "no message". The counters tell a store left alone from one written again with the same content.
class MemoryStore : public prediction::WordStore {
 public:
  Read read() override { return {}; }
  Text write(const std::string& content) override {
    kept = content;
    ++writes;
    return {};
  }
  Text set_aside(Text&) override { return {}; }
  Text erase() override {
    kept.clear();
    ++erases;
    return {};
  }
  Text location() const override { return u"words.txt"; }
  std::string kept;
  int writes = 0;
  int erases = 0;
};

// A desktop whose target can have a password box in focus.
class Desktop : public SimDesktop {
 public:
  // The handle is ignored: the flag holds for every window until a test turns it off again.
  bool focus_is_password(WindowHandle) override { return password; }
  bool password = false;
};

// The numbers set the order. With an empty box the five heaviest win: "the" 1000, "I" 900, "a"
// 800, "and" 700, "to" 650. Six words begin with "th", one more than the row holds, so "then" at
// 200 drops out.
const std::pair<std::string_view, std::uint32_t> kWords[] = {
    {"the", 1000}, {"that", 600}, {"this", 500}, {"they", 400}, {"there", 300}, {"then", 200},
    {"I", 900},    {"a", 800},    {"and", 700},  {"to", 650}};

struct RowScene {
  RowScene() {
    own = desktop.create({.title = u"Form1", .process = SimDesktop::kOwnProcess});
    target = desktop.create({.title = u"Notepad", .program = u"notepad.exe"});
    desktop.create({.class_name = u"Edit", .program = u"notepad.exe"}, target);
    desktop.set_foreground_window(own);
    form.Form_Load();
    form.set_word_suggestions(&suggestions);
    // The words come in after the row is attached, so a test finds the row filled before it
    // presses a key.
    suggestions.loaded(std::make_unique<prediction::Dictionary>(prediction::Dictionary::from_words(kWords)),
                       prediction::LoadedWords{});
  }
  void keys(std::initializer_list<int> commands) {
    for (int command : commands) form.Key_Click(command);
  }
  std::vector<std::string> row() const {
    std::vector<std::string> words;
    for (const Text& word : view.shown) words.push_back(to_utf8(word));
    return words;
  }
  // Names the target by its handle in decimal, as txtHwnd takes it, then puts Form1's window back
  // in front so that a second send starts from the same desktop as the first.
  void send() {
    txtHwnd.set_text(decimal(target));
    form.cmdSendKeys_Click();
    desktop.set_foreground_window(own);
  }

  FakeTextBox Text1{u"Text1"};
  FakeTextBox txtHwnd;
  FakeListBox lstWindow;
  RecordingNotifier notifier;
  Desktop desktop;
  RecordingKeySink sink;
  FakeClipboard clipboard;
  Form1 form{Form1Parts{Text1, txtHwnd, lstWindow, notifier, desktop, sink, clipboard}};
  RecordingRow view;
  MemoryStore store;
  WordSuggestions suggestions{view, store};
  WindowHandle own = 0, target = 0;
};

// Command numbers as Key_Click takes them; keys() passes them on in the order given.
constexpr int T = 5, H = 20, Z = 28, SPACE = 38, COMMA = 35, PERIOD = 36, SHIFT = 27, CAPS = 14,
              BACKSPACE = 26;

TEST(WordSuggestionsRow, FollowsEveryChangeOfTheText) {
  RowScene s;
  EXPECT_EQ(s.row(), (std::vector<std::string>{"The", "I", "A", "And", "To"}));
  s.keys({T, H});
  EXPECT_EQ(s.row(), (std::vector<std::string>{"The", "That", "This", "They", "There"}));
  s.keys({CAPS});
  EXPECT_EQ(s.row()[0], "THE");
  s.keys({CAPS, BACKSPACE});
  // One letter is left in the box, so "to" at 650 is back in the running, between "the" at 1000
  // and "that" at 600.
  EXPECT_EQ(s.row(), (std::vector<std::string>{"The", "To", "That", "This", "They"}));
  // Typed or pasted into the box by hand: the window reports the change.
  s.Text1.set_text(u"so th");
  s.form.Text1_Change();
  // The partial word no longer starts the text, so the same match now comes without its capital.
  EXPECT_EQ(s.row()[0], "the");
  s.Text1.set_text(u"so qxzv");
  s.form.Text1_Change();
  // With no match the row still has five entries, all blank, rather than fewer.
  EXPECT_EQ(s.row(), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(WordSuggestionsRow, AWordReplacesThePartialWordAndPunctuationTakesItsSpace) {
  RowScene s;
  s.keys({T, H});
  s.form.click(main_window::layout::suggestion_controls()[0]);
  EXPECT_EQ(s.Text1.text(), u"The ");
  EXPECT_EQ(s.Text1.caret, 4u);
  s.keys({COMMA});
  EXPECT_EQ(s.Text1.text(), u"The,");
  // Only right after the word: a space typed by hand, or another key between, stays.
  s.keys({SPACE, T});
  s.form.Suggestion_Click(0);
  // The space typed here follows the one the word brought, so the period finds a key pressed in
  // between and both spaces stay.
  s.keys({SPACE, PERIOD});
  EXPECT_EQ(s.Text1.text(), u"The, the  .");
  // A blank button presses nothing.
  s.keys({Z, Z, Z});
  s.form.Suggestion_Click(0);
  EXPECT_EQ(s.Text1.text(), u"The, the  .zzz");
}

// The box holds "th " when Shift is pressed, so the capital comes from Shift and not from the
// start of the text.
TEST(WordSuggestionsRow, APendingShiftCapitalisesTheWordsAndIsUsedUpByOne) {
  RowScene s;
  s.keys({T, H, SPACE, SHIFT});
  EXPECT_EQ(s.row()[0], "The");
  EXPECT_EQ(s.row()[1], "I");
  s.form.Suggestion_Click(0);
  EXPECT_EQ(s.Text1.text(), u"th The ");
  EXPECT_EQ(s.form.state().SHFT, 0);
}

TEST(WordSuggestionsRow, LearnsWhatArrivesOrIsCopiedAndNothingSentIntoAPasswordBox) {
  RowScene s;
  s.Text1.set_text(u"we like zorblat a lot");
  s.form.Command51_Click();  // copied
  EXPECT_EQ(s.store.writes, 1);
  EXPECT_NE(s.store.kept.find("zorblat\t1"), std::string::npos);

  s.Text1.set_text(u"my zorblax is here");
  // The same text is sent twice with only this flag changed, so the flag alone accounts for the
  // difference in what is learned.
  s.desktop.password = true;
  s.send();
  ASSERT_FALSE(s.sink.batches.empty());  // it was typed, but not learned
  EXPECT_EQ(s.store.kept.find("zorblax"), std::string::npos);
  s.desktop.password = false;
  s.send();
  EXPECT_NE(s.store.kept.find("zorblax\t1"), std::string::npos);

  // A send that is refused teaches nothing.
  s.Text1.set_text(u"my zorblaq is here");
  s.txtHwnd.set_text(u"12345");
  s.form.cmdSendKeys_Click();
  EXPECT_EQ(s.store.kept.find("zorblaq"), std::string::npos);

  s.Text1.set_text(u"we zor");
  s.form.Text1_Change();
  EXPECT_EQ(s.row()[0], "zorblat");
  EXPECT_EQ(to_utf8(s.suggestions.forget()), "");
  EXPECT_EQ(s.store.erases, 1);
  // No word in kWords begins with "zor", so the row goes blank as soon as the learned words are
  // gone.
  EXPECT_EQ(s.row()[0], "");
}

TEST(WordSuggestionsRow, ATextSentBeforeTheWordsAreReadIsLearnedOnceTheyAre) {
  RecordingRow view;
  MemoryStore store;
  WordSuggestions suggestions(view, store);
  suggestions.refresh(u"", {});
  EXPECT_EQ(view.shown, std::vector<Text>(5));
  EXPECT_EQ(to_utf8(suggestions.learn(u"we like zorblat")), "");
  EXPECT_EQ(store.writes, 0);
  // No dictionary is given, only an empty set of learned words: the text kept back by learn() is
  // still counted and written, once.
  suggestions.loaded(nullptr, prediction::LoadedWords{});
  EXPECT_EQ(store.writes, 1);
  EXPECT_NE(store.kept.find("zorblat\t1"), std::string::npos);
}

// With no suggestions attached, a word button adds nothing and the comma leaves the space before
// it in place.
TEST(WordSuggestionsRow, OffTheBoxBehavesAsEver) {
  RowScene s;
  s.form.set_word_suggestions(nullptr);
  s.keys({T, H});
  s.form.Suggestion_Click(0);
  s.keys({SPACE, COMMA});
  EXPECT_EQ(s.Text1.text(), u"th ,");
}

}  // namespace
}  // namespace keyrelay::testing
