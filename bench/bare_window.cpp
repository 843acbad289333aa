// The baselines for start-up and memory: the least a Win32 program with one shown window does;
// built with BARE_BUTTONS=n, the same window holding n plain buttons, so the cost of the child
// windows themselves can be told apart from the rest of a start-up; and with BARE_STYLED as
// well, those buttons from the common controls with visual styles, as keyrelay's are.

#include <windows.h>

#if BARE_STYLED
#include <commctrl.h>
#endif

#ifndef BARE_BUTTONS
#define BARE_BUTTONS 0
#endif
#ifndef BARE_STYLED
#define BARE_STYLED 0
#endif

namespace {
LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
#if BARE_STYLED
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
#endif
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"bare";
  RegisterClassW(&window_class);
  const wchar_t* title = BARE_STYLED ? L"bare styled buttons"
                         : BARE_BUTTONS > 0 ? L"bare buttons"
                                            : L"bare window";
  HWND hwnd = CreateWindowW(L"bare", title,
                            WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 700, 420, nullptr,
                            nullptr, instance, nullptr);
  for (int i = 0; i < BARE_BUTTONS; ++i) {
    // Twelve to a row, like a keyboard's rows of keys.
    CreateWindowW(L"BUTTON", L"A", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10 + (i % 12) * 55,
                  10 + (i / 12) * 45, 50, 40, hwnd, reinterpret_cast<HMENU>(100 + i), instance,
                  nullptr);
  }
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
