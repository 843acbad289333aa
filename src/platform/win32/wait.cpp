#include "platform/win32/wait.h"

namespace keyrelay::platform::win32 {
namespace {

// The hooks call back on the thread that set them, so the flag is that thread's.
thread_local bool window_changed = false;

void CALLBACK on_window_change(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  window_changed = true;
}

// Waits until `milliseconds` have passed since `start` or `done` says so, answering sent
// messages (the system's reports of window changes come the same way).
template <typename Done>
void wait_answering(int milliseconds, Done done) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    if (done()) return;
    const DWORD elapsed = GetTickCount() - start;
    if (milliseconds <= 0 || elapsed >= static_cast<DWORD>(milliseconds)) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds) - elapsed,
                              QS_SENDMESSAGE);
  }
}

}  // namespace

void wait_answering_sent_messages(int milliseconds) {
  wait_answering(milliseconds, [] { return false; });
}

WindowChangeWatch::WindowChangeWatch() {
  constexpr DWORD flags = WINEVENT_OUTOFCONTEXT;
  foreground_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                &on_window_change, 0, 0, flags);
  focus_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &on_window_change, 0,
                           0, flags);
}

WindowChangeWatch::~WindowChangeWatch() {
  if (foreground_ != nullptr) UnhookWinEvent(foreground_);
  if (focus_ != nullptr) UnhookWinEvent(focus_);
}

void WindowChangeWatch::wait(int milliseconds) {
  wait_answering(milliseconds, [] { return window_changed; });
  window_changed = false;
}

}  // namespace keyrelay::platform::win32
