#pragma once
// The real main window on the real Win32 services, as tests and benchmarks drive it in their
// own process, and the hand that answers the message boxes it shows.

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "delivery/clipboard.h"
#include "delivery/key_sink.h"
#include "main_window/win32/form1_window.h"
#include "pressing/win32/pressing_win32.h"
#include "window_access/window_system.h"

namespace keyrelay::testing {

using delivery::Clipboard;
using delivery::KeySink;
using main_window::Form1;
using window_access::WindowSystem;

class MainWindowUnderTest {
 public:
  // Creates the window (its load event runs), shows it and makes it the foreground window.
  MainWindowUnderTest();
  MainWindowUnderTest(const MainWindowUnderTest&) = delete;
  MainWindowUnderTest& operator=(const MainWindowUnderTest&) = delete;

  // False when the window could not be made or did not come to the front.
  bool ready() const { return window_ != nullptr && active_; }
  main_window::win32::Form1Window& window() { return *window_; }
  Form1& form() { return window_->form(); }
  HWND hwnd() const { return window_->hwnd(); }
  HWND control(std::string_view name) const { return window_->control(name); }
  // Hover and scanning, as the window menu turns them on.
  pressing::win32::PressingWin32& pressing() { return *pressing_; }

  // Runs this thread's messages through the window's keyboard handling, as the program's own
  // loop does, for `milliseconds`.
  void pump(DWORD milliseconds);
  // A real mouse click on the control, then its messages pumped.
  void click_button(std::string_view name, DWORD pump_ms = 200);

 private:
  std::unique_ptr<WindowSystem> windows_;
  std::unique_ptr<KeySink> keys_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<main_window::win32::Form1Window> window_;
  std::unique_ptr<pressing::win32::PressingWin32> pressing_;  // destroyed before the window
  bool active_ = false;
};

// Closes each message box that `owner` shows as soon as it appears, and keeps its message. A
// box is modal: the test's thread is inside the handler that shows it until it closes.
class MessageBoxCloser {
 public:
  explicit MessageBoxCloser(HWND owner);
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  std::vector<std::wstring> messages();
  void clear();

 private:
  void run();
  static BOOL CALLBACK visit(HWND window, LPARAM self);

  HWND owner_;
  HWND last_closed_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::wstring> messages_;
  std::thread thread_;
};

// Whether a Shift, Ctrl or Alt key, left or right, is down for the system.
bool any_modifier_down();

}  // namespace keyrelay::testing
