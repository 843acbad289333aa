// keyrelay_target.exe: the recording target window; tests/target/target_protocol.h says what
// it records and how to read it.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "target/target_protocol.h"

namespace {

// The window procedures get no context of their own, so the log, the windows and the edit box's
// original procedure are kept here. A null g_edit means that the window itself takes the keys.
HANDLE g_log = INVALID_HANDLE_VALUE;
HWND g_window = nullptr;
HWND g_edit = nullptr;
WNDPROC g_edit_proc = nullptr;

void write_line(const char* line) {
  DWORD written = 0;
  // Each line goes out in one unbuffered write, so a reader in another process can see it at once.
  WriteFile(g_log, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}

// GetKeyState gives the state as of the message being handled, not the present one, so the letters
// fit the key press even when the window lags behind.
char held(int key, char letter) { return (GetKeyState(key) & 0x8000) ? letter : '-'; }

// Records a key message; true for the system keys, which the window then swallows.
bool record(UINT message, WPARAM wparam) {
  char line[80];
  switch (message) {
    case WM_CHAR:
      // One line holds one UTF-16 unit: "a" gives "CHAR 0061", and a surrogate pair gives two
      // lines.
      std::snprintf(line, sizeof line, "CHAR %04x\n", static_cast<unsigned>(wparam & 0xFFFF));
      break;
    case WM_SYSCHAR:
      std::snprintf(line, sizeof line, "SYSCHAR %04x\n", static_cast<unsigned>(wparam & 0xFFFF));
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A with Ctrl and Shift held gives "KEY 41 SC-"; a dash keeps the place of a key that is up.
      std::snprintf(line, sizeof line, "KEY %02x %c%c%c\n", static_cast<unsigned>(wparam & 0xFF),
                    held(VK_SHIFT, 'S'), held(VK_CONTROL, 'C'), held(VK_MENU, 'A'));
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      std::snprintf(line, sizeof line, "UP %02x\n", static_cast<unsigned>(wparam & 0xFF));
      break;
    default:
      return false;
  }
  // The time the key event entered the system, so gaps between keys can be measured; and the
  // moment this window got it, finer than a millisecond, for latencies shorter than one.
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // Whole seconds and the rest are converted apart, so that multiplying by a million does not
  // overflow. At 10,000,000 ticks a second, a count of 25,000,005 gives 2,000,000 + 500,000
  // microseconds.
  const auto seen_us = static_cast<unsigned long long>(now.QuadPart / frequency.QuadPart * 1000000 +
                                                       now.QuadPart % frequency.QuadPart * 1000000 /
                                                           frequency.QuadPart);
  // Writes over the newline and puts a new one after the tags: "UP 41\n" becomes "UP 41 @1234
  // #5678\n". The longest line so far has 12 characters before its newline, so 48 more fit in the
  // buffer. The DWORD cast keeps the time from turning negative.
  std::snprintf(line + std::strlen(line) - 1, 48, " @%lu #%llu\n",
                static_cast<unsigned long>(static_cast<DWORD>(GetMessageTime())), seen_us);
  write_line(line);
  // Left to the default handling, Alt+F4 would close the window and Alt alone would enter the
  // menu. The characters are still recorded, since the message loop translates a key before
  // dispatching it.
  return message == WM_SYSCHAR || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool is_key_message(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

// With an edit box the focus is there and the keys bypass window_proc, so they are recorded here
// and then passed on for the box to act on.
LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (record(message, wparam)) return 0;
  return CallWindowProcW(g_edit_proc, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (record(message, wparam)) return 0;
  switch (message) {
    case WM_ACTIVATE:
      // An activated window does not get the focus by itself under every window manager.
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(g_edit != nullptr ? g_edit : hwnd);
      return 0;
    case WM_SETFOCUS:
      // Focus given to the outer window moves on to the edit box, so typed text still ends up
      // there.
      if (g_edit != nullptr) SetFocus(g_edit);
      return 0;
    case WM_SIZE:
      if (g_edit != nullptr) MoveWindow(g_edit, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring log_path;
  std::wstring title = keyrelay::target::kDefaultTitle;
  bool edit = false;
  bool keys_only = false;
  for (int i = 1; argv != nullptr && i < argc; ++i) {
    const std::wstring arg = argv[i];
    // An option that needs a value but comes last is ignored, as is an unknown one.
    if (arg == L"--log" && i + 1 < argc) {
      log_path = argv[++i];
    } else if (arg == L"--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (arg == L"--edit") {
      edit = true;
    } else if (arg == L"--keys-only") {
      keys_only = true;
    }
  }
  if (argv != nullptr) LocalFree(argv);
  // Each setup step that can fail has its own exit code, from 2 for a missing log path to 6 for
  // the edit box.
  if (log_path.empty()) return 2;

  // Append access puts each write at the end of the file. OPEN_ALWAYS accepts a log that already
  // exists, and the sharing flags let another process read it meanwhile.
  g_log = CreateFileW(log_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) return 3;

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = L"KeyrelayTarget";
  if (!RegisterClassW(&window_class)) return 4;
  g_window = CreateWindowExW(0, window_class.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                             80, 80, 480, 320, nullptr, nullptr, instance, nullptr);
  if (g_window == nullptr) return 5;
  if (edit) {
    // The 10 by 10 size is only a start: WM_SIZE stretches the box over the whole client area.
    g_edit = CreateWindowExW(0, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                                 ES_AUTOVSCROLL,
                             0, 0, 10, 10, g_window, nullptr, instance, nullptr);
    if (g_edit == nullptr) return 6;
    // SetWindowLongPtrW returns the procedure it replaces, which edit_proc needs to hand messages
    // on.
    g_edit_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(g_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_proc)));
  }
  // Shown without activation, then activated: a window created visible can become the
  // foreground window without getting the keyboard focus.
  ShowWindow(g_window, SW_SHOWNOACTIVATE);
  SetForegroundWindow(g_window);
  SetActiveWindow(g_window);
  SetFocus(g_edit != nullptr ? g_edit : g_window);

  char ready[64];
  // Written after the window is shown and the focus requested, so a reader can take it as the sign
  // to begin. Without an edit box the second number is 0.
  std::snprintf(ready, sizeof ready, "READY %ld %ld\n",
                static_cast<long>(reinterpret_cast<INT_PTR>(g_window)),
                static_cast<long>(reinterpret_cast<INT_PTR>(g_edit)));
  write_line(ready);

  MSG message;
  // The loop ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (keys_only && is_key_message(message.message)) {
      // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E. Unicode input arrives
      // as VK_PACKET. Skipping a message before TranslateMessage means that no character message
      // follows from it either.
      const unsigned scan = (static_cast<unsigned>(message.lParam) >> 16) & 0xFF;
      if (message.wParam == VK_PACKET || scan == 0) continue;  // not a real key press
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CloseHandle(g_log);
  return 0;
}
