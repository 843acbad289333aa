#pragma once
// A press of one of the form's controls, sent the way the control itself reports a click, so it
// takes exactly the path a click takes.

#include <windows.h>

namespace keyrelay::pressing::win32 {

// The button `id` of `form` clicked: the form gets the button's BN_CLICKED.
void press_button(HWND form, int id);
// Entry `index` of the list box `id` of `form` chosen: selected, then the form gets the list's
// LBN_SELCHANGE, as after a click on the entry.
void choose_list_entry(HWND form, int id, int index);

}  // namespace keyrelay::pressing::win32
