// The clipboard hotkey's item in the real window menu: on, it holds Ctrl+Shift+Alt+V for
// keyrelay; off, it gives it back; taken by another program, the item says so and stays off.

#include "clipboard_hotkey/win32/clipboard_hotkey.h"

#include <gtest/gtest.h>

#include <string>

#include "window_menu/options_menu.h"
#include "app/window_menu.h"
#include "platform/win32/wide_text.h"
#include "support/fake_settings_store.h"
#include "support/win32/main_window.h"

namespace keyrelay::main_window::win32 {
namespace {

using keyrelay::app::WindowMenu;
using keyrelay::clipboard_hotkey::win32::ClipboardHotkey;

// Each test builds a WindowMenu on the fixture's real window over a fake settings store and clicks
// the item by sending WM_SYSCOMMAND with its id. The outcome is then read from outside the menu's
// code: the label and check mark from the system menu, the chord by trying to register it, the
// setting from the store. The id is looked up by label, so the text here must match the item's in
// menu_items() exactly. In the refused case another window takes the chord before the WindowMenu
// is built.
constexpr std::string_view kLabel = "Type the clipboard with Ctrl+Shift+Alt+V";

int item_id() {
  for (const MenuItem& item : menu_items()) {
    if (item.label == kLabel) return item.id;
  }
  return 0;
}

// The item as the window menu shows it.
struct Shown {
  std::string label;
  bool checked = false;
};
Shown shown_item(HWND window) {
  wchar_t label[160]{};
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_STRING;
  info.dwTypeData = label;
  // Counts characters, not bytes, and must stay within the size of `label`; a longer item text is
  // cut to 159 characters and the terminator.
  info.cch = 160;
  // The first FALSE asks for the window's own copy of the menu, where TRUE would reset it to the
  // default; the second says the item is given by id, not by position.
  GetMenuItemInfoW(GetSystemMenu(window, FALSE), static_cast<UINT>(item_id()), FALSE, &info);
  return {to_utf8(platform::win32::from_wide(label)), (info.fState & MFS_CHECKED) != 0};
}

// Whether another window could take the chord now.
bool chord_is_free() {
  HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  // Trying is the test: registration fails while another window holds the same chord.
  const bool free = RegisterHotKey(probe, 1, ClipboardHotkey::kModifiers, ClipboardHotkey::kKey);
  // Without this the probe would itself hold the chord it was asking about.
  if (free) UnregisterHotKey(probe, 1);
  DestroyWindow(probe);
  return free;
}

class ClipboardHotkeyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(main_.ready()); }
  keyrelay::testing::FakeSettingsStore store_;
  keyrelay::testing::MainWindowUnderTest main_;
};

TEST_F(ClipboardHotkeyTest, OnHoldsTheChordAndOffGivesItBack) {
  WindowMenu menu(main_.window(), store_);
  EXPECT_FALSE(shown_item(main_.hwnd()).checked);
  EXPECT_TRUE(chord_is_free());
  // SendMessageW returns only once the window has handled the command, so the checks can follow
  // without pumping messages.
  SendMessageW(main_.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(item_id()), 0);
  EXPECT_TRUE(shown_item(main_.hwnd()).checked);
  EXPECT_FALSE(chord_is_free());
  // at() throws when the setting was never written, which fails the test too.
  EXPECT_EQ(store_.values.at("ClipboardHotkey"), 1u);
  SendMessageW(main_.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(item_id()), 0);
  EXPECT_FALSE(shown_item(main_.hwnd()).checked);
  EXPECT_TRUE(chord_is_free());
}

TEST_F(ClipboardHotkeyTest, TakenByAnotherProgramTheItemSaysSoAndStaysOff) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(RegisterHotKey(other, 7, ClipboardHotkey::kModifiers, ClipboardHotkey::kKey));
  // Stored as on, so the menu wants the chord from the start and meets the refusal before any
  // click.
  store_.values = {{"ClipboardHotkey", 1}};
  {
    WindowMenu menu(main_.window(), store_);
    const Shown at_start = shown_item(main_.hwnd());
    EXPECT_FALSE(at_start.checked);
    EXPECT_EQ(at_start.label, std::string(kLabel) + " (another program has taken Ctrl+Shift+Alt+V)");

    // Has to exist before the click: the message box is modal, and SendMessageW does not return
    // until it is closed.
    keyrelay::testing::MessageBoxCloser closer(main_.hwnd());
    SendMessageW(main_.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(item_id()), 0);
    EXPECT_FALSE(shown_item(main_.hwnd()).checked);
    ASSERT_EQ(closer.messages().size(), 1u);
    EXPECT_EQ(closer.messages()[0],
              platform::win32::to_wide(to_text(kLabel) +
                                       u": another program has taken Ctrl+Shift+Alt+V"));
    EXPECT_EQ(store_.writes.size(), 0u);  // stays as it was stored
  }
  UnregisterHotKey(other, 7);
  DestroyWindow(other);
}

}  // namespace
}  // namespace keyrelay::main_window::win32
