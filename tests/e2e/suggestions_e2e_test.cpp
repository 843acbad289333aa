// The row of word suggestions, driven as a person drives it: the option chosen in the window
// menu, words clicked in the row and read off its buttons, texts copied and sent, keyrelay
// started again, and the learned words forgotten, with the file in the tests' private Wine
// prefix (%LOCALAPPDATA%\keyrelay\words.txt) read and removed between tests.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "e2e/app_driver.h"
#include "layout/layout.h"
#include "window_menu/options_menu.h"

namespace keyrelay::e2e {
namespace {

namespace layout = main_window::layout;

constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

std::wstring words_file() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::wstring(folder) + L"\\keyrelay\\words.txt";
}

std::optional<std::string> stored_words() {
  HANDLE file = CreateFileW(words_file().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

void clear_state() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  DeleteFileW(words_file().c_str());
}

// As a user who turned the option on in an earlier run.
void store_option_on() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                  nullptr);
  const DWORD on = 1;
  RegSetValueExW(key, L"WordSuggestions", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on),
                 sizeof(on));
  RegCloseKey(key);
}

// How many of keyrelay's items come after `label` in its window menu (they close the menu).
std::size_t items_after(std::string_view label) {
  std::vector<std::string_view> labels;
  for (const main_window::MenuItem& item : main_window::menu_items()) {
    if (!item.separator()) labels.push_back(item.label);
  }
  const auto found = std::find(labels.begin(), labels.end(), label);
  EXPECT_NE(found, labels.end()) << "no menu item " << label;
  return static_cast<std::size_t>(labels.end() - found - 1);
}

class SuggestionsE2eTest : public ::testing::Test {
 protected:
  SuggestionsE2eTest() { clear_state(); }
  ~SuggestionsE2eTest() override {
    app_.reset();
    clear_state();
  }

  bool start() {
    app_.reset();
    app_.emplace();
    return app_->ready();
  }
  const Keyrelay& app() const { return *app_; }

  // Alt+Space, End, Up to the item, Enter: as a person walks the window menu with the keys.
  bool choose(std::string_view label) {
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && popup == nullptr; ++attempt) {
      if (GetForegroundWindow() != app().form() && !app().bring_to_front()) return false;
      press_chord(VK_MENU, VK_SPACE);
      wait_until([&] { return (popup = open_menu_of(app().form())) != nullptr; }, 3000);
    }
    if (popup == nullptr) return false;
    press_key(VK_END);
    for (std::size_t i = items_after(label); i > 0; --i) press_key(VK_UP);
    press_key(VK_RETURN);
    return wait_until([&] { return open_menu_of(app().form()) == nullptr; });
  }

  std::vector<std::wstring> row() const {
    std::vector<std::wstring> words;
    for (const layout::ControlSpec& entry : layout::suggestion_controls()) {
      words.push_back(app().text(entry.name));
    }
    return words;
  }
  bool row_offers(std::wstring_view word) const {
    return wait_until([&] {
      const auto words = row();
      return std::find(words.begin(), words.end(), word) != words.end();
    }, 3000);
  }
  // Clicks the row's button that shows `word`.
  bool click_word(std::wstring_view word) const {
    if (!row_offers(word)) return false;
    for (const layout::ControlSpec& entry : layout::suggestion_controls()) {
      if (app().text(entry.name) == word) {
        app().click(entry.name);
        return true;
      }
    }
    return false;
  }
  // Types into Text1 by keyboard, as a person may, once the box has the focus.
  bool type_text(std::wstring_view text) const {
    app().click_key(key::kClear);
    if (!app().focus_becomes("Text1")) return false;
    type_keys(text);
    return app().composed_becomes(text);
  }
  bool copy(std::wstring_view text) const {
    if (!type_text(text)) return false;
    app().click_key(key::kCopy);
    settle(300);
    return true;
  }

  std::optional<Keyrelay> app_;
};

TEST_F(SuggestionsE2eTest, TheRowComesInAboveTheKeysAndOffersWordsAsTheyAreTyped) {
  ASSERT_TRUE(start());
  RECT client_before{};
  GetClientRect(app().form(), &client_before);
  std::vector<RECT> before;
  for (const layout::ControlSpec& entry : layout::controls()) {
    RECT rect{};
    GetWindowRect(app().control(entry.name), &rect);
    before.push_back(rect);
  }
  ASSERT_TRUE(choose("Word suggestions"));
  ASSERT_TRUE(wait_until([&] { return !row()[0].empty(); })) << "the row stayed blank";

  // Everything keeps its place relative to the window; what is below the row moves down by
  // the same amount, which is what the window grew by.
  RECT client_after{};
  GetClientRect(app().form(), &client_after);
  const int growth = client_after.bottom - client_before.bottom;
  EXPECT_GT(growth, 0);
  EXPECT_EQ(client_after.right, client_before.right);
  std::size_t i = 0;
  for (const layout::ControlSpec& entry : layout::controls()) {
    RECT rect{};
    GetWindowRect(app().control(entry.name), &rect);
    const int down = entry.top >= layout::kSuggestionRowTop ? growth : 0;
    EXPECT_EQ(rect.left - before[i].left, 0) << entry.name;
    EXPECT_EQ(rect.top - before[i].top, down) << entry.name;
    EXPECT_EQ(rect.bottom - rect.top, before[i].bottom - before[i].top) << entry.name;
    ++i;
  }
  RECT key1{}, first_word{};
  GetWindowRect(app().control("Command39"), &key1);
  GetWindowRect(app().control("Suggestion1"), &first_word);
  EXPECT_LT(first_word.bottom, key1.top);

  // At the start every word comes with a capital.
  for (const std::wstring& word : row()) {
    ASSERT_FALSE(word.empty());
    EXPECT_TRUE(iswupper(word[0])) << narrow(word);
  }
  // "so th" offers "the"; pressing it gives "the ", and "," then takes the space.
  ASSERT_TRUE(app().click_keys({key::letter('S'), key::letter('O'), key::kSpace, key::letter('T'),
                                key::letter('H')}));
  ASSERT_TRUE(click_word(L"the")) << narrow(row()[0]);
  ASSERT_TRUE(app().composed_becomes(L"so the "));
  app().click_key(key::two_character(','));
  ASSERT_TRUE(app().composed_becomes(L"so the,"));
  // After ". " every word is capitalised again.
  ASSERT_TRUE(app().click_keys({key::two_character('.'), key::kSpace}));
  ASSERT_TRUE(app().composed_becomes(L"so the,. "));
  ASSERT_TRUE(wait_until([&] {
    const auto words = row();
    return std::all_of(words.begin(), words.end(),
                       [](const std::wstring& w) { return !w.empty() && iswupper(w[0]); });
  }, 3000));
}

TEST_F(SuggestionsE2eTest, AWordCopiedIsOfferedKeptAcrossARestartAndForgottenOnYes) {
  store_option_on();
  ASSERT_TRUE(start());
  ASSERT_TRUE(wait_until([&] { return !row()[0].empty(); }));
  ASSERT_TRUE(copy(L"we like zorblatt a lot"));
  ASSERT_TRUE(copy(L"my zorbqa7 is here"));  // a digit in the word
  ASSERT_TRUE(copy(L"zorbquux"));            // no space: a password or a code
  ASSERT_TRUE(type_text(L"so zor"));
  EXPECT_TRUE(row_offers(L"zorblatt"));
  for (const std::wstring& word : row()) {
    EXPECT_EQ(word.find(L"zorbq"), std::wstring::npos) << narrow(word);
  }

  ASSERT_TRUE(start());  // a new run reads what the last one kept
  ASSERT_TRUE(type_text(L"so zor"));
  EXPECT_TRUE(row_offers(L"zorblatt"));
  const auto kept = stored_words();
  ASSERT_TRUE(kept.has_value());
  EXPECT_NE(kept->find("zorblatt\t1"), std::string::npos);
  EXPECT_EQ(kept->find("zorbq"), std::string::npos);

  // No keeps them; Yes forgets them and removes the file.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    ASSERT_TRUE(choose("Forget learned words"));
    HWND box = nullptr;
    ASSERT_TRUE(wait_until([&] { return (box = message_box_of(app().form())) != nullptr; }));
    EXPECT_NE(message_box_text(box).find(L"Forget every word"), std::wstring::npos);
    HWND button = GetDlgItem(box, yes ? IDYES : IDNO);
    ASSERT_NE(button, nullptr);
    click(button);
    ASSERT_TRUE(wait_until([&] { return message_box_of(app().form()) == nullptr; }));
    settle(300);
    EXPECT_EQ(stored_words().has_value(), !yes);
    ASSERT_TRUE(type_text(L"so zor"));
    settle(300);
    const auto words = row();
    EXPECT_EQ(std::find(words.begin(), words.end(), L"zorblatt") != words.end(), !yes);
  }
}

TEST_F(SuggestionsE2eTest, ATextSentIsLearnedUnlessItWentIntoAPasswordBox) {
  store_option_on();
  ASSERT_TRUE(start());
  ASSERT_TRUE(wait_until([&] { return !row()[0].empty(); }));
  // Two targets of the test's own, one a password box, out of keyrelay's way.
  for (const bool password : {true, false}) {
    SCOPED_TRACE(password ? "password box" : "plain box");
    HWND target = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE |
                                                       (password ? ES_PASSWORD : 0),
                                  20, 700, 300, 120, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    ASSERT_NE(target, nullptr);
    pump(100);
    const std::wstring sent = password ? L"my zorbpass is here" : L"my zorbplain is here";
    ASSERT_TRUE(type_text(sent));
    ASSERT_TRUE(app().type_handle(decimal(target)));
    app().click("cmdSendKeys");
    EXPECT_TRUE(wait_until([&] { return text_of(target) == sent; }));
    DestroyWindow(target);
    ASSERT_TRUE(app().bring_to_front());
  }
  ASSERT_TRUE(type_text(L"so zorbp"));
  EXPECT_TRUE(row_offers(L"zorbplain"));
  const auto words = row();
  EXPECT_EQ(std::find(words.begin(), words.end(), L"zorbpass"), words.end());
  // The words are kept a moment after the send, away from the window's thread.
  std::optional<std::string> kept;
  EXPECT_TRUE(wait_until([&] {
    kept = stored_words();
    return kept && kept->find("zorbplain") != std::string::npos;
  }, 10000));
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->find("zorbpass"), std::string::npos);
}

}  // namespace
}  // namespace keyrelay::e2e
