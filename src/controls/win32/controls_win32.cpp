#include "controls/win32/controls_win32.h"

#include <windowsx.h>

#include "platform/win32/wide_text.h"

namespace keyrelay::main_window::win32 {

using platform::win32::to_wide;
using platform::win32::window_text;

Text EditBox::text() const { return window_text(edit_); }

void EditBox::set_text(TextView text) { SetWindowTextW(edit_, to_wide(text).c_str()); }

void EditBox::replace_tail(std::size_t keep, TextView tail) {
  // Replacing only the tail keeps the control from re-laying out the whole text on each key,
  // which for a long text is the difference between instant and seconds.
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(keep), -1);
  SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(to_wide(tail).c_str()));
}

void EditBox::set_caret(std::size_t position) {
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

void EditBox::focus() { SetFocus(edit_); }

void ListBoxControl::clear() { SendMessageW(list_, LB_RESETCONTENT, 0, 0); }

int ListBoxControl::add(TextView display_text) {
  return static_cast<int>(
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(display_text).c_str())));
}

void ListBoxControl::set_value(int index, std::int32_t value) {
  // The item data is pointer-sized; storing the signed value sign-extends it on 64-bit Windows
  // and reading it back truncates, which gives back the same 32 bits either way.
  SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(value));
}

std::int32_t ListBoxControl::value(int index) const {
  return static_cast<std::int32_t>(SendMessageW(list_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

int ListBoxControl::count() const { return static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0)); }

int ListBoxControl::selected() const {
  return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

void ListBoxControl::set_selected(int index) {
  const LRESULT result = SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (result != LB_ERR && on_selection_change) on_selection_change();
}

void ListBoxControl::begin_update() { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }

void ListBoxControl::end_update() {
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void MessageBoxNotifier::show_problem(TextView message) {
  MessageBoxW(owner_, to_wide(message).c_str(), L"keyrelay", MB_OK | MB_ICONWARNING);
}

void MessageBoxNotifier::show_problem_clear_of(TextView message,
                                               const ScreenRect& keep_in_sight) {
  if (!show_clear_of) return show_problem(message);
  show_clear_of(owner_, keep_in_sight, [&] { show_problem(message); });
}

void MessageBoxNotifier::set_title(TextView title) {
  SetWindowTextW(owner_, to_wide(title).c_str());
}

}  // namespace keyrelay::main_window::win32
