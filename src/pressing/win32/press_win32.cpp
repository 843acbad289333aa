#include "pressing/win32/press_win32.h"

namespace keyrelay::pressing::win32 {

void press_button(HWND form, int id) {
  HWND button = GetDlgItem(form, id);
  if (button == nullptr) return;
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void choose_list_entry(HWND form, int id, int index) {
  HWND list = GetDlgItem(form, id);
  if (list == nullptr) return;
  // A click on an entry gives the list the focus as well.
  SetFocus(list);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

}  // namespace keyrelay::pressing::win32
