// The clipboard hotkey of keyrelay.exe, pressed as a person presses it: Ctrl, Shift, Alt and V
// held down together for half a second by real key events, then let go. The clipboard's text
// arrives in Wine's Notepad in front, only after the keys are up; off, or with keyrelay itself
// or a window waiting for its dialog in front, nothing is typed.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "e2e/app_driver.h"

namespace keyrelay::e2e {
namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

void store_hotkey_on() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExW(key, L"ClipboardHotkey", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on),
                 sizeof(on));
  RegCloseKey(key);
}

// Ctrl, Shift, Alt and V down one after another, held for half a second, and let go in the
// order a hand lets go. `while_held` runs while they are down.
template <typename WhileHeld>
void press_hotkey(WhileHeld while_held) {
  const WORD keys[] = {VK_CONTROL, VK_SHIFT, VK_MENU, 'V'};
  for (const WORD key : keys) {
    INPUT down = key_input(key, false);
    SendInput(1, &down, sizeof(INPUT));
    pump(30);
  }
  pump(500);
  while_held();
  for (const WORD key : {WORD{'V'}, WORD{VK_CONTROL}, WORD{VK_MENU}, WORD{VK_SHIFT}}) {
    INPUT up = key_input(key, true);
    SendInput(1, &up, sizeof(INPUT));
    pump(30);
  }
}
void press_hotkey() {
  press_hotkey([] {});
}

bool bring_to_front(HWND window) {
  SetForegroundWindow(window);
  return wait_until([&] { return GetForegroundWindow() == window; });
}

class HotkeyE2eTest : public ::testing::Test {
 protected:
  HotkeyE2eTest() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }
  ~HotkeyE2eTest() override {
    app_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  }

  // keyrelay started with the hotkey on or off, beside a Notepad in front.
  void start(bool hotkey_on) {
    ASSERT_TRUE(notepad_.ready()) << "Notepad did not start";
    if (hotkey_on) store_hotkey_on();
    app_.emplace();
    ASSERT_TRUE(app_->ready()) << "keyrelay's window did not come up";
    app_->place_beside(notepad_.window());
    click(notepad_.edit());
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == notepad_.window(); }));
    settle_after_click();
  }

  // A click moves the display's focus too, and Wine then reads the modifiers' state back from
  // the display, where no key is down: a chord pressed in that moment loses its modifiers. A
  // person's hand takes longer than that from the mouse to the keys.
  static void settle_after_click() { settle(700); }

  // The message keyrelay shows, once it shows one; dismissed.
  std::wstring message_shown() {
    HWND box = nullptr;
    wait_until([&] { return (box = message_box_of(app_->form())) != nullptr; });
    if (box == nullptr) return {};
    const std::wstring text = message_box_text(box);
    dismiss_message_box(box);
    return text;
  }

  Notepad notepad_;
  std::optional<Keyrelay> app_;
};

TEST_F(HotkeyE2eTest, OffTypesNothing) {
  start(false);
  ASSERT_TRUE(put_on_clipboard(L"not to be typed"));
  press_hotkey();
  settle(1000);
  EXPECT_EQ(notepad_.text(), L"");
  EXPECT_EQ(message_box_of(app_->form()), nullptr);
}

TEST_F(HotkeyE2eTest, OnTypesTheClipboardAsItStandsIntoNotepadOnceTheKeysAreUp) {
  start(true);
  const std::wstring text = L"Hello, world+1 (x)\r\n~{y}%^ 2";
  ASSERT_TRUE(put_on_clipboard(text));
  press_hotkey([&] {
    // Held: nothing yet.
    EXPECT_EQ(notepad_.text(), L"");
  });
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == text; }))
      << "Notepad holds \"" << narrow(notepad_.text()) << "\"";
  EXPECT_EQ(GetForegroundWindow(), notepad_.window());
  EXPECT_EQ(message_box_of(app_->form()), nullptr);
  // keyrelay's own text is not what was typed, and stays as it was.
  EXPECT_EQ(app_->composed(), L"");
  for (const int key : {VK_CONTROL, VK_SHIFT, VK_MENU, static_cast<int>('V')}) {
    EXPECT_EQ(GetAsyncKeyState(key) & 0x8000, 0) << "key " << key << " left down";
  }
}

// keyrelay makes the send ready while the keys are held, for the window then in front; another
// window brought to the front before they are let go gets the text, the first one nothing.
TEST_F(HotkeyE2eTest, AWindowBroughtToTheFrontWhileTheKeysAreHeldGetsTheClipboard) {
  Notepad second;
  ASSERT_TRUE(second.ready()) << "the second Notepad did not start";
  move_window(second.window(), 20, 660, 520, 300);
  start(true);
  const std::wstring text = L"to the window in front";
  ASSERT_TRUE(put_on_clipboard(text));
  press_hotkey([&] { ASSERT_TRUE(bring_to_front(second.window())); });
  EXPECT_TRUE(wait_until([&] { return second.text() == text; }))
      << "the second Notepad holds \"" << narrow(second.text()) << "\"";
  settle(300);
  EXPECT_EQ(notepad_.text(), L"");
  EXPECT_EQ(message_box_of(app_->form()), nullptr);
}

TEST_F(HotkeyE2eTest, RefusesAWindowInFrontThatWaitsForItsDialog) {
  start(true);
  ASSERT_TRUE(put_on_clipboard(L"not for the dialog"));
  // A program whose window is disabled while its "save changes?" box is open, the window
  // itself brought to the front.
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring ready = std::wstring(folder) + L"keyrelay-hotkey-dialog.txt";
  DeleteFileW(ready.c_str());
  Program program(L"\"" + build_folder() + L"keyrelay_fault_window.exe\" \"" + ready + L"\" dialog");
  long window = 0, edit = 0, dialog = 0;
  ASSERT_TRUE(wait_until([&] {
    FILE* file = _wfopen(ready.c_str(), L"r");
    if (file == nullptr) return false;
    const int read = std::fscanf(file, "%ld %ld %ld", &window, &edit, &dialog);
    std::fclose(file);
    return read == 3;
  }));
  const HWND owner = window_from_decimal(std::to_wstring(window));
  const HWND box = window_from_decimal(std::to_wstring(dialog));
  ASSERT_TRUE(bring_to_front(owner));
  press_hotkey();
  const std::wstring message = message_shown();
  EXPECT_NE(message.find(L"is waiting for its dialog"), std::wstring::npos) << narrow(message);
  EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the dialog was answered";
  EXPECT_EQ(text_of(window_from_decimal(std::to_wstring(edit))), L"");
  DeleteFileW(ready.c_str());
}

TEST_F(HotkeyE2eTest, TypesNothingWithKeyrelayInFront) {
  start(true);
  ASSERT_TRUE(put_on_clipboard(L"not into keyrelay"));
  ASSERT_TRUE(app_->bring_to_front());
  settle_after_click();
  press_hotkey();
  const std::wstring message = message_shown();
  EXPECT_NE(message.find(L"keyrelay's own window is in front"), std::wstring::npos)
      << narrow(message);
  EXPECT_EQ(app_->composed(), L"");
  EXPECT_EQ(notepad_.text(), L"");
}

}  // namespace
}  // namespace keyrelay::e2e
