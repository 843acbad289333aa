// "Refresh List" with 2,000 extra top-level windows, against the least any refresh must do: walk
// the desktop's children with GetWindow, read each title, and add the titled ones to the same
// list box with its redraw held off. The refresh must not cost much more than that.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "window_access/win32/window_system_win32.h"

namespace {

constexpr int kExtraWindows = 2000;
constexpr int kRuns = 15;

// What a refresh needs at the least, in plain user32 calls.
void bare_refresh(HWND list) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    wchar_t title[255];
    if (GetWindowTextW(h, title, 255) == 0) continue;
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(h));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  using namespace keyrelay;
  testing::MainWindowUnderTest main_window;
  if (!main_window.ready()) return 1;
  main_window::win32::Form1Window* window = &main_window.window();

  // Hidden windows are listed as well, and cost the walk the same; they spare Wine the work of
  // mapping 2,000 windows on the display.
  std::vector<HWND> extra;
  for (int i = 0; i < kExtraWindows; ++i) {
    const std::wstring title = L"  bench window " + std::to_wstring(i) + L"  ";
    HWND hwnd = CreateWindowExW(0, WC_STATICW, title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) return 2;
    extra.push_back(hwnd);
  }
  keyrelay::testing::pump_messages(200);
  HWND list = window->control("lstWindow");

  // Interleaved, so both see the same state of the machine; the repaint each leaves queued is
  // done between runs, outside the timing.
  std::vector<double> refresh_times;
  std::vector<double> bare_times;
  for (int run = 0; run < kRuns; ++run) {
    double start = bench::now_ms();
    window->form().cmdListWindows_Click();
    refresh_times.push_back(bench::now_ms() - start);
    keyrelay::testing::pump_messages(20);

    start = bench::now_ms();
    bare_refresh(list);
    bare_times.push_back(bench::now_ms() - start);
    keyrelay::testing::pump_messages(20);
  }
  window->form().cmdListWindows_Click();
  if (SendMessageW(list, LB_GETCOUNT, 0, 0) < kExtraWindows) return 3;

  bench::report("Refresh List, 2,000 extra top-level windows", median(refresh_times), "ms",
                "bare GetWindow walk + list-box adds", median(bare_times), 1.2);
  for (HWND hwnd : extra) DestroyWindow(hwnd);
  return 0;
}
