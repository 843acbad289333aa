// Sending and copying with keyrelay.exe, driven by real clicks, into Wine's Notepad in its own
// process: what arrives there is what a person would see arrive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/app_driver.h"

namespace keyrelay::e2e {
namespace {

using key::letter;
using key::two_character;

// GoogleTest builds a new fixture for each test, so every test gets its own Notepad and keyrelay,
// and no text or selection carries over.
class NotepadE2eTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so the tests can rely on both
  // programs being up and lying side by side.
  void SetUp() override {
    ASSERT_TRUE(notepad_.ready()) << "Notepad did not start";
    ASSERT_TRUE(app_.ready()) << "keyrelay's window did not come up";
    app_.place_beside(notepad_.window());
  }

  // The entry is found by title, which another window might share. Waiting for the handle box to
  // show Notepad's own handle proves that the right one was chosen.
  bool choose_notepad() {
    return app_.choose_in_list(title_of(notepad_.window())) &&
           wait_until([&] { return app_.text("txtHwnd") == decimal(notepad_.window()); });
  }

  // Members are built in this order, so keyrelay starts last. It has to be the foreground window
  // to count as ready, and a Notepad starting after it could take that place.
  Notepad notepad_;
  Keyrelay app_;
};

TEST_F(NotepadE2eTest, TheMainStoryTypesHiIntoTheChosenWindow) {
  ASSERT_TRUE(choose_notepad()) << "handle box: " << narrow(app_.text("txtHwnd"));
  ASSERT_TRUE(app_.click_keys({key::kShift, letter('H'), letter('I'), key::kSpace}));
  ASSERT_TRUE(app_.composed_becomes(L"Hi "));
  app_.click("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == L"Hi "; }))
      << "Notepad holds \"" << narrow(notepad_.text()) << "\"";
  EXPECT_EQ(GetForegroundWindow(), notepad_.window());
  EXPECT_EQ(app_.composed(), L"Hi ");  // a send leaves the composed text as it was
}

TEST_F(NotepadE2eTest, AnEmptyTextRaisesTheTargetAndTypesNothing) {
  ASSERT_TRUE(choose_notepad());
  app_.click("cmdSendKeys");
  // Waiting for the target to come to the front shows that the send took place. Only then does the
  // pause below say anything about nothing being typed.
  EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == notepad_.window(); }));
  settle(300);
  EXPECT_EQ(notepad_.text(), L"");
  EXPECT_EQ(message_box_of(app_.form()), nullptr);
}

TEST_F(NotepadE2eTest, TheTypedHandleCountsNotTheListsSelection) {
  ASSERT_TRUE(app_.refresh_until_listed(L"Form1"));
  // If the box already held Notepad's handle, the test could pass without the typed one being
  // used.
  ASSERT_NE(app_.text("txtHwnd"), decimal(notepad_.window()));
  // With a blank among the digits, as a person might type it: blanks are passed over.
  std::wstring handle = decimal(notepad_.window());
  // Puts the blank after the first character, so 65938 would become 6 5938.
  handle.insert(1, L" ");
  ASSERT_TRUE(app_.type_handle(handle));
  ASSERT_TRUE(app_.click_keys({letter('X')}));
  app_.click("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == L"x"; })) << narrow(notepad_.text());
}

TEST_F(NotepadE2eTest, CopyPutsTheTextOnTheClipboardForPasting) {
  // Enter adds \r\n to the text. The same key gives 1 alone and ! after Shift, which makes Hi, a
  // line break and 1!.
  ASSERT_TRUE(app_.click_keys({key::kShift, letter('H'), letter('I'), key::kEnter,
                               two_character('1'), key::kShift, two_character('1')}));
  ASSERT_TRUE(app_.composed_becomes(L"Hi\r\n1!"));
  app_.click_key(key::kCopy);
  EXPECT_TRUE(app_.focus_becomes("Command51"));  // a copy leaves the focus on its button
  EXPECT_EQ(app_.composed(), L"Hi\r\n1!");

  // The click brings Notepad to the front and puts the focus in its edit control, where Ctrl+V has
  // to go.
  click(notepad_.edit());
  ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == notepad_.window(); }));
  press_chord(VK_CONTROL, 'V');
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == L"Hi\r\n1!"; }))
      << "pasted \"" << narrow(notepad_.text()) << "\"";
}

// The keys to click, what Text1 must then read, and what Notepad must hold after the send. The
// last two differ where the notation gives a character a meaning.
struct NotationCase {
  const char* name;
  std::vector<int> keys;
  std::wstring composed;
  std::wstring arrives;
};

class NotationE2eTest : public NotepadE2eTest, public ::testing::WithParamInterface<NotationCase> {};

TEST_P(NotationE2eTest, TheTextIsTypedByItsNotation) {
  ASSERT_TRUE(choose_notepad());
  // Each key is clicked in a call of its own, so the test stops at the first one that does not
  // bring the focus back to Text1.
  for (int command : GetParam().keys) ASSERT_TRUE(app_.click_keys({command}));
  ASSERT_TRUE(app_.composed_becomes(GetParam().composed)) << narrow(app_.composed());
  app_.click("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == GetParam().arrives; }))
      << "Notepad holds \"" << narrow(notepad_.text()) << "\"";
  EXPECT_EQ(message_box_of(app_.form()), nullptr);
}

constexpr int kShift = key::kShift;

// Shift and the = key compose a +. Sent as +ab, it holds Shift for the a alone and gives Ab, while
// +(ab)c holds it for the whole group and gives ABc. In {+}{[} the braces take the meaning away,
// so +[ arrives. The names become part of the test names, so they may hold only letters, digits
// and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Sends, NotationE2eTest,
    ::testing::Values(
        NotationCase{"PlusHoldsShiftForTheNextKey",
                     {kShift, two_character('='), letter('A'), letter('B')}, L"+ab", L"Ab"},
        NotationCase{"ParenthesesHoldItForAGroup",
                     {kShift, two_character('='), kShift, two_character('9'), letter('A'),
                      letter('B'), kShift, two_character('0'), letter('C')},
                     L"+(ab)c", L"ABc"},
        NotationCase{"BracesTypeAReservedCharacterAsItself",
                     {kShift, two_character('['), kShift, two_character('='), kShift,
                      two_character(']'), kShift, two_character('['), two_character('['), kShift,
                      two_character(']')},
                     L"{+}{[}", L"+["},
        NotationCase{"ShiftedSymbolsAndDigitsArriveAsThemselves",
                     {kShift, two_character('1'), kShift, two_character('2'), kShift,
                      two_character('7'), kShift, two_character('\\'), kShift,
                      two_character('\''), kShift, two_character('/'), two_character('0'),
                      two_character(';'), two_character('\\'), two_character('.')},
                     L"!@&|\"?0;\\.", L"!@&|\"?0;\\."},
        NotationCase{"EnterArrivesAsOneLineBreak",
                     {letter('A'), key::kEnter, letter('B'), key::kSpace, letter('C')},
                     L"a\r\nb c", L"a\r\nb c"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace keyrelay::e2e
