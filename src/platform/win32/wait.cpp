#include "platform/win32/wait.h"

#include <algorithm>
#include <vector>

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

// Without the keyboard hook, how often wait_until_keys_up looks at the keys; with it, how
// often it looks all the same, for a key let go in the moment before the hook was set.
constexpr int kKeysPollMs = 10;
constexpr int kKeysLookMs = 50;
// Once the first of the keys is let go, the rest usually follow within a few tens of
// milliseconds. For that long the wait looks at the keys still down without pause instead of
// hearing of them through the hook: the hook's report of the last key-up is a round trip to
// this thread made while that key-up waits, and most of the time between the user letting go
// and the first key typed. A hand that keeps the rest held for longer gets the hook again.
constexpr DWORD kKeysCloseLookMs = 250;
// Between two looks without pause, the messages other threads send are answered this often.
constexpr DWORD kAnswerEveryMs = 1;

// The hook is called on the thread that set it, so the flag it raises is that thread's.
// Set when one of `watched_keys` goes up; a modifier counts whichever side went up (under
// Wine, a right Shift pressed by SendInput shows as the left one in the system's state), and
// what counts as down is always read from the system's own state.
thread_local const std::vector<int>* watched_keys = nullptr;
thread_local bool key_let_go = false;

// The hook names a modifier by its side (VK_LSHIFT, VK_RMENU), or by the modifier itself.
int modifier_of(DWORD key) {
  switch (key) {
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return static_cast<int>(key);
  }
}

// Only listens: every key goes on to the rest of the chain and to its window.
LRESULT CALLBACK on_key(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && watched_keys != nullptr) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const int watched = modifier_of(key.vkCode);
    if ((key.flags & LLKHF_UP) != 0 &&
        std::find(watched_keys->begin(), watched_keys->end(), watched) != watched_keys->end()) {
      key_let_go = true;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// The sides still down among `down` (every other is taken out): each read of a key that is
// down asks the system, a key up is usually answered from what the last read brought back.
bool still_down(std::vector<int>& down) {
  std::erase_if(down, [](int key) { return (GetAsyncKeyState(key) & 0x8000) == 0; });
  return !down.empty();
}

class KeysUpWait {
 public:
  KeysUpWait(std::vector<int> sides, std::vector<int> keys, int limit_ms)
      : sides_(std::move(sides)), keys_(std::move(keys)), limit_ms_(limit_ms) {}

  bool run() {
    std::vector<int> down = sides_;
    if (!still_down(down)) return true;
    for (;;) {
      if (!hear_a_key_go_up(down)) return false;
      if (look_without_pause(down)) {
        // Every side is read again: one let go and pressed again while another was looked
        // at counts as down.
        down = sides_;
        if (!still_down(down)) return true;
      }
      if (out_of_time()) return false;
    }
  }

 private:
  bool out_of_time() const {
    return GetTickCount() - start_ >= static_cast<DWORD>(limit_ms_);
  }
  int time_left() const {
    return std::max(0, limit_ms_ - static_cast<int>(GetTickCount() - start_));
  }

  // Waits, through the hook, until one of the keys in `down` is let go (`down` may then still
  // hold it); false if the time ran out first.
  bool hear_a_key_go_up(std::vector<int>& down) {
    watched_keys = &keys_;
    key_let_go = false;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &on_key, GetModuleHandleW(nullptr), 0);
    if (hook == nullptr) {
      watched_keys = nullptr;
      return poll(down);
    }
    bool in_time = true;
    // Read after the hook is set, so a key let go in between is seen here and one let go
    // from now on is heard by the hook.
    const std::size_t held = down.size();
    while (still_down(down) && down.size() == held) {
      if (out_of_time()) {
        in_time = false;
        break;
      }
      wait_answering(std::min(kKeysLookMs, time_left()), [] { return key_let_go; });
      if (key_let_go) break;
    }
    UnhookWindowsHookEx(hook);
    watched_keys = nullptr;
    return in_time;
  }

  // Without the hook (the system refused it): a look every 10 ms until the keys in `down`
  // are up; false if the time ran out first.
  bool poll(std::vector<int>& down) {
    while (still_down(down)) {
      if (out_of_time()) return false;
      wait_answering(std::min(kKeysPollMs, time_left()), [] { return false; });
    }
    return true;
  }

  // Looks at the keys in `down` until none is, for kKeysCloseLookMs at most; true when none
  // is. Messages sent by other threads are answered meanwhile, posted ones stay queued.
  bool look_without_pause(std::vector<int>& down) {
    const DWORD began = GetTickCount();
    DWORD answered = began;
    while (still_down(down)) {
      const DWORD now = GetTickCount();
      if (now - began >= kKeysCloseLookMs || out_of_time()) return false;
      if (now - answered >= kAnswerEveryMs) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        answered = now;
      }
      SwitchToThread();
    }
    return true;
  }

  const DWORD start_ = GetTickCount();
  const std::vector<int> sides_;
  const std::vector<int> keys_;
  const int limit_ms_;
};

}  // namespace

void wait_answering_sent_messages(int milliseconds) {
  wait_answering(milliseconds, [] { return false; });
}

bool wait_until_keys_up(std::initializer_list<int> keys, int limit_ms) {
  // The system's state is read side by side, as the send that follows reads it: a modifier is
  // down while either side is. Under Wine (measured) the first read of a key after a key event
  // takes a round trip to the wineserver and a second read of it far less, so reading the
  // sides here leaves the send's own reads cheap.
  std::vector<int> sides;
  std::vector<int> watched;
  for (const int key : keys) {
    if (key <= 0 || key >= 256) continue;
    watched.push_back(key);
    switch (key) {
      case VK_CONTROL: sides.insert(sides.end(), {VK_LCONTROL, VK_RCONTROL}); break;
      case VK_SHIFT: sides.insert(sides.end(), {VK_LSHIFT, VK_RSHIFT}); break;
      case VK_MENU: sides.insert(sides.end(), {VK_LMENU, VK_RMENU}); break;
      default: sides.push_back(key);
    }
  }
  return KeysUpWait(std::move(sides), std::move(watched), limit_ms).run();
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
