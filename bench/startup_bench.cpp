// Start-up to a shown window, and memory in use once shown: keyrelay.exe against a bare Win32
// window started the same way, each measured in the same run.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"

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
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + exe + L"\"";
  const double begin = keyrelay::bench::now_ms();
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return {};
  }
  Search search{process.dwProcessId, title, nullptr};
  Started result;
  while (search.found == nullptr && keyrelay::bench::now_ms() - begin < 30000) {
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(1);
  }
  result.ms = keyrelay::bench::now_ms() - begin;
  WaitForInputIdle(process.hProcess, 5000);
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

}  // namespace

int main() {
  const std::wstring keyrelay = beside_build(L"keyrelay.exe");
  const std::wstring bare = beside_build(L"bench\\bare_window.exe");
  std::vector<double> keyrelay_ms, bare_ms, keyrelay_kib, bare_kib, keyrelay_ws, bare_ws;
  for (int run = 0; run < 5; ++run) {
    const Started k = start(keyrelay, L"Form1");
    const Started b = start(bare, L"bare window");
    if (k.ms == 0 || b.ms == 0) return 1;
    keyrelay_ms.push_back(k.ms);
    bare_ms.push_back(b.ms);
    keyrelay_kib.push_back(k.committed_kib);
    bare_kib.push_back(b.committed_kib);
    keyrelay_ws.push_back(k.working_set_kib);
    bare_ws.push_back(b.working_set_kib);
  }
  keyrelay::bench::report("start-up to a shown window", median(keyrelay_ms), "ms",
                          "bare Win32 window started the same way", median(bare_ms), 0);
  keyrelay::bench::report("committed private memory once shown", median(keyrelay_kib), "KiB",
                          "bare Win32 window", median(bare_kib), 0);
  keyrelay::bench::report("working set once shown", median(keyrelay_ws), "KiB",
                          "bare Win32 window", median(bare_ws), 0);
  return 0;
}
