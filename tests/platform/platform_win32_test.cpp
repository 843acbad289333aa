// The shared Win32 floor under Wine: the error read at the failing call, the wait that keeps
// answering messages other threads send, and the wait for keys to be let go.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wait.h"
#include "platform/win32/wide_text.h"
#include "support/win32/desktop.h"

namespace keyrelay::platform::win32 {
namespace {

TEST(Win32Error, KeepsTheCodeOfTheFailingCallAndNamesIt) {
  ASSERT_EQ(GetFileAttributesW(L"keyrelay-no-such-file.txt"), INVALID_FILE_ATTRIBUTES);
  const Win32Error error = Win32Error::last(L"GetFileAttributesW");
  SetLastError(ERROR_SUCCESS);  // what a later call does to the thread's code
  EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const std::wstring message = error.message();
  EXPECT_EQ(message.rfind(L"GetFileAttributesW failed: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::wstring(L"GetFileAttributesW failed: ").size());
  EXPECT_NE(message.back(), L'.');  // the caller ends the sentence
  EXPECT_EQ(error.text(), from_wide(message));
}

TEST(Win32Error, WithoutASystemMessageGivesTheCode) {
  EXPECT_EQ(Win32Error(L"Call", 0xE0001234).message(), L"Call failed (error 3758101044)");
}

TEST(WaitAnsweringSentMessages, AnswersAnotherThreadsSendMessageWhileWaiting) {
  OwnedWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(window);
  std::atomic<bool> answered{false};
  std::thread sender([&] {
    DWORD_PTR result = 0;
    // A wait that did not answer would leave this call hanging until its timeout.
    if (SendMessageTimeoutW(window.get(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0) {
      answered = true;
    }
  });
  const DWORD start = GetTickCount();
  while (!answered && GetTickCount() - start < 5000) wait_answering_sent_messages(20);
  sender.join();
  EXPECT_TRUE(answered);
}

TEST(WaitAnsweringSentMessages, LeavesPostedMessagesQueued) {
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 7, 0));
  wait_answering_sent_messages(30);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

// A window of another thread that takes the keyboard focus when told to, as a target does
// when it comes to the front. (Wine reports no change of the foreground, and none for a
// window of another process that is activated from outside, only a thread's own focus
// changes; Windows reports both.)
class FocusTaker {
 public:
  FocusTaker() {
    thread_ = std::thread([this] {
      HWND windows[2];
      for (HWND& window : windows) {
        window = CreateWindowExW(0, L"STATIC", L"keyrelay watch", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
      }
      SetForegroundWindow(windows[0]);
      window_ = windows[0];
      int next = 1;
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_APP) {
          SetForegroundWindow(windows[next]);
          next = 1 - next;
        }
        DispatchMessageW(&message);
      }
      for (HWND window : windows) DestroyWindow(window);
    });
    while (window_ == nullptr) Sleep(1);
    thread_id_ = GetWindowThreadProcessId(window_, nullptr);
  }
  ~FocusTaker() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  void take_focus() { PostThreadMessageW(thread_id_, WM_APP, 0, 0); }

 private:
  std::atomic<HWND> window_{nullptr};
  DWORD thread_id_ = 0;
  std::thread thread_;
};

TEST(WindowChangeWatch, EndsTheWaitWhenTheFocusChanges) {
  FocusTaker taker;
  WindowChangeWatch watch;
  watch.wait(100);  // whatever was reported before is used up
  std::thread later([&] {
    Sleep(300);
    taker.take_focus();
  });
  const DWORD start = GetTickCount();
  watch.wait(20000);
  const DWORD waited = GetTickCount() - start;
  later.join();
  // Woken by the change, long before the wait would have ended by itself.
  EXPECT_LT(waited, 10000u);
}

TEST(WindowChangeWatch, SeesAChangeThatCameBeforeTheWait) {
  FocusTaker taker;
  WindowChangeWatch watch;
  watch.wait(100);
  taker.take_focus();
  Sleep(200);  // reported while this thread was not waiting
  const DWORD start = GetTickCount();
  watch.wait(20000);
  EXPECT_LT(GetTickCount() - start, 10000u);
}

TEST(WindowChangeWatch, WithoutAChangeWaitsTheWholeTime) {
  WindowChangeWatch watch;
  watch.wait(100);
  const DWORD start = GetTickCount();
  watch.wait(300);
  EXPECT_GE(GetTickCount() - start, 290u);
}

void send_key(WORD key, bool up) {
  INPUT input = keyrelay::testing::key_event(key, up);
  SendInput(1, &input, sizeof(INPUT));
}

bool any_down(std::initializer_list<int> keys) {
  for (const int key : keys) {
    if (GetAsyncKeyState(key) & 0x8000) return true;
  }
  return false;
}

// A chord as a hand holds it, one side of each modifier (the hook tells the sides apart), let
// go one key after another by another thread: quickly, and with the last keys held for longer
// than the wait looks without pause after the first key-up, so it has to hear of them again.
class WaitUntilKeysUpLettingGo : public ::testing::TestWithParam<std::vector<DWORD>> {};

TEST_P(WaitUntilKeysUpLettingGo, EndsOnlyOnceTheLastKeyIsUpInTheSystemsOwnState) {
  const WORD chord[] = {VK_LCONTROL, VK_RSHIFT, VK_MENU, 'V'};
  const std::vector<DWORD> pauses = GetParam();
  for (const WORD key : chord) send_key(key, false);
  ASSERT_TRUE(any_down({VK_CONTROL, VK_SHIFT, VK_MENU, 'V'}));
  std::atomic<int> let_go{0};
  std::thread hand([&] {
    for (std::size_t i = 0; i < 4; ++i) {
      Sleep(pauses[i]);
      ++let_go;  // before the key-up, which the wait may hear of at once
      send_key(chord[i], true);
    }
  });
  const bool up = wait_until_keys_up({VK_CONTROL, VK_SHIFT, VK_MENU, 'V'}, 20000);
  const int let_go_then = let_go;
  const bool down_then = any_down({VK_CONTROL, VK_SHIFT, VK_MENU, 'V'});
  hand.join();
  EXPECT_TRUE(up);
  EXPECT_EQ(let_go_then, 4);
  EXPECT_FALSE(down_then);
}

INSTANTIATE_TEST_SUITE_P(Pauses, WaitUntilKeysUpLettingGo,
                         ::testing::Values(std::vector<DWORD>{150, 30, 30, 30},
                                           std::vector<DWORD>{150, 150, 400, 400}));

TEST(WaitUntilKeysUp, GivesUpAtItsLimitWhileAKeyStaysDown) {
  send_key(VK_SHIFT, false);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(wait_until_keys_up({VK_CONTROL, VK_SHIFT}, 300));
  EXPECT_GE(GetTickCount() - start, 290u);
  EXPECT_TRUE(any_down({VK_SHIFT}));
  send_key(VK_SHIFT, true);
  EXPECT_TRUE(wait_until_keys_up({VK_CONTROL, VK_SHIFT}, 5000));
  EXPECT_FALSE(any_down({VK_SHIFT}));
}

TEST(OwnedFont, NeverDeletesTheStockFont) {
  const HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  { OwnedFont font(stock); }
  LOGFONTW info{};
  EXPECT_GT(GetObjectW(stock, sizeof(info), &info), 0);
}

}  // namespace
}  // namespace keyrelay::platform::win32
