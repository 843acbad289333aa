// A click on keyrelay's title bar stops what keyrelay is about to type or is typing, as a click
// inside its window does: the progress in the title bar says "click here to stop", and the
// title bar is where that text stands. Driven as a person does it, with a real click on the
// caption of keyrelay.exe's window while a long send waits in a pause, and while the wait
// before typing counts down.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "e2e/app_driver.h"
#include "target/target_client.h"

namespace keyrelay::e2e {
namespace {

using testing::TargetProcess;

constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

// The wait before typing, stored as the window menu stores it, for the next keyrelay started.
void store_wait_before_typing(DWORD seconds) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"WaitBeforeTypingS", 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&seconds), sizeof(seconds));
  RegCloseKey(key);
}

// A point of `window`'s caption where the window itself says it is the caption (not its icon,
// a button or the frame), found by asking it as the system does before a click.
std::optional<POINT> caption_point(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const int middle =
      frame.top + GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = (frame.left + frame.right) / 2; x > frame.left; x -= 4) {
    DWORD_PTR hit = HTNOWHERE;
    SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, middle), SMTO_BLOCK, kPatienceMs,
                        &hit);
    if (hit == HTCAPTION) return POINT{x, middle};
  }
  return std::nullopt;
}

// Waits until keyrelay's title starts with `start`; its title as it last read.
bool title_starts_with(HWND form, std::wstring_view start, std::wstring* title) {
  return wait_until([&] {
    *title = title_of(form);
    return title->starts_with(start);
  });
}

class TitleBarStopE2eTest : public ::testing::Test {
 protected:
  TitleBarStopE2eTest() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }
  ~TitleBarStopE2eTest() override {
    app_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  }

  // keyrelay beside the target, the target's handle in the box and `text` composed.
  void start(const std::wstring& text) {
    std::string problem;
    target_ = TargetProcess::launch({}, &problem);
    ASSERT_NE(target_, nullptr) << problem;
    app_.emplace();
    ASSERT_TRUE(app_->ready()) << "keyrelay's window did not come up";
    app_->place_beside(target_->window());
    ASSERT_TRUE(app_->type_handle(decimal(target_->window())));
    // Composed by hand this would take a hundred clicks; what is typed is all the same.
    SendMessageTimeoutW(app_->control("Text1"), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(text.c_str()), SMTO_BLOCK, kPatienceMs, nullptr);
    ASSERT_EQ(app_->composed(), text);
  }

  // Clicks keyrelay's caption; false when it has none to click.
  bool click_title_bar() {
    const std::optional<POINT> point = caption_point(app_->form());
    if (!point) return false;
    click_at(*point);
    return true;
  }

  std::unique_ptr<TargetProcess> target_;
  std::optional<Keyrelay> app_;
};

TEST_F(TitleBarStopE2eTest, AClickOnTheTitleBarStopsALongSend) {
  ASSERT_NO_FATAL_FAILURE(start(L"ab{DELAY 8000}cd"));
  app_->click("cmdSendKeys");
  ASSERT_TRUE(target_->wait_for_chars(2));
  std::wstring title;
  ASSERT_TRUE(title_starts_with(app_->form(), L"Form1 - typing 2 of 4 characters", &title))
      << narrow(title);
  const DWORD clicked = GetTickCount();
  ASSERT_TRUE(click_title_bar()) << "no caption to click in keyrelay's title bar";
  HWND box = nullptr;
  ASSERT_TRUE(wait_until([&] { return (box = message_box_of(app_->form())) != nullptr; }))
      << "no message after the click; the title reads " << narrow(title_of(app_->form()));
  // Well before the pause would have ended by itself.
  EXPECT_LT(GetTickCount() - clicked, 6000u);
  const std::wstring message = message_box_text(box);
  EXPECT_NE(message.find(L"you clicked keyrelay's window. 2 of 4 characters were typed"),
            std::wstring::npos)
      << narrow(message);
  EXPECT_TRUE(dismiss_message_box(box));
  target_->wait_until_quiet(300);
  EXPECT_EQ(target_->chars(), L"ab");
  EXPECT_EQ(title_of(app_->form()), L"Form1");
}

TEST_F(TitleBarStopE2eTest, AClickOnTheTitleBarCancelsTheCountdown) {
  store_wait_before_typing(5);
  ASSERT_NO_FATAL_FAILURE(start(L"hi"));
  app_->click("cmdSendKeys");
  std::wstring title;
  ASSERT_TRUE(title_starts_with(app_->form(), L"Typing in ", &title)) << narrow(title);
  ASSERT_TRUE(click_title_bar()) << "no caption to click in keyrelay's title bar";
  EXPECT_TRUE(wait_until([&] { return title_of(app_->form()) == L"Form1"; }, 3000))
      << "the countdown went on: " << narrow(title_of(app_->form()));
  // Past the end of the countdown it would have finished: nothing arrives.
  settle(6000);
  target_->wait_until_quiet(300);
  EXPECT_EQ(target_->char_count(), 0u) << narrow(target_->chars());
  EXPECT_EQ(message_box_of(app_->form()), nullptr);
}

}  // namespace
}  // namespace keyrelay::e2e
