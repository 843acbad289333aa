#include "app/window_menu.h"

#include <array>

#include "controls/win32/controls_win32.h"
#include "platform/win32/error.h"
#include "pressing/modes.h"
#include "window_menu/win32/system_menu.h"

namespace keyrelay::app {
namespace {

using settings::OptionKey;
using settings::Settings;

Text no_problem() { return {}; }

// One row an option: what its value does. An option with no row here does nothing.
constexpr std::array kEffects{
    WindowMenu::Effect{OptionKey::TypingMode,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().form().set_send_options(main_window::send_options_of(now));
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::KeyDelay,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().form().set_send_options(main_window::send_options_of(now));
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::Size,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().set_size_percent(now[OptionKey::Size]);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::Hover,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().set_hover_ms(now[OptionKey::Hover]);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::Scan,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().set_scan_ms(now[OptionKey::Scan]);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::ScanOrder,
                       [](WindowMenu& m, const Settings& now) {
                         if (m.window().press_modes != nullptr) {
                           m.window().press_modes->set_scan_order(
                               static_cast<pressing::ScanOrder>(now[OptionKey::ScanOrder]));
                         }
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::AlwaysOnTop,
                       [](WindowMenu& m, const Settings& now) -> Text {
                         if (!SetWindowPos(m.window().hwnd(),
                                           now[OptionKey::AlwaysOnTop] != 0 ? HWND_TOPMOST
                                                                            : HWND_NOTOPMOST,
                                           0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
                           return platform::win32::Win32Error::last(L"SetWindowPos").text();
                         }
                         return {};
                       }},
    WindowMenu::Effect{OptionKey::LiteralReserved,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().form().set_literal_reserved(now[OptionKey::LiteralReserved] != 0);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::NotationWindow,
                       [](WindowMenu& m, const Settings& now) { return m.open_notation(now); }},
    WindowMenu::Effect{OptionKey::ListOnlyToTypeInto,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().form().set_list_only_to_type_into(
                             now[OptionKey::ListOnlyToTypeInto] != 0);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::WaitBeforeTyping,
                       [](WindowMenu& m, const Settings& now) {
                         m.window().form().set_wait_before_typing(now[OptionKey::WaitBeforeTyping]);
                         return no_problem();
                       }},
    WindowMenu::Effect{OptionKey::ClipboardHotkey,
                       [](WindowMenu& m, const Settings& now) {
                         return m.hotkey().set(now[OptionKey::ClipboardHotkey] != 0);
                       }},
    WindowMenu::Effect{OptionKey::WordSuggestions,
                       [](WindowMenu& m, const Settings& now) {
                         return m.window().set_word_suggestions(now[OptionKey::WordSuggestions] != 0);
                       }},
    WindowMenu::Effect{OptionKey::ForgetLearnedWords,
                       [](WindowMenu& m, const Settings&) { return m.window().forget_learned_words(); }},
};

}  // namespace

std::span<const WindowMenu::Effect> WindowMenu::effects() { return kEffects; }

WindowMenu::WindowMenu(main_window::win32::Form1Window& window, settings::SettingsStore& store)
    : window_(window),
      hotkey_(window.hwnd(),
              {[this] { window_.form().ArmClipboard(); }, [this] { window_.form().TypeClipboard(); },
               [this] { window_.form().ForgetPressedSend(); },
               [this](TextView message) {
                 main_window::win32::MessageBoxNotifier(window_.hwnd()).show_problem(message);
               }}),
      options_(store, *this) {
  HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  if (menu == nullptr) {
    show_problem(to_text("keyrelay's window has no window menu, so its options cannot be changed "
                         "in this run."));
  } else if (const auto failed = main_window::win32::add_option_items(menu, options_.items())) {
    show_problem(to_text("keyrelay's options could not all be put into its window menu: ") +
                 failed->text());
  }
  window_.on_menu_command = [this](int command) { return choose(command); };
  window_.on_hotkey = [this](int id) { hotkey_.hotkey(id); };
  options_.start();
}

WindowMenu::~WindowMenu() {
  window_.on_menu_command = nullptr;
  window_.on_hotkey = nullptr;
}

Text WindowMenu::apply(settings::OptionKey key, const settings::Settings& now) {
  for (const Effect& row : kEffects) {
    if (row.key == key) return row.effect(*this, now);
  }
  return {};
}

Text WindowMenu::open_notation(const settings::Settings& now) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window_.control("Text1"), WM_GETFONT, 0, 0));
  const int dpi = MulDiv(window_.dpi(), now[settings::OptionKey::Size], 100);
  if (const auto failed = notation_.show(window_.hwnd(), font, dpi)) {
    return platform::win32::Win32Error(L"Opening the keystroke notation window", failed->code()).text();
  }
  return {};
}

void WindowMenu::show_checks(const settings::Settings& current) {
  main_window::win32::show_option_checks(window_.hwnd(), options_, current);
}

void WindowMenu::show_problem(TextView message) {
  main_window::win32::MessageBoxNotifier(window_.hwnd()).show_problem(message);
}

}  // namespace keyrelay::app
