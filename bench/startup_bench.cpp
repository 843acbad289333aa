// Start-up to a shown window, and memory in use once shown: keyrelay.exe against a bare Win32
// window started the same way, each measured in the same run.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"
#include "keyrelay_app.h"

namespace {

std::wstring beside_build(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  dir = dir.substr(0, dir.find_last_of(L"\\/"));  // .../bench
  dir = dir.substr(0, dir.find_last_of(L"\\/"));  // the build folder
  return dir + L"\\" + name;
}

struct Started {
  double ms = 0;
  double ready_ms = 0;  // until the program first waits for input: its first paint is done
  double committed_kib = 0;
  double working_set_kib = 0;
};

struct Search {
  DWORD process;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK find_window(HWND hwnd, LPARAM lparam) {
  auto* search = reinterpret_cast<Search*>(lparam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t title[64]{};
  GetWindowTextW(hwnd, title, 64);
  if (process == search->process && IsWindowVisible(hwnd) && lstrcmpW(title, search->title) == 0) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Starts `exe` and returns the time until its window titled `title` is visible.
Started start(const std::wstring& exe, const wchar_t* title) {
  PROCESS_INFORMATION process{};
  const double begin = keyrelay::bench::now_ms();
  if (!keyrelay::bench::launch(exe, process)) return {};
  Search search{process.dwProcessId, title, nullptr};
  Started result;
  while (search.found == nullptr && keyrelay::bench::now_ms() - begin < 30000) {
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(1);
  }
  result.ms = keyrelay::bench::now_ms() - begin;
  if (WaitForInputIdle(process.hProcess, 5000) == 0) {
    result.ready_ms = keyrelay::bench::now_ms() - begin;
  }
  Sleep(300);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof(memory))) {
    // The commit charge: Wine reports PrivateUsage as 0 for other processes, PagefileUsage
    // is the same figure on Windows and is filled in under Wine.
    result.committed_kib = static_cast<double>(memory.PagefileUsage) / 1024.0;
    result.working_set_kib = static_cast<double>(memory.WorkingSetSize) / 1024.0;
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (search.found == nullptr) result.ms = 0;
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Program {
  Program(const std::wstring& exe_path, const wchar_t* window_title)
      : exe(exe_path), title(window_title) {}
  std::wstring exe;
  const wchar_t* title;
  std::vector<double> ms, ready_ms, committed_kib, working_set_kib;
};

// One round starts each program once, in turn, so a machine that slows down or speeds up during
// the run weighs on every program alike. A first round is thrown away: it pays for the disk
// cache and Wine's first look at each file.
bool measure(std::vector<Program>& programs, int rounds) {
  for (int round = -1; round < rounds; ++round) {
    for (Program& program : programs) {
      const Started s = start(program.exe, program.title);
      if (s.ms == 0) return false;
      if (round < 0) continue;
      program.ms.push_back(s.ms);
      program.ready_ms.push_back(s.ready_ms);
      program.committed_kib.push_back(s.committed_kib);
      program.working_set_kib.push_back(s.working_set_kib);
    }
  }
  return true;
}

}  // namespace

// startup_bench [ROUNDS]: keyrelay against the bare window, the bare window with as many plain
// buttons as keyrelay has controls, and those buttons with visual styles, as keyrelay's are.
// startup_bench ROUNDS EXE TITLE [EXE TITLE...]: the median start-up of any programs, alternated,
// for finding where the time goes.
int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
  std::vector<Program> programs;
  if (argc > 3) {
    for (int i = 2; i + 1 < argc; i += 2) programs.emplace_back(argv[i], argv[i + 1]);
    if (!measure(programs, rounds)) return 1;
    for (const Program& program : programs) {
      std::printf("%-60ls median %8.3f ms  min %8.3f ms\n", program.exe.c_str(),
                  median(program.ms), *std::min_element(program.ms.begin(), program.ms.end()));
    }
    return 0;
  }
  programs.emplace_back(beside_build(L"keyrelay.exe"), L"Form1");
  programs.emplace_back(beside_build(L"bench\\bare_window.exe"), L"bare window");
  programs.emplace_back(beside_build(L"bench\\bare_buttons.exe"), L"bare buttons");
  programs.emplace_back(beside_build(L"bench\\bare_styled_buttons.exe"), L"bare styled buttons");
  if (!measure(programs, rounds)) return 1;
  const Program& ours = programs[0];
  const Program& bare = programs[1];
  const Program& buttons = programs[2];
  const Program& styled = programs[3];
  keyrelay::bench::report("start-up to a shown window", median(ours.ms), "ms",
                          "bare Win32 window started the same way", median(bare.ms), 1.25);
  keyrelay::bench::report("start-up to a shown window", median(ours.ms), "ms",
                          "bare window with 59 plain buttons", median(buttons.ms), 1.10);
  keyrelay::bench::report("start-up to a shown window", median(ours.ms), "ms",
                          "bare window with 59 plain buttons, visual styles on",
                          median(styled.ms), 1.10);
  keyrelay::bench::report("start-up until ready for input (first paint done)", median(ours.ready_ms),
                          "ms", "bare window with 59 plain buttons, visual styles on",
                          median(styled.ready_ms), 0);
  keyrelay::bench::report("committed private memory once shown", median(ours.committed_kib), "KiB",
                          "bare Win32 window", median(bare.committed_kib), 0);
  keyrelay::bench::report("working set once shown", median(ours.working_set_kib), "KiB",
                          "bare Win32 window", median(bare.working_set_kib), 0);
  // What the baselines cost against each other: how far the goals against the bare window can
  // be reached at all with 59 controls.
  keyrelay::bench::note("start-up: 59 plain buttons take %.2f x the bare window, 59 styled buttons "
                        "%.2f x, in the same run",
                        median(buttons.ms) / median(bare.ms), median(styled.ms) / median(bare.ms));
  return 0;
}
