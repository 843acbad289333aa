// A click on a letter key while the box holds 100,000 characters, against one WM_SETTEXT of the
// same text: the key must not cost more than rewriting the box would.

#include <windows.h>

#include <string>

#include "bench.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

int main() {
  using namespace keyrelay;
  namespace layout = main_window::layout;
  testing::MainWindowUnderTest main_window;
  if (!main_window.ready()) return 1;
  main_window::win32::Form1Window* window = &main_window.window();
  testing::pump_messages(200);

  // Lines, not one paragraph: the edit control's cost grows with paragraph length, and a
  // composed text has line breaks.
  std::wstring text;
  const std::wstring line = std::wstring(68, L'k') + L"\r\n";
  while (text.size() + line.size() <= 100000) text += line;
  text.append(100000 - text.size(), L'k');
  HWND text1 = window->control("Text1");
  const layout::ControlSpec& q_key = *layout::find_command(1);

  const double set_text = bench::median_ms(
      15, [&] { SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"")); },
      [&] { SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); });
  const double click = bench::median_ms(
      15, [&] { SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); },
      [&] {
        // What a real click does once the button reports it: the handler and the repaint.
        window->form().click(q_key);
        UpdateWindow(text1);
      });
  if (GetWindowTextLengthW(text1) != static_cast<int>(text.size() + 1)) return 2;
  bench::report("letter key click, box holds 100,000 characters", click, "ms",
                "one WM_SETTEXT of the same text", set_text, 2.0);
  return 0;
}
