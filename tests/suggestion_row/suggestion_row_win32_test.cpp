// The row of word suggestions in the real window under Wine: where it stands and what it moves,
// at every key size, and a real click on one of its words.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "main_window/win32/form1_window.h"
#include "prediction/win32/word_file_win32.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::testing::centre_of;
using keyrelay::testing::move_pointer_to;
using keyrelay::testing::rect_in_parent;
using keyrelay::testing::text_of;
using keyrelay::testing::wait_until;

std::wstring temp_store() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"keyrelay-row-" + std::to_wstring(GetCurrentProcessId()) +
         L"\\words.txt";
}

class SuggestionRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.ready());
    main_.window().word_store = &store_;
  }
  void TearDown() override {
    main_.window().set_word_suggestions(false);
    store_.erase();
  }

  RECT client() const {
    RECT rect{};
    GetClientRect(main_.hwnd(), &rect);
    return rect;
  }
  std::wstring caption(int index) const {
    return text_of(main_.control("Suggestion" + std::to_string(index + 1)));
  }
  // The row is filled once the dictionary has been read.
  bool row_filled() {
    return wait_until([&] {
      main_.pump(20);
      return !caption(0).empty();
    });
  }

  keyrelay::testing::MainWindowUnderTest main_;
  prediction::win32::WordFile store_{temp_store()};
};

TEST_F(SuggestionRowTest, TheRowGrowsTheWindowAndMovesOnlyWhatIsBelowIt) {
  for (int percent : layout::kSizePercents) {
    SCOPED_TRACE(percent);
    main_.window().set_size_percent(percent);
    const int dpi = layout::scaled_dpi(main_.window().dpi(), percent);
    const RECT off = client();
    std::vector<RECT> before;
    for (const layout::ControlSpec& entry : layout::controls()) {
      before.push_back(rect_in_parent(main_.control(entry.name)));
    }
    ASSERT_EQ(to_utf8(main_.window().set_word_suggestions(true)), "");
    const int growth = layout::to_pixels(layout::kSuggestionRowGrowth, dpi);
    EXPECT_EQ(client().bottom - off.bottom, growth);
    EXPECT_EQ(client().right, off.right);
    std::size_t i = 0;
    for (const layout::ControlSpec& entry : layout::controls()) {
      const RECT now = rect_in_parent(main_.control(entry.name));
      const int down = entry.top >= layout::kSuggestionRowTop ? growth : 0;
      EXPECT_EQ(now.left, before[i].left) << entry.name;
      EXPECT_EQ(now.top, before[i].top + down) << entry.name;
      EXPECT_EQ(now.right - now.left, before[i].right - before[i].left) << entry.name;
      EXPECT_EQ(now.bottom - now.top, before[i].bottom - before[i].top) << entry.name;
      ++i;
    }
    for (const layout::ControlSpec& entry : layout::suggestion_controls()) {
      HWND button = main_.control(entry.name);
      ASSERT_NE(button, nullptr) << entry.name;
      EXPECT_TRUE(IsWindowVisible(button));
      const layout::PixelRect want = layout::pixel_rect(entry, dpi);
      const RECT now = rect_in_parent(button);
      EXPECT_EQ(now.left, want.left) << entry.name;
      EXPECT_EQ(now.top, want.top) << entry.name;
      EXPECT_EQ(now.right - now.left, want.width) << entry.name;
    }
    // Off again, the window is as it was and the row is gone.
    ASSERT_EQ(to_utf8(main_.window().set_word_suggestions(false)), "");
    EXPECT_EQ(client().bottom, off.bottom);
    EXPECT_EQ(main_.control("Suggestion1"), nullptr);
    i = 0;
    for (const layout::ControlSpec& entry : layout::controls()) {
      EXPECT_EQ(rect_in_parent(main_.control(entry.name)).top, before[i++].top) << entry.name;
    }
  }
  main_.window().set_size_percent(100);
}

TEST_F(SuggestionRowTest, ClickingAWordPutsItInWithASpaceAndACommaTakesTheSpace) {
  ASSERT_EQ(to_utf8(main_.window().set_word_suggestions(true)), "");
  ASSERT_TRUE(row_filled());
  for (int i = 0; i < layout::kSuggestionButtons; ++i) {
    EXPECT_TRUE(iswupper(caption(i).front())) << caption(i);  // the start of the text: capitals
  }
  main_.click_button("Command5");   // T
  main_.click_button("Command20");  // H
  ASSERT_TRUE(wait_until([&] { return caption(0) == L"The"; }));
  main_.click_button("Suggestion1");
  EXPECT_EQ(text_of(main_.control("Text1")), L"The ");
  main_.click_button("Command35");  // , <
  EXPECT_EQ(text_of(main_.control("Text1")), L"The,");
  // A blank button presses nothing.
  main_.click_button("Command38");  // SPACE BAR
  for (std::string_view key : {"Command28", "Command29", "Command28", "Command29"}) {
    main_.click_button(key);  // z x z x: no word begins so
  }
  ASSERT_TRUE(wait_until([&] { return caption(0).empty(); }));
  main_.click_button("Suggestion1");
  EXPECT_EQ(text_of(main_.control("Text1")), L"The, zxzx");
}

TEST_F(SuggestionRowTest, ARestOnAWordPressesItAsAClickWould) {
  ASSERT_EQ(to_utf8(main_.window().set_word_suggestions(true)), "");
  ASSERT_TRUE(row_filled());
  const std::wstring first = caption(0);
  // A rest counts only once the hand has moved the pointer onto the word; an earlier test may
  // have left the pointer standing there already.
  move_pointer_to(centre_of(main_.control("Text1")));
  main_.window().set_hover_ms(500);
  move_pointer_to(centre_of(main_.control("Suggestion1")));
  EXPECT_TRUE(wait_until([&] {
    main_.pump(50);
    return text_of(main_.control("Text1")) == first + L" ";
  }, 5000)) << "the rest on the word pressed nothing";
  main_.window().set_hover_ms(0);
  move_pointer_to({GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
}

}  // namespace
}  // namespace keyrelay::main_window::win32
