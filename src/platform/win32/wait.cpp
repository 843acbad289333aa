#include "platform/win32/wait.h"

#include <algorithm>
#include <array>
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
// How long the system's key state may lag behind the hook's report of the last key-up.
constexpr DWORD kKeysSettleMs = 20;

// The keys a wait_until_keys_up waits for, kept up to date by the waiting thread's keyboard
// hook. A modifier counts as one key whichever side went down: the sides' own states do not
// always follow the key that was pressed (under Wine, a right Shift pressed by SendInput shows
// as the left one), while the modifier's does. With both sides held, the first one let go
// ends nothing: the system's state, looked at before the wait ends, still has the modifier down.
struct KeysDown {
  std::vector<int> keys;
  std::array<bool, 256> down{};
  bool changed = false;

  bool watches(int key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
  bool any() const {
    return std::any_of(keys.begin(), keys.end(), [&](int key) { return down[key]; });
  }
  void read_system() {
    for (const int key : keys) down[key] = (GetAsyncKeyState(key) & 0x8000) != 0;
  }
};

// The hook is called on the thread that set it, so the keys it reports to are that thread's.
thread_local KeysDown* keys_down = nullptr;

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
  if (code == HC_ACTION && keys_down != nullptr) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const int watched = modifier_of(key.vkCode);
    if (watched > 0 && watched < 256 && keys_down->watches(watched)) {
      keys_down->down[watched] = (key.flags & LLKHF_UP) == 0;
      keys_down->changed = true;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

template <typename Held>
bool keys_up_polling(Held any_held, DWORD start, int limit_ms) {
  while (any_held()) {
    if (GetTickCount() - start >= static_cast<DWORD>(limit_ms)) return false;
    wait_answering(kKeysPollMs, [] { return false; });
  }
  return true;
}

// The hook hears of a key going up before the system takes it into its key state, and what
// follows the wait reads that state: the wait lasts until it agrees, a moment at most.
template <typename Held>
bool system_agrees(Held any_held) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!any_held()) return true;
    if (GetTickCount() - start >= kKeysSettleMs) return false;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    SwitchToThread();
  }
}

}  // namespace

void wait_answering_sent_messages(int milliseconds) {
  wait_answering(milliseconds, [] { return false; });
}

bool wait_until_keys_up(std::initializer_list<int> keys, int limit_ms) {
  const DWORD start = GetTickCount();
  // The system's state is read side by side, as the send that follows reads it: a modifier is
  // down while either side is. Under Wine (measured) the first read of a key after a key event
  // takes a round trip to the wineserver and a second read of it far less, so reading the
  // sides here leaves the send's own reads cheap.
  std::vector<int> sides;
  for (const int key : keys) {
    switch (key) {
      case VK_CONTROL: sides.insert(sides.end(), {VK_LCONTROL, VK_RCONTROL}); break;
      case VK_SHIFT: sides.insert(sides.end(), {VK_LSHIFT, VK_RSHIFT}); break;
      case VK_MENU: sides.insert(sides.end(), {VK_LMENU, VK_RMENU}); break;
      default: sides.push_back(key);
    }
  }
  auto any_held = [&] {
    return std::any_of(sides.begin(), sides.end(),
                       [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; });
  };
  KeysDown watch;
  for (const int key : keys) {
    if (key > 0 && key < 256) watch.keys.push_back(key);
  }
  if (!any_held()) return true;

  keys_down = &watch;
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &on_key, GetModuleHandleW(nullptr), 0);
  if (hook == nullptr) {
    keys_down = nullptr;
    return keys_up_polling(any_held, start, limit_ms);
  }
  // Read after the hook is set, so a key let go in between is seen here and one let go from
  // now on is heard by the hook.
  watch.read_system();
  bool up = false;
  for (;;) {
    // Cleared before the look, so a key heard of from here on ends the wait below at once.
    watch.changed = false;
    if (!watch.any()) {
      if (system_agrees(any_held)) {
        up = true;
        break;
      }
      // The system still has a key down that the hook did not report: it is the one to go by.
      watch.read_system();
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= static_cast<DWORD>(limit_ms)) break;
    wait_answering(std::min<int>(kKeysLookMs, limit_ms - static_cast<int>(elapsed)),
                   [&] { return watch.changed; });
    if (!watch.changed && !any_held()) {
      up = true;
      break;
    }
  }
  UnhookWindowsHookEx(hook);
  keys_down = nullptr;
  return up;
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
