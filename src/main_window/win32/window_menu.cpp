#include "main_window/win32/window_menu.h"

#include <optional>
#include <span>
#include <string>

#include "main_window/win32/controls_win32.h"
#include "main_window/win32/form1_window.h"
#include "platform/win32/error.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::to_wide;

// Appends the items after a separator that parts them from the system's own; the failed call
// when one cannot be added.
std::optional<platform::win32::Win32Error> add_items(HMENU menu, std::span<const MenuItem> items) {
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
    // A checked item of a group shows a radio bullet; the others show a tick.
    info.fType = MFT_STRING | (item.in_group() ? MFT_RADIOCHECK : 0);
    info.wID = static_cast<UINT>(item.id);
    info.dwTypeData = label.data();
    // TRUE makes the second argument a position, not a command id. The present count is the
    // position after the last item: with 7 entries in the menu, the new one goes in at 7.
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
      return platform::win32::Win32Error::last(L"InsertMenuItemW");
    }
  }
  return std::nullopt;
}

}  // namespace

WindowMenu::WindowMenu(Form1Window& window, settings::SettingsStore& store)
    : window_(window), hotkey_(window), options_(store, *this) {
  HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  // A menu that is missing or only partly filled is reported but does not end construction, so the
  // stored settings are still started below.
  if (menu == nullptr) {
    show_problem(to_text("keyrelay's window has no window menu, so its options cannot be changed "
                         "in this run."));
  } else if (const auto failed = add_items(menu, options_.items())) {
    show_problem(to_text("keyrelay's options could not all be put into its window menu: ") +
                 failed->text());
  }
  window_.on_menu_command = [this](int command) { return choose(command); };
  // Left to the body, when every member has been built: apply uses hotkey_ and notation_, and
  // notation_ is declared after options_.
  options_.start();
}

// The hook holds `this`, so it must be gone before the object is, or the window's next menu
// command would call into a destroyed WindowMenu.
WindowMenu::~WindowMenu() { window_.on_menu_command = nullptr; }

Text WindowMenu::apply(settings::OptionKey key, const settings::Settings& now) {
  using settings::OptionKey;
  switch (key) {
    case OptionKey::TypingMode:
    case OptionKey::KeyDelay:
      window_.form().set_send_options(send_options_of(now));
      return {};
    case OptionKey::Size:
      window_.set_size_percent(now[key]);
      return {};
    case OptionKey::Hover:
      window_.set_hover_ms(now[key]);
      return {};
    case OptionKey::Scan:
      window_.set_scan_ms(now[key]);
      return {};
    case OptionKey::ScanOrder:
      if (window_.press_modes != nullptr) window_.press_modes->set_scan_order(static_cast<pressing::ScanOrder>(now[key]));
      return {};
    case OptionKey::AlwaysOnTop:
      if (!SetWindowPos(window_.hwnd(), now[key] != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        return platform::win32::Win32Error::last(L"SetWindowPos").text();
      }
      return {};
    case OptionKey::LiteralReserved:
      window_.form().set_literal_reserved(now[key] != 0);
      return {};
    case OptionKey::NotationWindow:
      return show_notation(now);
    case OptionKey::ListOnlyToTypeInto:
      window_.form().set_list_only_to_type_into(now[key] != 0);
      return {};
    case OptionKey::WaitBeforeTyping:
      window_.form().set_wait_before_typing(now[key]);
      return {};
    case OptionKey::ClipboardHotkey:
      return hotkey_.set(now[key] != 0);
    case OptionKey::WordSuggestions:
      return window_.set_word_suggestions(now[key] != 0);
    case OptionKey::ForgetLearnedWords:
      return window_.forget_learned_words();
  }
  return {};
}

Text WindowMenu::show_notation(const settings::Settings& now) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window_.control("Text1"), WM_GETFONT, 0, 0));
  // The size option is folded into the dpi, so the notation window needs no percentage of its own:
  // 120 dpi at 150 percent gives 180.
  const int dpi = MulDiv(window_.dpi(), now[settings::OptionKey::Size], 100);
  if (const auto failed = notation_.show(window_.hwnd(), font, dpi)) {
    // Keeps the error's code but replaces the call's name, so the user reads which action failed
    // and not an API name.
    return platform::win32::Win32Error(L"Opening the keystroke notation window", failed->code()).text();
  }
  return {};
}

void WindowMenu::show_checks(const settings::Settings& current) {
  HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  if (menu == nullptr) return;
  for (const MenuItem& item : options_.items()) {
    if (item.separator()) continue;
    // The label carries the reason when an option could not take effect, and loses it again.
    std::wstring label = to_wide(options_.label_of(item));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // Only the text is set here; the item's type and id stay as add_items made them.
    info.fMask = MIIM_STRING;
    info.dwTypeData = label.data();
    SetMenuItemInfoW(menu, static_cast<UINT>(item.id), FALSE, &info);
    // CheckMenuItem changes this one item and not the rest of its group, so the loop must clear
    // the former choice as well as mark the new one.
    CheckMenuItem(menu, static_cast<UINT>(item.id),
                  MF_BYCOMMAND | (is_checked(item, current) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void WindowMenu::show_problem(TextView message) {
  MessageBoxNotifier(window_.hwnd()).show_problem(message);
}

}  // namespace keyrelay::main_window::win32
