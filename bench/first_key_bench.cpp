// How soon the first key of a send reaches its target, from the moment the send starts: the
// send checks the target, raises it and waits until it is in front and its thread has the
// keyboard focus before it types. The baseline raises the window the same way
// (BringWindowToTop) and types the moment the target has the focus, looking for it without
// pause (keys typed any sooner go to the window that had the focus). Each round starts with another program's window in front; the two are measured in
// alternating rounds and compared by their medians.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"
#include "qpc_clock.h"
#include "delivery/key_sink.h"
#include "delivery/send.h"
#include "delivery/win32/key_sink_win32.h"
#include "support/win32/desktop.h"
#include "target/target_client.h"
#include "window_access/win32/window_system_win32.h"
#include "window_access/window.h"

namespace {

using keyrelay::testing::TargetEvent;
using keyrelay::testing::TargetProcess;

// Milliseconds from `start` (now_us) to the first key the target saw, or -1.
double first_key_after(const TargetProcess& target, unsigned long long start) {
  if (!target.wait_for_chars(1, 10000)) return -1;
  for (const TargetEvent& event : target.events()) {
    if (event.kind == TargetEvent::Kind::Key) {
      return static_cast<double>(static_cast<long long>(event.seen_us - start)) / 1000.0;
    }
  }
  return -1;
}

// The window is in front and its thread's focus is inside it.
bool has_focus(HWND window) {
  if (GetForegroundWindow() != window) return false;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         info.hwndFocus != nullptr && GetAncestor(info.hwndFocus, GA_ROOT) == window;
}

}  // namespace

int main() {
  using namespace keyrelay;
  std::string problem;
  auto target = TargetProcess::launch({L"keyrelay first key target"}, &problem);
  auto other = target ? TargetProcess::launch({L"keyrelay first key other"}, &problem) : nullptr;
  if (!target || !other) {
    std::fprintf(stderr, "first_key_bench: %s\n", problem.c_str());
    return 1;
  }
  auto windows = window_access::win32::make_window_system();
  auto keys = delivery::win32::make_key_sink();
  window_access::Window window(*windows);
  const Text handle_text = decimal(window_access::win32::from_hwnd(target->window()));

  INPUT raw[2]{};
  for (INPUT& input : raw) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = 'X';
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW('X', MAPVK_VK_TO_VSC));
  }
  raw[1].ki.dwFlags = KEYEVENTF_KEYUP;

  auto prepare = [&] {
    testing::activate(other->window());
    other->wait_until_quiet(100);
    target->wait_until_quiet(100);
    target->clear();
  };

  constexpr int kRounds = 31;
  std::vector<double> send_runs;
  std::vector<double> raw_runs;
  bool complete = true;
  for (int round = 0; round < kRounds && complete; ++round) {
    prepare();
    unsigned long long start = bench::now_us();
    const delivery::SendResult result =
        delivery::send_text(handle_text, u"x", {*windows, *keys, window});
    const double send_ms = first_key_after(*target, start);
    prepare();
    start = bench::now_us();
    BringWindowToTop(target->window());
    // Keys sent before the target's thread has the focus go to the window that had it.
    while (!has_focus(target->window())) {
    }
    SendInput(2, raw, sizeof(INPUT));
    const double raw_ms = first_key_after(*target, start);
    if (!result.problem.empty() || send_ms < 0 || raw_ms < 0) {
      std::fprintf(stderr, "round %d: send %.0f ms (%s), raw %.0f ms\n", round, send_ms,
                   to_utf8(result.problem).c_str(), raw_ms);
      complete = false;
    }
    send_runs.push_back(send_ms);
    raw_runs.push_back(raw_ms);
  }
  if (!complete) {
    std::fprintf(stderr, "first_key_bench: a key did not arrive\n");
    return 1;
  }
  bench::report("first key of a send reaches the target", bench::median(send_runs), "ms",
                "raise, type once it has the focus (busy look)", bench::median(raw_runs), 1.2);
  return 0;
}
