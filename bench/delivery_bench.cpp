// A 10,000-character text sent in the Automatic typing mode into the recording target in its
// keys-only mode (it keeps only real key presses), until every character has arrived, against
// the same key events injected raw in one SendInput call: the send's checks, its layout table,
// its parsing and its guarded segments must cost next to nothing beside the typing itself.
// The two are measured in alternating runs and compared by their medians, so that a change in
// the machine's load during the run falls on both alike.

#include <windows.h>

#include <cstdio>
#include <string>

#include "bench.h"
#include "delivery/key_events.h"
#include "delivery/key_sink.h"
#include "delivery/notation.h"
#include "delivery/send.h"
#include "delivery/win32/key_sink_win32.h"
#include "support/win32/desktop.h"
#include "target/target_client.h"
#include "window_access/window.h"
#include "window_access/win32/window_system_win32.h"

int main() {
  using namespace keyrelay;
  std::string problem;
  testing::TargetProcess::Options options;
  options.keys_only = true;
  auto target = testing::TargetProcess::launch(options, &problem);
  if (!target) {
    std::fprintf(stderr, "delivery_bench: %s\n", problem.c_str());
    return 1;
  }
  auto windows = window_access::win32::make_window_system();
  auto keys = delivery::win32::make_key_sink();
  window_access::Window window(*windows);

  // 100 lines of 98 characters and CR LF: 10,000 characters, 9,900 strokes; each line break
  // arrives as one carriage return.
  Text text;
  std::wstring expected;
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:!?";
  for (int line = 0; line < 100; ++line) {
    for (int i = 0; i < 98; ++i) {
      const char c = alphabet[static_cast<std::size_t>(line * 7 + i) % alphabet.size()];
      text.push_back(static_cast<char16_t>(c));
      expected.push_back(static_cast<wchar_t>(c));
    }
    text += u"\r\n";
    expected.push_back(L'\r');
  }
  const Text handle_text = decimal(window_access::win32::from_hwnd(target->window()));

  // The baseline's events: exactly what the send types, in one batch.
  const delivery::Notation notation = delivery::parse_notation(text);
  const delivery::TargetKeyboard keyboard =
      keys->keyboard_of(window_access::win32::from_hwnd(target->window()));
  const delivery::Expansion expansion = delivery::expand(
      notation.strokes, {delivery::TypingMode::Automatic, &keyboard.layout, keyboard.ime_open});
  std::vector<delivery::KeyEvent> all;
  for (const delivery::Segment& segment : expansion.segments) {
    all.insert(all.end(), segment.begin(), segment.end());
  }
  const std::vector<INPUT> raw = delivery::win32::to_inputs(all);

  bool complete = true;
  auto prepare = [&] {
    testing::activate(target->window());
    target->wait_until_quiet(200);
    target->clear();
  };
  auto arrived = [&] {
    const bool all_there = target->wait_for_chars(expected.size(), 120000);
    target->wait_until_quiet(100, 2000);
    if (!all_there || target->chars() != expected) complete = false;
  };

  constexpr int kRuns = 7;
  std::vector<double> send_runs;
  std::vector<double> raw_runs;
  for (int run = 0; run < kRuns && complete; ++run) {
    send_runs.push_back(bench::median_ms(1, prepare, [&] {
      const delivery::SendResult result =
          delivery::send_text(handle_text, text, {*windows, *keys, window}, nullptr,
                              {delivery::TypingMode::Automatic, 0});
      if (!result.problem.empty()) complete = false;
      arrived();
    }));
    raw_runs.push_back(bench::median_ms(1, prepare, [&] {
      SendInput(static_cast<UINT>(raw.size()), const_cast<INPUT*>(raw.data()), sizeof(INPUT));
      arrived();
    }));
  }
  const double send_ms = bench::median(send_runs);
  const double raw_ms = bench::median(raw_runs);
  if (!complete) {
    std::fprintf(stderr, "delivery_bench: not every character arrived\n");
    return 1;
  }
  bench::report("send 10,000 characters as keys (Automatic) into a keys-only target", send_ms,
                "ms", "the same events in one raw SendInput", raw_ms, 1.1);
  return 0;
}
