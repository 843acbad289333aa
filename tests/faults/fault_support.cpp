/*
 * Launches a helper program that misbehaves, records keyboard events system-wide and counts this
 * process's windows. The helper's window handles come back through a temporary file named on its
 * command line, so the launch polls that file until the handles are all there. The recorder's hook
 * runs on a thread of its own, which shares a mutex-guarded event list with the callers and has
 * finished its setup before the constructor returns.
 */
#include "faults/fault_support.h"

#include <cstdio>

#include "support/win32/desktop.h"
#include "target/target_client.h"

namespace keyrelay::testing {

std::unique_ptr<FaultWindow> FaultWindow::launch(const wchar_t* mode, DWORD milliseconds) {
  const std::wstring exe = find_in_build_folder(L"keyrelay_fault_window.exe");
  if (exe.empty()) return nullptr;
  // From here an early return drops fault, whose destructor ends what was started and deletes the
  // ready file.
  std::unique_ptr<FaultWindow> fault(new FaultWindow);
  wchar_t folder[MAX_PATH];
  wchar_t file[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  if (GetTempFileNameW(folder, L"krf", 0, file) == 0) return nullptr;
  DeleteFileW(file);  // its appearance is the signal
  fault->ready_path_ = file;
  std::wstring command = L"\"" + exe + L"\" \"" + fault->ready_path_ + L"\" " + mode + L" " +
                         std::to_wstring(milliseconds);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &fault->process_)) {
    return nullptr;
  }
  const bool ready = wait_until(
      [&] {
        FILE* in = _wfopen(fault->ready_path_.c_str(), L"r");
        if (in == nullptr) return false;
        long window = 0;
        long edit = 0;
        long dialog = 0;
        const int read = std::fscanf(in, "%ld %ld %ld", &window, &edit, &dialog);
        std::fclose(in);
        fault->window_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
        fault->edit_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(edit));
        fault->dialog_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(dialog));
        const bool wants_dialog = std::wstring(mode) == L"dialog";
        // A file caught before its line is written yields fewer numbers, and the poll goes on: 3
        // handles are needed in dialog mode, 2 otherwise.
        return read == (wants_dialog ? 3 : 2);
      },
      10000);
  return ready ? std::move(fault) : nullptr;
}

void FaultWindow::kill() {
  if (process_.hProcess == nullptr) return;
  TerminateProcess(process_.hProcess, 0);
  WaitForSingleObject(process_.hProcess, 5000);
  // Tests go on to use the handle as a stale one, so the window must be gone too, not just the
  // process.
  wait_until([&] { return !IsWindow(window_); }, 3000);
}

FaultWindow::~FaultWindow() {
  kill();
  if (process_.hProcess != nullptr) CloseHandle(process_.hProcess);
  if (process_.hThread != nullptr) CloseHandle(process_.hThread);
  if (!ready_path_.empty()) DeleteFileW(ready_path_.c_str());
}

namespace {
KeyRecorder* recorder = nullptr;  // the hook procedure has no context of its own
}

// The thread starts last, after the mutex, list and flags it uses, because thread_ is the last
// member declared. Waiting for ready_ makes thread_id_ and installed_ valid for callers.
KeyRecorder::KeyRecorder() : thread_([this] { run(); }) {
  while (!ready_) Sleep(1);
}

KeyRecorder::~KeyRecorder() {
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  // Joining first means the hook is removed before the pointer it reads is cleared.
  thread_.join();
  recorder = nullptr;
}

void KeyRecorder::run() {
  thread_id_ = GetCurrentThreadId();
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // a queue, for the WM_QUIT to come
  recorder = this;
  HHOOK handle = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyRecorder::hook, GetModuleHandleW(nullptr), 0);
  installed_ = handle != nullptr;
  ready_ = true;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (handle != nullptr) UnhookWindowsHookEx(handle);
}

LRESULT CALLBACK KeyRecorder::hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && recorder != nullptr) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    const bool up = wparam == WM_KEYUP || wparam == WM_SYSKEYUP;
    std::lock_guard<std::mutex> lock(recorder->mutex_);
    // A press of A is stored as 0x41 and its release as 0x10041.
    recorder->events_.push_back(event->vkCode | (up ? 0x10000u : 0u));
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::vector<unsigned> KeyRecorder::events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void KeyRecorder::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

namespace {

BOOL CALLBACK count_child(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK count_if_own(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(window, &count_child, count);
  return TRUE;
}

}  // namespace

int own_window_count() {
  int count = 0;
  EnumWindows(&count_if_own, reinterpret_cast<LPARAM>(&count));
  // Message-only windows (the clipboard's owner) are not among the desktop's children.
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
       window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
    // The same callback filters by process, since this walk also meets other programs' windows.
    count_if_own(window, reinterpret_cast<LPARAM>(&count));
  }
  return count;
}

}  // namespace keyrelay::testing
