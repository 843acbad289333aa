// The window list and the handle box of keyrelay.exe, driven by real clicks: what a refresh
// shows, and which handle choosing an entry puts into the handle box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/app_driver.h"

namespace keyrelay::e2e {
namespace {

std::wstring trimmed(std::wstring text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

class WindowListE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.ready()) << "keyrelay's window did not come up"; }

  // Clicks entry `index` and reads the handle the handle box then shows.
  HWND handle_shown_for(int index) {
    if (!app_.click_list_entry(index)) return nullptr;
    HWND shown = nullptr;
    wait_until([&] {
      shown = window_from_decimal(app_.text("txtHwnd"));
      return shown != nullptr;
    });
    return shown;
  }

  // Windows of the test program, made before keyrelay starts or refreshes.
  TestWindow lower_{L"  keyrelay e2e lower  ", true};
  TestWindow upper_{L"keyrelay e2e upper", true};
  TestWindow blank_{L"   ", false};  // hidden windows are listed too
  TestWindow untitled_{L"", true};
  Keyrelay app_;
};

TEST_F(WindowListE2eTest, StartsFilledWithTheFirstEntrySelectedAndItsHandleShown) {
  HWND list = app_.control("lstWindow");
  ASSERT_GT(list_entries(list).size(), 0u);
  EXPECT_EQ(list_selection(list), 0);
  HWND shown = window_from_decimal(app_.text("txtHwnd"));
  ASSERT_NE(shown, nullptr) << "handle box: " << narrow(app_.text("txtHwnd"));
  EXPECT_EQ(trimmed(title_of(shown)), list_entries(list)[0]);
}

TEST_F(WindowListE2eTest, RefreshListsTitledWindowsTopmostFirstEachWithItsHandle) {
  ASSERT_TRUE(app_.refresh_until_listed(L"keyrelay e2e upper"));
  HWND list = app_.control("lstWindow");
  const std::vector<std::wstring> entries = list_entries(list);
  // Clicking Refresh List raised keyrelay's window to the top: it comes first, selected.
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0], L"Form1");
  EXPECT_EQ(list_selection(list), 0);
  EXPECT_EQ(app_.text("txtHwnd"), decimal(app_.form()));

  const int upper = app_.list_index_of(L"keyrelay e2e upper");
  const int lower = app_.list_index_of(L"keyrelay e2e lower");  // its spaces trimmed
  const int blank = app_.list_index_of(L"");
  ASSERT_GE(upper, 0);
  ASSERT_GE(lower, 0);
  ASSERT_GE(blank, 0) << "a title of blanks is listed, as an empty entry";
  EXPECT_LT(upper, lower) << "the window made later stands higher in the Z order";

  // A person reads each entry's handle by choosing it: every entry names a window with that
  // title, the test's own windows come with theirs, and the untitled one is nowhere.
  std::vector<HWND> shown(entries.size(), nullptr);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    shown[i] = handle_shown_for(static_cast<int>(i));
    ASSERT_NE(shown[i], nullptr) << "entry " << i << " " << narrow(entries[i]);
    EXPECT_EQ(trimmed(title_of(shown[i])), entries[i]) << "entry " << i;
    EXPECT_NE(shown[i], untitled_.hwnd()) << "entry " << i;
  }
  EXPECT_EQ(shown[static_cast<std::size_t>(upper)], upper_.hwnd());
  EXPECT_EQ(shown[static_cast<std::size_t>(lower)], lower_.hwnd());
  EXPECT_EQ(shown[static_cast<std::size_t>(blank)], blank_.hwnd());
}

TEST_F(WindowListE2eTest, TheListIsASnapshotUntilTheNextRefresh) {
  ASSERT_TRUE(app_.refresh_until_listed(L"keyrelay e2e upper"));
  {
    TestWindow later{L"keyrelay e2e later", true};
    settle(200);
    EXPECT_EQ(app_.list_index_of(L"keyrelay e2e later"), -1);
    ASSERT_TRUE(app_.refresh_until_listed(L"keyrelay e2e later"));
  }
  // Closed after the walk: its entry stays, and choosing it still shows its old handle.
  const int gone = app_.list_index_of(L"keyrelay e2e later");
  ASSERT_GE(gone, 0);
  HWND stale = handle_shown_for(gone);
  EXPECT_NE(stale, nullptr);
  EXPECT_FALSE(IsWindow(stale));
}

TEST_F(WindowListE2eTest, ChoosingAnEntryReplacesATypedHandle) {
  ASSERT_TRUE(app_.type_handle(L"999"));
  const int upper = app_.list_index_of(L"keyrelay e2e upper");
  ASSERT_GE(upper, 0);
  ASSERT_TRUE(app_.click_list_entry(upper));
  EXPECT_TRUE(wait_until([&] { return app_.text("txtHwnd") == decimal(upper_.hwnd()); }))
      << narrow(app_.text("txtHwnd"));
}

TEST_F(WindowListE2eTest, ArrowKeysInTheListChooseToo) {
  HWND list = app_.control("lstWindow");
  ASSERT_TRUE(app_.refresh_until_listed(L"keyrelay e2e upper"));
  ASSERT_TRUE(app_.click_list_entry(0));
  ASSERT_TRUE(app_.focus_becomes("lstWindow"));
  press_key(VK_DOWN);
  ASSERT_TRUE(wait_until([&] { return list_selection(list) == 1; }));
  HWND shown = nullptr;
  ASSERT_TRUE(wait_until([&] {
    shown = window_from_decimal(app_.text("txtHwnd"));
    return shown != nullptr && shown != app_.form();
  }));
  EXPECT_EQ(trimmed(title_of(shown)), list_entries(list)[1]);
}

TEST_F(WindowListE2eTest, AnEntryShowsTheLineBreaksOfItsTitleWrittenOut) {
  TestWindow two_lines{L"keyrelay e2e two\r\nlines", true};
  ASSERT_TRUE(app_.refresh_until_listed(L"keyrelay e2e two\\r\\nlines"))
      << "the list holds no entry with the line break written out";
  EXPECT_EQ(app_.list_index_of(L"keyrelay e2e two\r\nlines"), -1);
}

// "List only windows to type into" stored on, as by a user who chose it in an earlier run.
class StoredListOnlyToTypeInto {
 public:
  StoredListOnlyToTypeInto() {
    HKEY key = nullptr;
    DWORD created = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, &created) != ERROR_SUCCESS) {
      return;
    }
    made_key_ = created == REG_CREATED_NEW_KEY;
    const DWORD on = 1;
    stored_ = RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on),
                             sizeof(on)) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  ~StoredListOnlyToTypeInto() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kValue);
    if (made_key_) RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
  }
  StoredListOnlyToTypeInto(const StoredListOnlyToTypeInto&) = delete;
  StoredListOnlyToTypeInto& operator=(const StoredListOnlyToTypeInto&) = delete;
  bool stored() const { return stored_; }

 private:
  static constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";
  static constexpr wchar_t kValue[] = L"ListOnlyToTypeInto";
  bool made_key_ = false;
  bool stored_ = false;
};

TEST(WindowListOnlyToTypeIntoE2eTest, StartsOnTheTopmostWindowToTypeInto) {
  TestWindow shown{L"keyrelay e2e shown", true};
  TestWindow hidden{L"keyrelay e2e hidden", false};
  StoredListOnlyToTypeInto option;
  ASSERT_TRUE(option.stored());
  Keyrelay app;
  ASSERT_TRUE(app.ready()) << "keyrelay's window did not come up";
  ASSERT_TRUE(app.refresh_until_listed(L"keyrelay e2e shown"));
  HWND list = app.control("lstWindow");
  const std::vector<std::wstring> entries = list_entries(list);
  for (const wchar_t* left_out : {L"Form1", L"keyrelay e2e hidden", L"Default IME"}) {
    EXPECT_EQ(std::find(entries.begin(), entries.end(), left_out), entries.end()) << narrow(left_out);
  }
  // Entry 0, selected, is the first window from the top of the Z order that a user would type
  // into: every titled window above it is keyrelay's, hidden, or the input method's.
  EXPECT_EQ(list_selection(list), 0);
  HWND first = window_from_decimal(app.text("txtHwnd"));
  ASSERT_NE(first, nullptr) << narrow(app.text("txtHwnd"));
  EXPECT_EQ(trimmed(title_of(first)), entries[0]);
  EXPECT_TRUE(IsWindowVisible(first));
  DWORD keyrelay_process = 0;
  GetWindowThreadProcessId(app.form(), &keyrelay_process);
  for (HWND above = GetTopWindow(nullptr); above != nullptr && above != first;
       above = GetWindow(above, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(above, &process);
    const bool passed_over = title_of(above).empty() || !IsWindowVisible(above) ||
                             process == keyrelay_process || class_of(above) == L"IME";
    EXPECT_TRUE(passed_over) << "above the first entry: " << narrow(title_of(above));
  }
}

}  // namespace
}  // namespace keyrelay::e2e
