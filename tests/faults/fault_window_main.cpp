// keyrelay_fault_window.exe: another program's window that misbehaves on demand, for the
// fault suite. It lands beside keyrelay.exe at the top of the build folder.
//
//   keyrelay_fault_window.exe <ready-file> <mode> [milliseconds]
//     plain      a titled window with an edit box that takes the focus when activated
//     hang       the same, but its thread stops answering messages once it is shown
//     refuse     the same, but it will not be activated or raised: it strips activation and
//                reordering from every change of its position
//     clipboard  the same, and it holds the clipboard open for <milliseconds> after it is shown
//     dialog     the same, with a modal "save changes?" message box of its own open over it
//                (titled "keyrelay fault dialog"); the window is disabled while it is open
//
// Once the window is shown (and the clipboard opened, or the dialog shown), the ready file gets
// one line, "<window> <edit>", both handles in decimal, and in the dialog mode " <dialog>".

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class Mode { Plain, Hang, Refuse, Clipboard, Dialog };
Mode mode = Mode::Plain;
HWND edit = nullptr;
const wchar_t* ready_path = nullptr;

constexpr UINT kOpenDialog = WM_APP;
constexpr UINT_PTR kDialogShownTimer = 1;
constexpr wchar_t kDialogTitle[] = L"keyrelay fault dialog";

bool write_ready(HWND window, HWND dialog) {
  FILE* ready = _wfopen(ready_path, L"w");
  if (ready == nullptr) return false;
  const auto decimal = [](HWND handle) { return static_cast<long>(reinterpret_cast<INT_PTR>(handle)); };
  if (dialog != nullptr) {
    std::fprintf(ready, "%ld %ld %ld\n", decimal(window), decimal(edit), decimal(dialog));
  } else {
    std::fprintf(ready, "%ld %ld\n", decimal(window), decimal(edit));
  }
  std::fclose(ready);
  return true;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      if (mode == Mode::Refuse) {
        reinterpret_cast<WINDOWPOS*>(lparam)->flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(edit);
      return 0;
    case kOpenDialog:
      // The message box's own loop runs the timer that reports it once it is up.
      SetTimer(window, kDialogShownTimer, 20, nullptr);
      MessageBoxW(window, L"Save the changes to the text?", kDialogTitle, MB_YESNOCANCEL);
      return 0;
    case WM_TIMER:
      if (wparam == kDialogShownTimer) {
        const HWND dialog = FindWindowW(L"#32770", kDialogTitle);
        if (dialog != nullptr && IsWindowVisible(dialog)) {
          KillTimer(window, kDialogShownTimer);
          write_ready(window, dialog);
        }
      }
      return 0;
    case WM_SIZE:
      MoveWindow(edit, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring which = argv[2];
  if (which == L"hang") mode = Mode::Hang;
  if (which == L"refuse") mode = Mode::Refuse;
  if (which == L"clipboard") mode = Mode::Clipboard;
  if (which == L"dialog") mode = Mode::Dialog;
  ready_path = argv[1];
  const DWORD hold_ms = argc > 3 ? static_cast<DWORD>(_wtoi(argv[3])) : 0;

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = L"keyrelay.FaultWindow";
  RegisterClassW(&window_class);
  const std::wstring title = L"keyrelay fault window (" + which + L")";
  HWND window = CreateWindowExW(0, window_class.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                40, 40, 300, 200, nullptr, nullptr, instance, nullptr);
  edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN,
                         0, 0, 300, 200, window, nullptr, instance, nullptr);
  // Shown without activation: it must not take the front from the test.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  if (mode == Mode::Clipboard && !OpenClipboard(window)) return 3;

  if (mode == Mode::Dialog) {
    PostMessageW(window, kOpenDialog, 0, 0);
  } else if (!write_ready(window, nullptr)) {
    return 4;
  }

  if (mode == Mode::Hang) Sleep(INFINITE);
  if (mode == Mode::Clipboard) {
    Sleep(hold_ms);
    CloseClipboard();
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
