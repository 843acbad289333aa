// keyrelay.exe in its own process, driven by real clicks and key presses: the on-screen
// keyboard's rules, Escape, the tab order and typing into the handle box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/app_driver.h"
#include "layout/layout.h"

namespace keyrelay::e2e {

namespace layout = main_window::layout;
namespace {

using key::letter;
using key::two_character;

class KeyboardE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.ready()) << "keyrelay's window did not come up"; }
  Keyrelay app_;
};

struct Sequence {
  const char* name;
  std::vector<int> keys;
  std::wstring expected;
};

// Each case on a fresh program, so no CAPS or pending SHIFT is left over from another.
class CompositionRuleTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(CompositionRuleTest, ClickedKeysComposeAndHandTheFocusBack) {
  Keyrelay app;
  ASSERT_TRUE(app.ready());
  for (int command : GetParam().keys) ASSERT_TRUE(app.click_keys({command})) << command;
  EXPECT_TRUE(app.composed_becomes(GetParam().expected))
      << "holds \"" << narrow(app.composed()) << "\"";
  const auto length = static_cast<DWORD>(GetParam().expected.size());
  EXPECT_EQ(edit_selection(app.control("Text1")), std::make_pair(length, length));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CompositionRuleTest,
    ::testing::Values(
        Sequence{"ShiftHISpace", {key::kShift, letter('H'), letter('I'), key::kSpace}, L"Hi "},
        Sequence{"ShiftSurvivesSpaceAndIsUsedByTheLetter",
                 {key::kShift, key::kSpace, letter('Q')}, L" Q"},
        Sequence{"ShiftSetsItDoesNotToggle",
                 {key::kShift, key::kShift, letter('A'), letter('A')}, L"Aa"},
        Sequence{"ShiftDoesNotInvertCapsAndCapsStaysOn",
                 {key::kCaps, key::kShift, letter('A'), letter('A'), letter('B')}, L"AAB"},
        Sequence{"CapsTogglesBackOff", {key::kCaps, key::kCaps, letter('Q')}, L"q"},
        Sequence{"CapsLeavesDigitsAndPunctuationAlone",
                 {key::kCaps, two_character('9'), key::kShift, two_character('9')}, L"9("},
        Sequence{"ShiftSurvivesBackspace",
                 {letter('A'), letter('B'), key::kShift, key::kBackspace, two_character('1')},
                 L"a!"},
        Sequence{"BackspaceOnEmptyTextLeavesItEmpty", {key::kBackspace, letter('Q')}, L"q"},
        Sequence{"BackspaceTakesTheLineFeedFirst", {key::kEnter, key::kBackspace}, L"\r"},
        Sequence{"TwoBackspacesTakeTheWholeLineBreak",
                 {letter('Q'), key::kEnter, key::kBackspace, key::kBackspace}, L"q"},
        Sequence{"ShiftSurvivesEnter", {key::kShift, key::kEnter, letter('Q')}, L"\r\nQ"},
        Sequence{"ClearKeepsAPendingShift",
                 {letter('Q'), key::kShift, key::kClear, letter('W')}, L"W"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeyboardE2eTest, EveryCharacterKeyTypesItsCharacters) {
  // Without waiting for the focus to come back: each click shows in the text, so the text
  // growing by the right character is the sign to go on.
  std::wstring expected;
  auto click_expecting = [&](int command, wchar_t character) {
    app_.click_key(command);
    expected += character;
    return app_.composed_becomes(expected);
  };
  for (char c : std::string_view("QWERTYUIOPASDFGHJKLZXCVBNM")) {
    ASSERT_TRUE(click_expecting(letter(c), static_cast<wchar_t>(c - 'A' + 'a')))
        << c << "; holds " << narrow(app_.composed());
  }
  ASSERT_TRUE(app_.click_keys({key::kCaps}));
  for (char c : std::string_view("QWERTYUIOPASDFGHJKLZXCVBNM")) {
    ASSERT_TRUE(click_expecting(letter(c), static_cast<wchar_t>(c))) << c;
  }
  constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./";
  constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?";
  for (char c : kUnshifted) {
    ASSERT_TRUE(click_expecting(two_character(c), static_cast<wchar_t>(c))) << c;
  }
  for (std::size_t i = 0; i < kUnshifted.size(); ++i) {
    ASSERT_TRUE(app_.click_keys({key::kShift}));
    ASSERT_TRUE(click_expecting(two_character(kUnshifted[i]), static_cast<wchar_t>(kShifted[i])))
        << kShifted[i] << "; holds " << narrow(app_.composed());
  }
  EXPECT_EQ(app_.focus(), app_.control("Text1"));
}

// A quick second click is a second press: on a key the system draws (Q) and on keys keyrelay
// draws itself (1, [), whose second click of a pair the system reports as a double click.
TEST_F(KeyboardE2eTest, TwoQuickClicksOnAKeyTypeItTwice) {
  ASSERT_GT(GetDoubleClickTime(), 120u) << "120 ms apart would not be a double click";
  std::wstring expected;
  for (const auto& [command, character] :
       {std::pair{letter('Q'), L'q'}, std::pair{two_character('1'), L'1'},
        std::pair{two_character('['), L'['}}) {
    const POINT centre = centre_of(app_.control("Command" + std::to_string(command)));
    click_at(centre);
    Sleep(120);
    click_at(centre);
    expected.append(2, character);
    ASSERT_TRUE(app_.composed_becomes(expected))
        << "Command" << command << ": holds \"" << narrow(app_.composed()) << "\"";
  }
  settle(300);
  EXPECT_EQ(app_.composed(), expected) << "a click counted twice";
  EXPECT_EQ(app_.focus(), app_.control("Text1"));
}

TEST_F(KeyboardE2eTest, KeysAppendToWhatWasTypedAndMoveTheCaretToTheEnd) {
  type_keys(L"ab");
  ASSERT_TRUE(app_.composed_becomes(L"ab"));
  press_key(VK_HOME);
  ASSERT_TRUE(wait_until([&] { return edit_selection(app_.control("Text1")).first == 0; }));
  ASSERT_TRUE(app_.click_keys({key::kShift, letter('C')}));
  EXPECT_TRUE(app_.composed_becomes(L"abC")) << narrow(app_.composed());
  EXPECT_EQ(edit_selection(app_.control("Text1")), std::make_pair(DWORD{3}, DWORD{3}));
}

TEST_F(KeyboardE2eTest, EscapeClicksTheNineKeyWhereverTheFocusIs) {
  press_key(VK_ESCAPE);
  ASSERT_TRUE(app_.composed_becomes(L"9")) << narrow(app_.composed());
  ASSERT_TRUE(app_.click_keys({key::kShift}));
  press_key(VK_ESCAPE);
  ASSERT_TRUE(app_.composed_becomes(L"9(")) << narrow(app_.composed());

  app_.click("txtHwnd");
  ASSERT_TRUE(app_.focus_becomes("txtHwnd"));
  press_key(VK_ESCAPE);
  ASSERT_TRUE(app_.composed_becomes(L"9(9")) << narrow(app_.composed());
  EXPECT_TRUE(app_.focus_becomes("Text1"));

  press_key(VK_TAB);  // onto the first key button
  ASSERT_TRUE(app_.focus_becomes("Command1"));
  press_key(VK_ESCAPE);
  ASSERT_TRUE(app_.composed_becomes(L"9(99")) << narrow(app_.composed());
  EXPECT_TRUE(app_.focus_becomes("Text1"));
  EXPECT_TRUE(IsWindowVisible(app_.form()));  // Escape in the text box did not close it
  EXPECT_TRUE(app_.program().running());
}

TEST_F(KeyboardE2eTest, TabVisitsEveryControlInTabOrderAndShiftTabGoesBack) {
  std::vector<std::string_view> order;
  for (const layout::ControlSpec& entry : layout::controls()) {
    if (entry.kind != layout::ControlKind::Label) order.push_back(entry.name);
  }
  ASSERT_EQ(order.front(), "Text1");
  for (std::size_t i = 1; i <= order.size(); ++i) {
    press_key(VK_TAB);
    const std::string_view expected = order[i % order.size()];
    ASSERT_TRUE(app_.focus_becomes(expected))
        << "after " << i << " Tabs the focus should be on " << expected;
  }
  press_key(VK_TAB, true);
  EXPECT_TRUE(app_.focus_becomes("txtHwnd"));
  press_key(VK_TAB, true);
  EXPECT_TRUE(app_.focus_becomes("cmdListWindows"));
  EXPECT_EQ(app_.composed(), L"");  // Tab in the multi-line box moved on, it typed nothing
}

TEST_F(KeyboardE2eTest, TheHandleBoxTakesTypingAndLeavesTheListAlone) {
  const int selection_before = list_selection(app_.control("lstWindow"));
  const std::wstring shown_before = app_.text("txtHwnd");
  ASSERT_TRUE(app_.type_handle(L"1234"))
      << "was \"" << narrow(shown_before) << "\", holds \"" << narrow(app_.text("txtHwnd")) << "\"";
  press_key(VK_BACK);
  ASSERT_TRUE(wait_until([&] { return app_.text("txtHwnd") == L"123"; }));
  // Enter in the handle box clicks no button: no send, no message, nothing composed.
  press_key(VK_RETURN);
  press_key(VK_ESCAPE);  // a visible sign that the Enter before it has been handled
  ASSERT_TRUE(app_.composed_becomes(L"9"));
  EXPECT_EQ(message_box_of(app_.form()), nullptr);
  EXPECT_EQ(app_.text("txtHwnd"), L"123");
  EXPECT_EQ(list_selection(app_.control("lstWindow")), selection_before);
}

}  // namespace
}  // namespace keyrelay::e2e
