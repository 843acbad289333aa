// keyrelay's items in the real window menu of the real main window: their text and order after
// the system's own items, their check marks, and a choice arriving as the system's command.

#include "app/window_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_menu/options_menu.h"
#include "support/fake_settings_store.h"
#include "platform/win32/wide_text.h"
#include "support/win32/main_window.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::app::WindowMenu;

// Reads the system menu of the real main window and compares it with the table from menu_items(),
// then sends WM_SYSCOMMAND and checks the marks, the send options and the stored values. menu_of
// copies the menu into plain records, our_items cuts away the system's part, and checked_labels
// keeps what is marked. Each test makes its WindowMenu in its own body, and the first one fills
// the store before that, because the stored choices are applied when the menu is made.
struct ShownItem {
  std::string label;  // "-" for a separator
  bool radio = false;
  bool checked = false;
};

std::vector<ShownItem> menu_of(HWND window) {
  // FALSE asks for the window's own copy of the menu, with the items added to it; TRUE would reset
  // it to the system's default.
  HMENU menu = GetSystemMenu(window, FALSE);
  std::vector<ShownItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t label[128]{};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // The type and the text are asked for by separate flags, so a separator and its missing label
    // can be told apart.
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = label;
    // The size includes the closing zero, so a label longer than 127 characters would be cut and
    // fail its comparison.
    info.cch = 128;
    // TRUE makes the number a position; otherwise it would be taken as a command id.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    ShownItem item;
    item.label = (info.fType & MFT_SEPARATOR) ? "-" : to_utf8(platform::win32::from_wide(label));
    item.radio = (info.fType & MFT_RADIOCHECK) != 0;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    items.push_back(item);
  }
  return items;
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(main_.ready()); }

  // keyrelay's items, from the separator that starts them; empty if they are not in the menu.
  std::vector<ShownItem> our_items() const {
    const std::vector<ShownItem> all = menu_of(main_.hwnd());
    // Starts at 1 because each step also looks at the item before it.
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (all[i].label == "Typing: Automatic" && all[i - 1].label == "-") {
        // The separator stands at i - 1, so i must be at least 2 for one item of the system's to
        // come before it.
        EXPECT_GE(i, 2u) << "the system's own items come first";
        // The copy starts after the separator, so its first entry is "Typing: Automatic" and its
        // indexes match those of menu_items().
        return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
      }
    }
    return {};
  }

  // Keeps the menu's order, so the tests compare order as well as content. Each group gives one
  // label, and a switch such as "Always on top" appears only when it is on.
  std::vector<std::string> checked_labels() const {
    std::vector<std::string> out;
    for (const ShownItem& item : our_items()) {
      if (item.checked) out.push_back(item.label);
    }
    return out;
  }

  // Declared before the window, so it is destroyed after it.
  keyrelay::testing::FakeSettingsStore store_;
  keyrelay::testing::MainWindowUnderTest main_;
};

TEST_F(WindowMenuTest, TheItemsFollowTheSystemsOwnWithTheStoredChoicesChecked) {
  store_.values = {{"SizePercent", 150}, {"AlwaysOnTop", 1}, {"TypingMode", 2}};
  WindowMenu menu(main_.window(), store_);

  const std::vector<ShownItem> shown = our_items();
  const auto table = main_window::menu_items();
  ASSERT_EQ(shown.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const main_window::MenuItem& item = table[i];
    EXPECT_EQ(shown[i].label, item.separator() ? "-" : std::string(item.label));
    if (!item.separator()) {
      EXPECT_EQ(shown[i].radio, item.in_group()) << item.label;
    }
  }
  EXPECT_EQ(checked_labels(), (std::vector<std::string>{"Typing: Keys only", "Key delay: none",
                                                        "Wait before typing: none", "150 %",
                                                        "Hover to press: off",
                                                        "Scan with one switch: off",
                                                        "Scan order: rows",
                                                        "Always on top"}));
  EXPECT_TRUE(GetWindowLongW(main_.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(main_.form().send_options().mode, delivery::TypingMode::KeysOnly);
  EXPECT_TRUE(store_.writes.empty());
}

TEST_F(WindowMenuTest, AChoiceArrivesAsTheSystemsCommandAndMovesTheCheck) {
  WindowMenu menu(main_.window(), store_);
  auto id_of = [](std::string_view label) {
    for (const main_window::MenuItem& item : main_window::menu_items()) {
      if (item.label == label) return static_cast<WPARAM>(item.id);
    }
    return WPARAM{0};
  };
  // The system may set the low four bits of the command; they are not part of it.
  SendMessageW(main_.hwnd(), WM_SYSCOMMAND, id_of("Key delay: 100 ms") | 0x2, 0);
  SendMessageW(main_.hwnd(), WM_SYSCOMMAND, id_of("Type + ^ % ~ ( ) { } [ ] as themselves"), 0);
  EXPECT_EQ(checked_labels(), (std::vector<std::string>{"Typing: Automatic", "Key delay: 100 ms",
                                                        "Wait before typing: none", "Size 100 %",
                                                        "Hover to press: off",
                                                        "Scan with one switch: off",
                                                        "Scan order: rows",
                                                        "Type + ^ % ~ ( ) { } [ ] as themselves"}));
  EXPECT_EQ(main_.form().send_options().key_delay_ms, 100);
  EXPECT_EQ(store_.values, (std::map<std::string, std::uint32_t, std::less<>>{
                               {"KeyDelayMs", 100}, {"LiteralReserved", 1}}));

  SendMessageW(main_.hwnd(), WM_SYSCOMMAND, id_of("Keystroke notation\xE2\x80\xA6"), 0);
  ASSERT_NE(menu.notation_window(), nullptr);
  EXPECT_TRUE(IsWindowVisible(menu.notation_window()));
  EXPECT_EQ(GetWindow(menu.notation_window(), GW_OWNER), main_.hwnd());
}

}  // namespace
}  // namespace keyrelay::main_window::win32
