#pragma once
// Waiting on the user interface thread without freezing other programs.

#include <windows.h>

#include <initializer_list>

namespace keyrelay::platform::win32 {

// Lets `milliseconds` pass while this thread keeps answering the messages other threads send
// it (an activation, a clipboard viewer's request), without running any of the user's own
// input: posted messages such as a second click stay queued for the caller's loop.
void wait_answering_sent_messages(int milliseconds);

// Waits until none of `keys` is down (virtual keys; a modifier is named by VK_CONTROL, VK_SHIFT
// or VK_MENU, which stand for both of its keys), answering sent messages meanwhile; true the
// moment the last one is up, false once `limit_ms` have passed with one still down. While all
// are held, a low-level keyboard hook of this thread hears the first of them go up; from then
// on the wait looks at the rest without pause for a quarter of a second, so it ends as the
// last is let go, and hears of them through the hook again if they stay down longer. The
// hook is set only while it is needed. The system's own key state (GetAsyncKeyState) has
// every key up when this returns true, so what follows sees no key held. Without the hook
// (the system refused it) it looks every 10 ms.
bool wait_until_keys_up(std::initializer_list<int> keys, int limit_ms);

// Tells this thread when the foreground window or the keyboard focus changes in another
// program, so a wait for a window to come to the front ends the moment it does instead of at
// the next look. Out of context: the system reports each change to this thread, which keeps
// answering it while it waits; nothing is loaded into the other programs.
class WindowChangeWatch {
 public:
  WindowChangeWatch();
  ~WindowChangeWatch();
  WindowChangeWatch(const WindowChangeWatch&) = delete;
  WindowChangeWatch& operator=(const WindowChangeWatch&) = delete;

  // As wait_answering_sent_messages, but ends as soon as a change has been reported since
  // the previous wait ended (also one reported before this wait began, so a change that
  // happens between a raise and the wait is not missed). Without the watch's hooks (the
  // system refused them) it waits the whole time.
  void wait(int milliseconds);

 private:
  HWINEVENTHOOK foreground_ = nullptr;
  HWINEVENTHOOK focus_ = nullptr;
};

}  // namespace keyrelay::platform::win32
