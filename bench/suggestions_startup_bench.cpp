// Start-up with the word suggestions on against start-up with them off, keyrelay.exe started
// the same way each time, the two alternated: the dictionary is read only when the option is
// on, and then away from the window, so the window should show as soon as with it off.

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "keyrelay_app.h"
#include "layout/layout.h"

namespace {

namespace layout = keyrelay::main_window::layout;

constexpr wchar_t kValue[] = L"WordSuggestions";

struct Started {
  double shown_ms = 0, ready_ms = 0, words_ms = 0, working_set_kib = 0;
};

// Starts keyrelay and times it until its window is visible, until it first waits for input,
// and (with the row on) until the row shows its first word.
Started start(const std::wstring& exe, bool row_on) {
  PROCESS_INFORMATION process{};
  const double begin = keyrelay::bench::now_ms();
  if (!keyrelay::bench::launch(exe, process)) return {};
  Started result;
  HWND form = nullptr;
  while ((form = keyrelay::bench::form_of(process.dwProcessId)) == nullptr &&
         keyrelay::bench::now_ms() - begin < 30000) {
    Sleep(1);
  }
  if (form != nullptr) {
    result.shown_ms = keyrelay::bench::now_ms() - begin;
    if (WaitForInputIdle(process.hProcess, 5000) == 0) {
      result.ready_ms = keyrelay::bench::now_ms() - begin;
    }
    if (row_on) {
      HWND first = GetDlgItem(form,
                              layout::control_id(layout::suggestion_controls()[0]));
      while (keyrelay::bench::now_ms() - begin < 30000) {
        wchar_t caption[64]{};
        if (first != nullptr && GetWindowTextW(first, caption, 64) > 0) break;
        Sleep(1);
      }
      result.words_ms = keyrelay::bench::now_ms() - begin;
    }
    Sleep(200);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory))) {
      result.working_set_kib = static_cast<double>(memory.WorkingSetSize) / 1024.0;
    }
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace

// suggestions_startup_bench [ROUNDS]
int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
  const std::wstring exe = keyrelay::bench::keyrelay_exe();
  const std::optional<DWORD> before = keyrelay::bench::stored_option(kValue);
  std::vector<double> off_shown, on_shown, off_ready, on_ready, on_words, off_memory, on_memory;
  bool failed = false;
  // A first round is thrown away: it pays for the disk cache and Wine's first look at the file.
  for (int round = -1; round < rounds && !failed; ++round) {
    for (const bool on : {false, true}) {
      keyrelay::bench::store_option(kValue, on ? 1 : 0);
      const Started s = start(exe, on);
      if (s.shown_ms == 0) failed = true;
      if (round < 0 || failed) continue;
      (on ? on_shown : off_shown).push_back(s.shown_ms);
      (on ? on_ready : off_ready).push_back(s.ready_ms);
      (on ? on_memory : off_memory).push_back(s.working_set_kib);
      if (on) on_words.push_back(s.words_ms);
    }
  }
  keyrelay::bench::store_option(kValue, before);
  if (failed) return 1;
  using keyrelay::bench::median;
  using keyrelay::bench::report;
  report("start-up to a shown window, word suggestions on", median(on_shown), "ms",
         "the same, word suggestions off", median(off_shown), 1.15);
  report("start-up until ready for input, word suggestions on", median(on_ready), "ms",
         "the same, word suggestions off", median(off_ready), 1.15);
  report("start-up until the row shows its words", median(on_words), "ms",
         "shown window, word suggestions off", median(off_shown), 0);
  report("working set once shown, word suggestions on", median(on_memory), "KiB",
         "the same, word suggestions off", median(off_memory), 0);
  return 0;
}
