#include "main_window/win32/window_menu.h"

#include "main_window/win32/controls_win32.h"
#include "main_window/win32/form1_window.h"
#include "platform/win32/error.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::to_wide;

void add_items(HMENU menu) {
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (const MenuItem& item : menu_items()) {
    if (item.separator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring label = to_wide(to_text(item.label));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.fType = MFT_STRING | (item.in_group() ? MFT_RADIOCHECK : 0);
    info.wID = static_cast<UINT>(item.id);
    info.dwTypeData = label.data();
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
  }
}

}  // namespace

WindowMenu::WindowMenu(Form1Window& window, settings::SettingsStore& store)
    : window_(window), options_(store, *this) {
  HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  if (menu != nullptr) add_items(menu);
  window_.on_menu_command = [this](int command) { return choose(command); };
  options_.start();
}

WindowMenu::~WindowMenu() { window_.on_menu_command = nullptr; }

void WindowMenu::apply_send_options(const delivery::SendOptions& options) {
  window_.form().set_send_options(options);
}

void WindowMenu::apply_size_percent(int percent) { window_.set_size_percent(percent); }

void WindowMenu::apply_hover_ms(int milliseconds) { window_.set_hover_ms(milliseconds); }

void WindowMenu::apply_always_on_top(bool on) {
  SetWindowPos(window_.hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowMenu::apply_literal_reserved(bool on) { window_.form().set_literal_reserved(on); }

void WindowMenu::show_notation() {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window_.control("Text1"), WM_GETFONT, 0, 0));
  const int dpi = MulDiv(window_.dpi(), current().size_percent, 100);
  if (const auto failed = notation_.show(window_.hwnd(), font, dpi)) {
    show_problem(
        platform::win32::Win32Error(L"Opening the keystroke notation window", failed->code()).text());
  }
}

void WindowMenu::show_checks(const settings::Settings& current) {
  HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  if (menu == nullptr) return;
  for (const MenuItem& item : menu_items()) {
    if (item.separator() || item.option == Option::NotationWindow) continue;
    CheckMenuItem(menu, static_cast<UINT>(item.id),
                  MF_BYCOMMAND | (is_checked(item, current) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void WindowMenu::show_problem(TextView message) {
  MessageBoxNotifier(window_.hwnd()).show_problem(message);
}

}  // namespace keyrelay::main_window::win32
