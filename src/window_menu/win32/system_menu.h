#pragma once
// The options' items in a window's window menu (the system menu: the icon at the left of the
// title bar, or Alt+Space): put there after the system's own, and their labels and check marks
// kept as the options stand. What an item does is window_menu/options_menu's.

#include <windows.h>

#include <optional>
#include <span>

#include "platform/win32/error.h"
#include "window_menu/options_menu.h"

namespace keyrelay::main_window::win32 {

// Appends the items after a separator that parts them from the system's own; the failed call
// when one cannot be added.
std::optional<platform::win32::Win32Error> add_option_items(HMENU menu,
                                                           std::span<const MenuItem> items);

// Each item's label (with the reason an option could not take effect) and check mark.
void show_option_checks(HWND window, const OptionsMenu& options, const settings::Settings& current);

}  // namespace keyrelay::main_window::win32
