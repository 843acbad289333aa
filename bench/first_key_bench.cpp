// How soon the first key of a send reaches its target, from the moment a person's click on
// keyrelay's Send button is let go: keyrelay.exe runs with the target's handle in its handle
// box and "x" composed; each round starts with another program's window in front, the mouse
// button goes down on Send (which brings keyrelay's window to the front, as any click on it
// does), is held 100 ms and let go, and the time runs from the release to the moment the
// target's window gets the first key. The baseline is a program that raises the window and
// types at once, clicked the same way: a bare window with one button, on a thread of this
// program that waits for its messages as a program's window thread waits for the user, whose
// click raises the target as a send does (BringWindowToTop) and types the moment the target has
// the focus, looking for it without pause (keys typed any sooner go to the window that had the
// focus); it checks nothing. Both pay the click's way through the system, the wake of a thread
// that was waiting for it, and their own window's activation and deactivation alike. The two
// are measured in alternating rounds and compared by their medians. For information,
// delivery::send_text called directly by this program, from its start, is measured against the
// same raise and type from its start, and printed as a note.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench.h"
#include "delivery/key_sink.h"
#include "delivery/send.h"
#include "delivery/win32/key_sink_win32.h"
#include "e2e/app_driver.h"
#include "keyrelay_app.h"
#include "layout/layout.h"
#include "qpc_clock.h"
#include "support/win32/desktop.h"
#include "target/target_client.h"
#include "window_access/win32/window_system_win32.h"
#include "window_access/window.h"

namespace {

using keyrelay::testing::TargetEvent;
using keyrelay::testing::TargetProcess;
namespace e2e = keyrelay::e2e;
namespace layout = keyrelay::main_window::layout;

constexpr DWORD kPatienceMs = 10000;

// A round that did not measure: why, for the run's one line of failure.
struct Failure {
  std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw Failure{what}; }

// Milliseconds from `start` (now_us) to the first key the target saw; -1 if none came within
// the patience, or if `refused` held first (it is asked between looks).
double first_key_after(const TargetProcess& target, unsigned long long start,
                       const std::function<bool()>& refused = {}) {
  double found = -1;
  keyrelay::testing::wait_until(
      [&] {
        for (const TargetEvent& event : target.events()) {
          if (event.kind == TargetEvent::Kind::Key) {
            found = static_cast<double>(static_cast<long long>(event.seen_us - start)) / 1000.0;
            return true;
          }
        }
        return refused && refused();
      },
      kPatienceMs);
  return found;
}

// The window is in front and its thread's focus is inside it.
bool has_focus(HWND window) {
  if (GetForegroundWindow() != window) return false;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         info.hwndFocus != nullptr && GetAncestor(info.hwndFocus, GA_ROOT) == window;
}

// keyrelay.exe, started fresh with the options as they are stored (the bench environment's
// own prefix: its defaults), ready with its window in front and the focus in Text1.
class App {
 public:
  App() : program_(L"\"" + keyrelay::bench::keyrelay_exe() + L"\"") {
    form_ = program_.wait_for_window(L"Form1");
    if (form_ == nullptr) fail("keyrelay's window did not come up");
    if (!e2e::wait_until([&] {
          return GetForegroundWindow() == form_ && focus() == control("Text1");
        })) {
      fail("keyrelay's window came up without the focus in Text1");
    }
  }

  HWND form() const { return form_; }
  HWND control(const char* name) const {
    return GetDlgItem(form_, layout::control_id(*layout::find(name)));
  }
  HWND focus() const { return e2e::focus_in_thread_of(form_); }
  std::wstring composed() const { return e2e::text_of(control("Text1")); }

  // The handle typed into the handle box and "x" composed, by real clicks and keys as a
  // person does it.
  void prepare_send(const std::wstring& handle) {
    e2e::click(control("txtHwnd"));
    if (!e2e::wait_until([&] { return focus() == control("txtHwnd"); })) {
      fail("a click on the handle box did not put the focus there");
    }
    e2e::press_key(VK_END);
    e2e::press_key(VK_HOME, true);
    e2e::type_keys(handle);
    if (!e2e::wait_until([&] { return e2e::text_of(control("txtHwnd")) == handle; })) {
      fail("the handle box holds \"" + e2e::narrow(e2e::text_of(control("txtHwnd"))) +
           "\", not the target's handle");
    }
    const layout::ControlSpec* x = layout::find_command(e2e::key::letter('X'));
    e2e::click(GetDlgItem(form_, layout::control_id(*x)));
    if (!e2e::wait_until([&] { return composed() == L"x"; })) {
      fail("a click on X composed \"" + e2e::narrow(composed()) + "\"");
    }
  }

  // A message box of keyrelay's (a refusal shows one), or nullptr.
  HWND message_box() const { return e2e::message_box_of(form_); }

 private:
  e2e::Program program_;
  HWND form_ = nullptr;
};

// Moves `window` beside keyrelay's (right of it, or below it if the screen has no room), so that
// with it in front the Send button stays uncovered.
void place_beside(HWND window, HWND form) {
  RECT frame{};
  GetWindowRect(form, &frame);
  const int width = 400, height = 300;
  if (frame.right + 16 + width <= GetSystemMetrics(SM_CXSCREEN)) {
    e2e::move_window(window, frame.right + 16, frame.top, width, height);
  } else {
    e2e::move_window(window, frame.left, frame.bottom + 16, width, height);
  }
}

// The baseline's program: a bare window with one button. Its click raises `target` and types
// the key at once; the key's events are this program's. Made, and clicked, on the thread of a
// BareProgram.
class BareSender {
 public:
  BareSender(HWND target, const INPUT (&keys)[2]) : target_(target) {
    std::copy(std::begin(keys), std::end(keys), keys_);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &BareSender::proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"KeyrelayBenchBareSender";
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, window_class.lpszClassName, L"keyrelay bench bare sender",
                              WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 220, 120, nullptr,
                              nullptr, window_class.hInstance, this);
    button_ = CreateWindowExW(0, L"BUTTON", L"Send", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20,
                              20, 160, 40, window_, reinterpret_cast<HMENU>(1),
                              window_class.hInstance, nullptr);
    if (window_ == nullptr || button_ == nullptr) fail("the baseline's window did not come up");
  }
  ~BareSender() { DestroyWindow(window_); }
  BareSender(const BareSender&) = delete;
  BareSender& operator=(const BareSender&) = delete;

  HWND window() const { return window_; }
  HWND button() const { return button_; }
  // Whether the last click's key was given to the system; false until then.
  bool sent() const { return sent_.load(); }
  void clear() { sent_ = false; }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                 reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<BareSender*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
      self->raise_and_type();
      return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  void raise_and_type() {
    BringWindowToTop(target_);
    // Bounded only so that a lost activation fails the run instead of hanging it.
    const DWORD begin = GetTickCount();
    while (!has_focus(target_)) {
      if (GetTickCount() - begin > kPatienceMs) return;
    }
    sent_ = SendInput(2, keys_, sizeof(INPUT)) == 2;
  }

  HWND target_;
  INPUT keys_[2]{};
  HWND window_ = nullptr;
  HWND button_ = nullptr;
  std::atomic<bool> sent_{false};
};

// The baseline's window thread: it makes the BareSender and waits for its messages, so that a
// click on it wakes a waiting thread, as a click on Send wakes keyrelay's.
class BareProgram {
 public:
  BareProgram(HWND target, const INPUT (&keys)[2]) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([&] {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue, before it is posted to
      thread_id_ = GetCurrentThreadId();
      try {
        BareSender sender(target, keys);
        sender_ = &sender;
        SetEvent(ready);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        sender_ = nullptr;
      } catch (const Failure& failure) {
        problem_ = failure.what;
        SetEvent(ready);
      }
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (sender_ == nullptr) {
      thread_.join();
      fail(problem_);
    }
  }
  ~BareProgram() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  BareProgram(const BareProgram&) = delete;
  BareProgram& operator=(const BareProgram&) = delete;

  BareSender& sender() const { return *sender_; }

 private:
  std::thread thread_;
  std::atomic<DWORD> thread_id_{0};
  std::atomic<BareSender*> sender_{nullptr};
  std::string problem_;
};

struct Rounds {
  std::vector<double> measured;
  std::vector<double> baseline;
};

}  // namespace

// first_key_bench [ROUNDS]
int wmain(int argc, wchar_t** argv) {
  using namespace keyrelay;
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 31;
  const int api_rounds = std::max(1, rounds / 3);
  try {
    std::string problem;
    auto target = TargetProcess::launch({L"keyrelay first key target"}, &problem);
    auto other = target ? TargetProcess::launch({L"keyrelay first key other"}, &problem) : nullptr;
    if (!target || !other) fail(problem);
    App app;
    place_beside(target->window(), app.form());
    place_beside(other->window(), app.form());
    const std::wstring handle = e2e::decimal(target->window());
    app.prepare_send(handle);
    const HWND send_button = app.control("cmdSendKeys");
    const POINT send_at = e2e::centre_of(send_button);

    INPUT raw[2] = {e2e::key_input('X', false), e2e::key_input('X', true)};

    // Each round: the other program's window in front, both windows quiet, the record empty.
    auto prepare = [&] {
      if (!testing::activate(other->window())) fail("the other window did not come to the front");
      other->wait_until_quiet(100);
      target->wait_until_quiet(100);
      target->clear();
    };
    // The round's key arrived, and only it: "x" and nothing else.
    auto arrived = [&](const char* round_kind, int round) {
      target->wait_for_chars(1, kPatienceMs);
      target->wait_until_quiet(30);
      if (target->chars() != L"x") {
        fail(std::string(round_kind) + " round " + std::to_string(round) + ": the target got \"" +
             e2e::narrow(target->chars()) + "\", not \"x\"");
      }
    };
    auto baseline_round = [&](int round) {
      prepare();
      const unsigned long long start = bench::now_us();
      BringWindowToTop(target->window());
      // Keys sent before the target's thread has the focus go to the window that had it; the
      // look is bounded only so that a lost activation fails the run instead of hanging it.
      const DWORD begin = GetTickCount();
      while (!has_focus(target->window())) {
        if (GetTickCount() - begin > kPatienceMs) {
          fail("baseline round " + std::to_string(round) + ": the target never got the focus");
        }
      }
      SendInput(2, raw, sizeof(INPUT));
      const double ms = first_key_after(*target, start);
      if (ms < 0) fail("baseline round " + std::to_string(round) + ": no key arrived");
      arrived("baseline", round);
      return ms;
    };
    BareProgram bare_program(target->window(), raw);
    BareSender& bare = bare_program.sender();
    {
      // Below keyrelay's window, clear of it and of the other two.
      RECT frame{};
      GetWindowRect(app.form(), &frame);
      e2e::move_window(bare.window(), frame.left, frame.bottom + 16, 220, 120);
    }
    const POINT bare_at = e2e::centre_of(bare.button());
    // The baseline as a program that raises and types on a click, clicked as Send is.
    auto clicked_baseline_round = [&](int round) {
      prepare();
      const std::string name = "baseline round " + std::to_string(round);
      if (HWND hit = WindowFromPoint(bare_at); hit != bare.button()) {
        const std::wstring cover = e2e::title_of(GetAncestor(hit, GA_ROOT));
        fail(name + ": the baseline's button is covered by \"" + e2e::narrow(cover) + "\"");
      }
      bare.clear();
      e2e::left_button_at(bare_at, MOUSEEVENTF_LEFTDOWN);
      testing::pump_messages(100);
      const unsigned long long released = bench::now_us();
      e2e::left_button_at(bare_at, MOUSEEVENTF_LEFTUP);
      const double ms = first_key_after(*target, released);
      if (ms < 0) fail(name + (bare.sent() ? ": no key arrived" : ": the target never got the focus"));
      arrived("baseline", round);
      return ms;
    };
    auto click_round = [&](int round) {
      prepare();
      const std::string name = "click round " + std::to_string(round);
      if (HWND hit = WindowFromPoint(send_at); hit != send_button) {
        const std::wstring cover = e2e::title_of(GetAncestor(hit, GA_ROOT));
        fail(name + ": the Send button is covered by \"" + e2e::narrow(cover) + "\"");
      }
      e2e::left_button_at(send_at, MOUSEEVENTF_LEFTDOWN);
      testing::pump_messages(100);
      const unsigned long long released = bench::now_us();
      e2e::left_button_at(send_at, MOUSEEVENTF_LEFTUP);
      const double ms = first_key_after(*target, released,
                                        [&] { return app.message_box() != nullptr; });
      if (HWND box = app.message_box()) {
        fail(name + ": keyrelay says \"" + e2e::narrow(e2e::message_box_text(box)) + "\"");
      }
      if (ms < 0) fail(name + ": no key arrived, and keyrelay said nothing");
      arrived("click", round);
      // A send leaves the composed text as it was: the next round sends the same.
      if (app.composed() != L"x") {
        fail(name + ": keyrelay's composed text became \"" + e2e::narrow(app.composed()) + "\"");
      }
      return ms;
    };

    // Clicks on Send against the baseline. A first click round is thrown away: it pays for
    // keyrelay's first look at the target's program and its keyboard layout.
    Rounds clicks;
    for (int round = -1; round < rounds; ++round) {
      const double click_ms = click_round(round);
      if (round < 0) {
        std::printf("round %d: click %.2f ms (thrown away)\n", round, click_ms);
        continue;
      }
      const double baseline_ms = clicked_baseline_round(round);
      std::printf("round %d: click %.2f ms, baseline %.2f ms\n", round, click_ms, baseline_ms);
      std::fflush(stdout);
      clicks.measured.push_back(click_ms);
      clicks.baseline.push_back(baseline_ms);
    }

    // delivery::send_text called here, from its start, against raise and type from its start: the send
    // itself, without keyrelay's window, the click or its activation. The same first round is
    // thrown away for this program's own first look.
    auto windows = window_access::win32::make_window_system();
    auto keys = delivery::win32::make_key_sink();
    window_access::Window window(*windows);
    const Text handle_text = decimal(window_access::win32::from_hwnd(target->window()));
    Rounds api;
    for (int round = -1; round < api_rounds; ++round) {
      prepare();
      const unsigned long long start = bench::now_us();
      const delivery::SendResult result =
          delivery::send_text(handle_text, u"x", {*windows, *keys, window});
      const std::string name = "send_text round " + std::to_string(round);
      if (!result.problem.empty()) fail(name + ": " + to_utf8(result.problem));
      const double send_ms = first_key_after(*target, start);
      if (send_ms < 0) fail(name + ": no key arrived");
      arrived("send_text", round);
      if (round < 0) {
        std::printf("send_text round %d: %.2f ms (thrown away)\n", round, send_ms);
        continue;
      }
      const double baseline_ms = baseline_round(round);
      std::printf("send_text round %d: %.2f ms, baseline %.2f ms\n", round, send_ms,
                  baseline_ms);
      std::fflush(stdout);
      api.measured.push_back(send_ms);
      api.baseline.push_back(baseline_ms);
    }

    const double api_ms = bench::median(api.measured);
    const double api_baseline_ms = bench::median(api.baseline);
    bench::note("first key of delivery::send_text called directly, from its start: %.2f ms, "
                "baseline %.2f ms (%.2f x), medians of %d rounds",
                api_ms, api_baseline_ms, api_baseline_ms > 0 ? api_ms / api_baseline_ms : 0.0,
                api_rounds);
    bench::report("first key of a send reaches the target", bench::median(clicks.measured), "ms",
                  "a button clicked the same way: raise, type once it has the focus (busy look)",
                  bench::median(clicks.baseline), 1.2);
    return 0;
  } catch (const Failure& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "first_key_bench: %s\n", failure.what.c_str());
    return 1;
  }
}
