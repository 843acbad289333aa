#pragma once
// What the Win32 fault suite needs around the real main window: another program that
// misbehaves on demand (fault_window_main.cpp), a record of every key event the system
// delivers, and (from support/win32/main_window.h) the hand that closes keyrelay's message boxes.

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/win32/main_window.h"

namespace keyrelay::testing {

// keyrelay_fault_window.exe in one of its modes, started and shown; ended when dropped,
// hung or not.
class FaultWindow {
 public:
  // nullptr if the window did not show up within a few seconds.
  static std::unique_ptr<FaultWindow> launch(const wchar_t* mode, DWORD milliseconds = 0);
  ~FaultWindow();
  FaultWindow(const FaultWindow&) = delete;
  FaultWindow& operator=(const FaultWindow&) = delete;

  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  // The dialog of the "dialog" mode; nullptr in the others.
  HWND dialog() const { return dialog_; }
  // Ends the program at once, as a crash or the task manager would.
  void kill();

 private:
  FaultWindow() = default;
  PROCESS_INFORMATION process_{};
  std::wstring ready_path_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  HWND dialog_ = nullptr;
};

// Every keyboard event the system delivers to any program, from a low-level hook on a thread
// of its own (the hook is only called while its thread takes messages).
class KeyRecorder {
 public:
  KeyRecorder();
  ~KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  bool installed() const { return installed_; }
  // The virtual keys of the events since the last clear, key-ups with 0x10000 added.
  std::vector<unsigned> events();
  void clear();

 private:
  static LRESULT CALLBACK hook(int code, WPARAM wparam, LPARAM lparam);
  void run();

  std::mutex mutex_;
  std::vector<unsigned> events_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> installed_{false};
  DWORD thread_id_ = 0;
  std::thread thread_;
};

// The windows of this process, the message-only ones included.
int own_window_count();

}  // namespace keyrelay::testing
