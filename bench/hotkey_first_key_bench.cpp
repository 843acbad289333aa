// How soon the first key of the clipboard hotkey reaches the window in front, from the moment
// the chord is let go: keyrelay.exe (the option stored on) sees Ctrl+Shift+Alt+V, reads the
// clipboard, checks the window in front and works out the keys while the chord is held, hears
// the keys go up through a low-level keyboard hook and types once the last is up. The baseline
// is a bare thread of this program with the same modifiers on another key (Ctrl+Shift+Alt+B)
// registered the same way: on its hotkey it looks without pause until the keys are up and
// types the same text with one SendInput, checking nothing. The chord is pressed by real key
// events, as a hand presses it; the two are measured in alternating rounds and compared by
// their medians.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "e2e/app_driver.h"
#include "keyrelay_app.h"
#include "qpc_clock.h"
#include "support/win32/desktop.h"
#include "target/target_client.h"

namespace {

using keyrelay::testing::key_event;
using keyrelay::testing::TargetEvent;
using keyrelay::testing::TargetProcess;

constexpr wchar_t kValue[] = L"ClipboardHotkey";
constexpr WORD kBaselineKey = 'B';
constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT
constexpr wchar_t kText[] = L"x";

bool held(WORD key) {
  for (const int k : {VK_CONTROL, VK_SHIFT, VK_MENU, static_cast<int>(key)}) {
    if (GetAsyncKeyState(k) & 0x8000) return true;
  }
  return false;
}

// The baseline's thread: its hotkey, then the keys up, then the text typed at once.
DWORD WINAPI baseline_thread(void* ready_event) {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue, before the hotkey
  const UINT modifiers = MOD_CONTROL | MOD_SHIFT | MOD_ALT;
  const bool registered = RegisterHotKey(nullptr, 1, modifiers | kNoRepeat, kBaselineKey) ||
                          RegisterHotKey(nullptr, 1, modifiers, kBaselineKey);
  if (!registered) return 1;
  SetEvent(static_cast<HANDLE>(ready_event));
  INPUT typed[2] = {key_event('X', false), key_event('X', true)};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != WM_HOTKEY) continue;
    while (held(kBaselineKey)) {
    }
    SendInput(2, typed, sizeof(INPUT));
  }
  UnregisterHotKey(nullptr, 1);
  return 0;
}

// Ctrl, Shift, Alt and `key` down one after another and let go in the order a hand lets go;
// the moment of the last release (now_us). A chord pressed this way is what a person presses:
// the e2e test of the hotkey holds it the same way.
unsigned long long press_chord(WORD key) {
  for (const WORD k : {WORD{VK_CONTROL}, WORD{VK_SHIFT}, WORD{VK_MENU}, key}) {
    INPUT down = key_event(k, false);
    SendInput(1, &down, sizeof(INPUT));
    keyrelay::testing::pump_messages(30);
  }
  keyrelay::testing::pump_messages(150);
  const WORD order[] = {key, VK_CONTROL, VK_MENU, VK_SHIFT};
  unsigned long long released = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    INPUT up = key_event(order[i], true);
    if (i == 3) released = keyrelay::bench::now_us();
    SendInput(1, &up, sizeof(INPUT));
    if (i < 3) keyrelay::testing::pump_messages(30);
  }
  return released;
}

// Milliseconds from `start` (now_us) until the target got the first key press that is not one
// of the chord's, or -1. The record's message times count whole milliseconds, too coarse for
// a baseline well under one; the moment the target got the key is finer.
double first_key_after(const TargetProcess& target, unsigned long long start) {
  double found = -1;
  keyrelay::testing::wait_until(
      [&] {
        for (const TargetEvent& event : target.events()) {
          if (event.kind != TargetEvent::Kind::Key) continue;
          switch (event.value) {
            case VK_CONTROL: case VK_SHIFT: case VK_MENU: case VK_LCONTROL: case VK_RCONTROL:
            case VK_LSHIFT: case VK_RSHIFT: case VK_LMENU: case VK_RMENU: case 'V':
            case kBaselineKey:
              continue;
            default:
              found = static_cast<double>(static_cast<long long>(event.seen_us - start)) / 1000.0;
              return true;
          }
        }
        return false;
      },
      10000);
  return found;
}

struct Keyrelay {
  PROCESS_INFORMATION process{};
  HWND form = nullptr;
  ~Keyrelay() {
    if (process.hProcess == nullptr) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
};

bool start_keyrelay(Keyrelay& app) {
  if (!keyrelay::bench::launch(keyrelay::bench::keyrelay_exe(), app.process)) return false;
  const DWORD begin = GetTickCount();
  while ((app.form = keyrelay::bench::form_of(app.process.dwProcessId)) == nullptr &&
         GetTickCount() - begin < 30000) {
    Sleep(10);
  }
  return app.form != nullptr && WaitForInputIdle(app.process.hProcess, 10000) == 0;
}

}  // namespace

// hotkey_first_key_bench [ROUNDS]
int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
  std::string problem;
  auto target = TargetProcess::launch({L"keyrelay hotkey target"}, &problem);
  if (!target) {
    std::fprintf(stderr, "hotkey_first_key_bench: %s\n", problem.c_str());
    return 1;
  }
  const std::optional<DWORD> before = keyrelay::bench::stored_option(kValue);
  keyrelay::bench::store_option(kValue, 1);
  Keyrelay app;
  const bool started = start_keyrelay(app);
  keyrelay::bench::store_option(kValue, before);
  if (!started) {
    std::fprintf(stderr, "hotkey_first_key_bench: keyrelay's window did not come up\n");
    return 1;
  }
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD baseline_id = 0;
  HANDLE baseline = CreateThread(nullptr, 0, baseline_thread, ready, 0, &baseline_id);
  if (WaitForSingleObject(ready, 5000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "hotkey_first_key_bench: Ctrl+Shift+Alt+B could not be registered\n");
    return 1;
  }
  if (!keyrelay::e2e::put_on_clipboard(kText)) {
    std::fprintf(stderr, "hotkey_first_key_bench: the clipboard could not be set\n");
    return 1;
  }

  auto prepare = [&] {
    if (GetForegroundWindow() != target->window()) keyrelay::testing::activate(target->window());
    // No mouse is involved, but a moment between chords keeps Wine's view of the modifiers
    // settled, as a hand's pause does.
    target->wait_until_quiet(300);
    target->clear();
  };

  std::vector<double> hotkey_runs;
  std::vector<double> baseline_runs;
  bool complete = true;
  // A first round is thrown away: it pays for keyrelay's first look at the clipboard and the
  // target's layout.
  for (int round = -1; round < rounds && complete; ++round) {
    prepare();
    unsigned long long released = press_chord('V');
    const double hotkey_ms = first_key_after(*target, released);
    prepare();
    released = press_chord(kBaselineKey);
    const double baseline_ms = first_key_after(*target, released);
    if (hotkey_ms < 0 || baseline_ms < 0) {
      std::fprintf(stderr, "round %d: hotkey %.0f ms, baseline %.0f ms\n", round, hotkey_ms,
                   baseline_ms);
      complete = false;
    }
    std::printf("round %d: hotkey %.2f ms, baseline %.2f ms\n", round, hotkey_ms, baseline_ms);
    if (round < 0) continue;
    hotkey_runs.push_back(hotkey_ms);
    baseline_runs.push_back(baseline_ms);
  }
  PostThreadMessageW(baseline_id, WM_QUIT, 0, 0);
  WaitForSingleObject(baseline, 5000);
  CloseHandle(baseline);
  CloseHandle(ready);
  if (!complete) {
    std::fprintf(stderr, "hotkey_first_key_bench: a key did not arrive\n");
    return 1;
  }
  keyrelay::bench::report("first key of the clipboard hotkey, from the chord's release",
                          keyrelay::bench::median(hotkey_runs), "ms",
                          "Ctrl+Shift+Alt+B registered, type once the keys are up (busy look)",
                          keyrelay::bench::median(baseline_runs), 1.2);
  return 0;
}
