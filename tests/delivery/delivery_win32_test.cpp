// The send and the copy from the real main window under Wine, into a target program of its
// own process (tests/target): what arrives, what the guards show, and the clipboard.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "delivery/win32/clipboard_win32.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "target/target_client.h"
#include "platform/win32/wide_text.h"
#include "window_access/win32/window_system_win32.h"

namespace keyrelay::testing {
namespace {

using delivery::ClipboardResult;

// Returns null if the program did not start. The EXPECT records why but cannot stop the tests, so
// SetUp checks the pointers again.
std::unique_ptr<TargetProcess> launch_target(bool edit) {
  std::string problem;
  auto target = TargetProcess::launch({.title = edit ? L"keyrelay target (edit)" : L"keyrelay target",
                                       .edit = edit},
                                      &problem);
  EXPECT_NE(target, nullptr) << problem;
  return target;
}

// The two target programs are shared by a whole suite, while the main window and its message box
// watcher are new for each test. What a test leaves in a target therefore has to be cleared in
// SetUp.
class DeliveryWin32Test : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // Ownership passes to plain static pointers, which TearDownTestSuite deletes. gtest runs this
    // pair for the derived guard suite as well, so that suite gets two processes of its own.
    edit_target_ = launch_target(true).release();
    recording_target_ = launch_target(false).release();
  }
  static void TearDownTestSuite() {
    delete edit_target_;
    delete recording_target_;
  }

  void SetUp() override {
    // Comes first because the lines below use the pointers: a target that failed to start then
    // fails the test instead of crashing it.
    ASSERT_NE(edit_target_, nullptr);
    ASSERT_NE(recording_target_, nullptr);
    window_ = std::make_unique<MainWindowUnderTest>();
    ASSERT_TRUE(window_->ready());
    // Made after the window because it needs the window's handle.
    watcher_ = std::make_unique<MessageBoxCloser>(window_->hwnd());
    SetWindowTextW(edit_target_->edit(), L"");
    // The targets outlive the test, so events recorded for an earlier one are dropped before this
    // one begins.
    edit_target_->clear();
    recording_target_->clear();
  }
  void TearDown() override {
    // Ends the watcher while the window whose handle it was given still exists.
    watcher_.reset();
    window_.reset();
  }

  HWND control(std::string_view name) const { return window_->control(name); }
  void compose(const std::wstring& text) { SetWindowTextW(control("Text1"), text.c_str()); }
  // Writes the handle as a decimal number, the form a user would type. The overload below takes
  // text as it stands, so the guard cases can also enter things that are no handle.
  void handle_box(HWND window) { handle_box(std::to_wstring(window_access::win32::from_hwnd(window))); }
  void handle_box(const std::wstring& text) { SetWindowTextW(control("txtHwnd"), text.c_str()); }

  void click_button(std::string_view name, DWORD pump_ms = 200) {
    window_->click_button(name, pump_ms);
  }

  static TargetProcess* edit_target_;
  static TargetProcess* recording_target_;
  std::unique_ptr<MainWindowUnderTest> window_;
  std::unique_ptr<MessageBoxCloser> watcher_;
};

TargetProcess* DeliveryWin32Test::edit_target_ = nullptr;
TargetProcess* DeliveryWin32Test::recording_target_ = nullptr;

TEST_F(DeliveryWin32Test, TheComposedTextArrivesExactlyInTheTargetsEditBox) {
  // CR LF, characters no key of the layout types, a surrogate pair, brackets typed as
  // themselves, and reserved characters in braces.
  const std::wstring composed =
      L"Hello, World!\r\nSecond line: caf\u00e9 \u20ac \U0001F600 [x] {+}1 {(}a{)} {~}";
  const std::wstring arrives =
      L"Hello, World!\r\nSecond line: caf\u00e9 \u20ac \U0001F600 [x] +1 (a) ~";
  compose(composed);
  handle_box(edit_target_->edit());
  click_button("cmdSendKeys");
  // The keys reach another process, which handles them in its own time, so the text is polled for
  // up to 15 seconds. A fixed pause would be too short on a slow machine or waste time on a fast
  // one.
  EXPECT_TRUE(wait_until([&] { return edit_target_->edit_text() == arrives; }, 15000))
      << "arrived: " << to_utf8(platform::win32::from_wide(edit_target_->edit_text()));
  // gtest evaluates the streamed part only when the check fails, that is when there is a message,
  // so at(0) has an element to read.
  EXPECT_TRUE(watcher_->messages().empty()) << to_utf8(platform::win32::from_wide(watcher_->messages().at(0)));
  // Sending leaves the composed text in its box unchanged.
  EXPECT_EQ(text_of(control("Text1")), composed);
  EXPECT_EQ(GetForegroundWindow(), edit_target_->window());
  EXPECT_FALSE(any_modifier_down());
}

TEST_F(DeliveryWin32Test, ModifiedKeysArriveAsRealKeyCombinations) {
  // "+" holds Shift, "^" Ctrl and "%" Alt for what follows, and they combine, as in ^+x. The
  // brackets in ^(ab) keep Ctrl down for both letters.
  compose(L"+a^c%f^+x^(ab){LEFT}{F5}");
  handle_box(recording_target_->window());
  click_button("cmdSendKeys");
  recording_target_->wait_until_quiet();

  struct Seen {
    unsigned vk;
    const char* held;
  };
  std::vector<std::pair<unsigned, std::string>> keys;
  std::vector<unsigned> chars;
  std::vector<unsigned> sys_chars;
  int modifier_downs = 0;
  int modifier_ups = 0;
  for (const TargetEvent& e : recording_target_->events()) {
    // Modifier keys are counted apart from the others: the test asks that presses and releases
    // balance, not how many there were or in what order they came.
    const bool modifier = e.value == VK_SHIFT || e.value == VK_CONTROL || e.value == VK_MENU;
    if (e.kind == TargetEvent::Kind::Key && modifier) ++modifier_downs;
    if (e.kind == TargetEvent::Kind::Up && modifier) ++modifier_ups;
    if (e.kind == TargetEvent::Kind::Key && !modifier) {
      // Braces build the string from three single characters, one place each for Shift, Ctrl and
      // Alt, with "-" where the key is up. "SC-" means Shift and Ctrl.
      keys.emplace_back(e.value, std::string{e.shift ? 'S' : '-', e.ctrl ? 'C' : '-',
                                             e.alt ? 'A' : '-'});
    }
    if (e.kind == TargetEvent::Kind::Char) chars.push_back(e.value);
    if (e.kind == TargetEvent::Kind::SysChar) sys_chars.push_back(e.value);
  }
  const std::vector<std::pair<unsigned, std::string>> expected_keys{
      {'A', "S--"}, {'C', "-C-"}, {'F', "--A"}, {'X', "SC-"},
      {'A', "-C-"}, {'B', "-C-"}, {VK_LEFT, "---"}, {VK_F5, "---"}};
  EXPECT_EQ(keys, expected_keys);
  // Windows turns Alt+F into WM_SYSCHAR. Wine now and then posts WM_CHAR for it although the
  // key went down with Alt held (the key list above checks that), so either counts here.
  if (const auto f = std::find(chars.begin(), chars.end(), unsigned{'f'}); f != chars.end()) {
    // Copied before the erase, which makes the iterator invalid.
    sys_chars.push_back(*f);
    chars.erase(f);
  }
  // Ctrl with a letter arrives as the letter's place in the alphabet: C gives 3, X gives 0x18
  // (24), A gives 1 and B gives 2. Shift+A gives a plain "A", and Left and F5 give no character.
  EXPECT_EQ(chars, (std::vector<unsigned>{'A', 0x03, 0x18, 0x01, 0x02}));
  EXPECT_EQ(sys_chars, (std::vector<unsigned>{'f'}));
  EXPECT_EQ(modifier_downs, modifier_ups);
  EXPECT_FALSE(any_modifier_down());
  EXPECT_TRUE(watcher_->messages().empty());
}

TEST_F(DeliveryWin32Test, CopyPutsTheTextOnTheClipboardAndLeavesTheFocusOnTheButton) {
  // Holds the reserved characters without braces. Copying must hand them over as written, not as
  // notation.
  const std::wstring text = L"line one\r\nline two caf\u00e9 +^%(){}[]~";
  compose(text);
  click_button("Command51");
  EXPECT_TRUE(watcher_->messages().empty());
  EXPECT_EQ(GetFocus(), control("Command51"));
  EXPECT_EQ(text_of(control("Text1")), text);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  std::wstring got;
  if (data != nullptr) {
    // The text is copied while the memory is locked and before CloseClipboard, because the handle
    // belongs to the clipboard and must not be used after that.
    got = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  // Asked while the clipboard is still open, so no other program can replace its contents between
  // the two checks.
  const bool narrow = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
  CloseClipboard();
  EXPECT_EQ(got, text);
  EXPECT_TRUE(narrow) << "the system supplies the narrow text format";
}

// Holds the clipboard open from another thread for `hold_ms`.
class ClipboardHolder {
 public:
  // Returns only after the thread has tried to open the clipboard, so the caller's next line
  // really meets a held one. The test must still check opened(), since the attempt can fail.
  explicit ClipboardHolder(DWORD hold_ms)
      : thread_([this, hold_ms] {
          // A message-only window serves as the owner. It is created and destroyed on this thread,
          // as Windows lets a window be destroyed only by the thread that made it.
          HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       nullptr, nullptr);
          // Stored before `ready_`, so opened() already has its final value when the constructor
          // returns.
          opened_ = OpenClipboard(owner) != FALSE;
          ready_ = true;
          Sleep(hold_ms);
          if (opened_) CloseClipboard();
          DestroyWindow(owner);
        }) {
    while (!ready_) Sleep(1);
  }
  // Waits out the rest of the hold, so the clipboard is free again after the block and the thread
  // cannot outlive the flags it uses.
  ~ClipboardHolder() { thread_.join(); }
  bool opened() const { return opened_; }

 private:
  std::atomic<bool> ready_{false};
  std::atomic<bool> opened_{false};
  // Declared last on purpose: members are built in order and the thread uses both flags as soon as
  // it starts.
  std::thread thread_;
};

TEST(ClipboardWin32, WaitsBrieflyForAnotherProgramToCloseTheClipboard) {
  auto clipboard = delivery::win32::make_clipboard();
  {
    // Held for 100 ms, which put_text must outlast by trying again. Together with the 2000 ms case
    // below this puts its patience somewhere between the two.
    ClipboardHolder holder(100);
    ASSERT_TRUE(holder.opened());
    EXPECT_EQ(clipboard->put_text(u"after a moment").status, ClipboardResult::Status::Done);
  }
  {
    ClipboardHolder holder(2000);
    ASSERT_TRUE(holder.opened());
    const ClipboardResult result = clipboard->put_text(u"never");
    EXPECT_EQ(result.status, ClipboardResult::Status::Busy);
    EXPECT_NE(to_utf8(result.detail).find("OpenClipboard"), std::string::npos);
  }
}

// One reason for the main window to refuse a send. `arrange` gets the fixture, the main window and
// the target, sets up the situation and returns what goes into the handle box.
struct Guard {
  const char* name;
  // Arranges the refusal: returns the handle box text.
  std::function<std::wstring(DeliveryWin32Test&, HWND main, HWND target)> arrange;
  const wchar_t* composed;
  const char* message_part;
};

// Uses WithParamInterface because the base already derives from gtest's Test; TestWithParam would
// bring in a second copy of it.
class DeliveryGuardWin32Test : public DeliveryWin32Test,
                               public ::testing::WithParamInterface<Guard> {};

TEST_P(DeliveryGuardWin32Test, ShowsItsMessageAndTypesNothing) {
  const HWND target = recording_target_->window();
  const std::wstring handle_text = GetParam().arrange(*this, window_->hwnd(), target);
  compose(GetParam().composed);
  handle_box(handle_text);
  click_button("cmdSendKeys");
  // An ASSERT, because the message is read with at(0) below.
  ASSERT_TRUE(wait_until([&] { return !watcher_->messages().empty(); }, 5000));
  // Gives a second message box time to appear, so that the count of one further down means
  // something.
  pump_messages(100);
  // Undoes the MinimisedTarget case; the target is shared with the other cases of the suite.
  ShowWindow(target, SW_RESTORE);
  const std::string message = to_utf8(platform::win32::from_wide(watcher_->messages().at(0)));
  EXPECT_NE(message.find(GetParam().message_part), std::string::npos) << message;
  EXPECT_EQ(watcher_->messages().size(), 1u);
  // A stray key could still be on its way, so the recording is checked only once the target has
  // been quiet for 300 ms.
  recording_target_->wait_until_quiet(300);
  EXPECT_TRUE(recording_target_->events().empty());
  // After a refusal both boxes keep what the user entered, so it can be corrected and sent again.
  EXPECT_EQ(text_of(control("Text1")), GetParam().composed);
  EXPECT_EQ(text_of(control("txtHwnd")), handle_text);
  EXPECT_FALSE(any_modifier_down());
}

std::wstring decimal(HWND window) { return std::to_wstring(window_access::win32::from_hwnd(window)); }

// 2147483648 is one more than the largest signed 32-bit number. "ab(c" goes to a valid target, so
// the text is the only thing wrong there, and "character 3" shows that positions count from one.
INSTANTIATE_TEST_SUITE_P(
    Guards, DeliveryGuardWin32Test,
    ::testing::Values(
        Guard{"EmptyHandleBox", [](auto&, HWND, HWND) { return std::wstring(); }, L"a b",
              "There is no window handle"},
        Guard{"HandleBoxWithoutANumber", [](auto&, HWND, HWND) { return std::wstring(L"abc"); },
              L"a b", "The handle box holds \"abc\", which is not a number"},
        Guard{"HandleOutOfRange", [](auto&, HWND, HWND) { return std::wstring(L"2147483648"); },
              L"a b", "outside the range of window handles"},
        Guard{"NoSuchWindow", [](auto&, HWND, HWND) { return std::wstring(L"4"); }, L"a b",
              "No window has the handle 4"},
        Guard{"OwnWindow", [](auto&, HWND main, HWND) { return decimal(main); }, L" ~",
              "keyrelay's own windows"},
        Guard{"OwnSendButton",
              [](DeliveryWin32Test& fixture, HWND, HWND) {
                // A button has a handle of its own, so comparing with the main window's handle
                // alone would not catch this case.
                return decimal(fixture.control("cmdSendKeys"));
              },
              L" ~", "keyrelay's own windows"},
        Guard{"TextThatDoesNotParse", [](auto&, HWND, HWND target) { return decimal(target); },
              L"ab(c", "Unmatched ( at character 3"},
        Guard{"MinimisedTarget",
              [](auto&, HWND, HWND target) {
                ShowWindow(target, SW_MINIMIZE);
                // The window belongs to another process and may minimise a little later, so the
                // send must not start before IsIconic confirms it.
                wait_until([&] { return IsIconic(target) != FALSE; }, 3000);
                return decimal(target);
              },
              L"a b", "is minimised"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace keyrelay::testing
