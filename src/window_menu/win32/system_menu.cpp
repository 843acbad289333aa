#include "window_menu/win32/system_menu.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace keyrelay::main_window::win32 {

using platform::win32::to_wide;

std::optional<platform::win32::Win32Error> add_option_items(HMENU menu,
                                                           std::span<const MenuItem> items) {
  if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)) {
    return platform::win32::Win32Error::last(L"AppendMenuW");
  }
  for (const MenuItem& item : items) {
    if (item.separator()) {
      if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)) {
        return platform::win32::Win32Error::last(L"AppendMenuW");
      }
      continue;
    }
    std::wstring label = to_wide(to_text(item.label));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.fType = MFT_STRING | (item.in_group() ? MFT_RADIOCHECK : 0);
    info.wID = static_cast<UINT>(item.id);
    info.dwTypeData = label.data();
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
      return platform::win32::Win32Error::last(L"InsertMenuItemW");
    }
  }
  return std::nullopt;
}

void show_option_checks(HWND window, const OptionsMenu& options, const settings::Settings& current) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  for (const MenuItem& item : options.items()) {
    if (item.separator()) continue;
    // The label carries the reason when an option could not take effect, and loses it again.
    std::wstring label = to_wide(options.label_of(item));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = label.data();
    SetMenuItemInfoW(menu, static_cast<UINT>(item.id), FALSE, &info);
    CheckMenuItem(menu, static_cast<UINT>(item.id),
                  MF_BYCOMMAND | (is_checked(item, current) ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace keyrelay::main_window::win32
