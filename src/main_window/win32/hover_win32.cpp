#include "main_window/win32/hover_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B48;

main_window::HoverPress::Millis now_ms() {
  return static_cast<main_window::HoverPress::Millis>(GetTickCount64());
}

}  // namespace

HoverWin32::HoverWin32(HWND form, std::function<void(int)> press, std::function<bool(int)> is_button)
    : form_(form), press_(std::move(press)), is_button_(std::move(is_button)) {}

HoverWin32::~HoverWin32() {
  if (IsWindow(form_)) KillTimer(form_, kTimerId);
  // The buttons go with the form; a button that outlives this object must not call into it.
  for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RemoveWindowSubclass(child, &HoverWin32::button_proc, kSubclassId);
  }
}

void HoverWin32::watch(HWND button) {
  SetWindowSubclass(button, &HoverWin32::button_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void HoverWin32::set_period(int period_ms) {
  const int resting = hover_.resting();
  hover_.set_period(period_ms, now_ms());
  clear_bar(resting);
  // Off costs nothing: no timer runs.
  if (hover_.on()) {
    SetTimer(form_, kTimerId, kTickMs, nullptr);
  } else {
    KillTimer(form_, kTimerId);
  }
}

int HoverWin32::button_under_pointer() const {
  // Nothing rests while the window cannot take a click: a message box it owns is up, or it is
  // inside a press already (a press may show a message box, whose loop runs this timer too).
  if (pressing_ || !IsWindowEnabled(form_) || !IsWindowVisible(form_) || IsIconic(form_)) {
    return main_window::HoverPress::kNone;
  }
  POINT pointer{};
  if (!GetCursorPos(&pointer)) return main_window::HoverPress::kNone;
  // The window under the pointer, so a window covering a button hides it from the hover too.
  HWND under = WindowFromPoint(pointer);
  if (under == nullptr || GetParent(under) != form_ || !IsWindowEnabled(under)) {
    return main_window::HoverPress::kNone;
  }
  const int id = GetDlgCtrlID(under);
  return is_button_(id) ? id : main_window::HoverPress::kNone;
}

void HoverWin32::tick() {
  const auto now = now_ms();
  const int before = hover_.resting();
  const bool held = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
  const int press = hover_.update(button_under_pointer(), held, now);
  if (before != hover_.resting()) clear_bar(before);
  if (press != main_window::HoverPress::kNone) {
    clear_bar(press);
    pressing_ = true;
    press_(press);
    pressing_ = false;
    return;
  }
  if (hover_.resting() != main_window::HoverPress::kNone) {
    draw_bar(GetDlgItem(form_, hover_.resting()), hover_.progress_permille(now));
  }
}

void HoverWin32::clicked(int id) {
  hover_.clicked(id, now_ms());
  if (id == hover_.resting()) clear_bar(id);
}

void HoverWin32::clear_bar(int id) const {
  if (id == main_window::HoverPress::kNone) return;
  HWND button = GetDlgItem(form_, id);
  if (button != nullptr) InvalidateRect(button, nullptr, FALSE);
}

void HoverWin32::draw_bar(HWND button, int permille) const {
  if (button == nullptr || permille <= 0) return;
  RECT client{};
  GetClientRect(button, &client);
  // Inside the border along the bottom edge, a tenth of the key's height but at least 3 pixels.
  const int inner_width = std::max(0L, client.right - client.left - 4);
  const int height = std::max(3L, (client.bottom - client.top) / 10);
  RECT bar{client.left + 2, client.bottom - 2 - height, client.left + 2, client.bottom - 2};
  bar.right = bar.left + MulDiv(inner_width, std::min(permille, 1000), 1000);
  if (bar.right <= bar.left) return;
  const platform::win32::WindowDC dc(button);
  if (dc.get() == nullptr) return;
  FillRect(dc.get(), &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
}

LRESULT CALLBACK HoverWin32::button_proc(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self_value) {
  const LRESULT result = DefSubclassProc(button, message, wparam, lparam);
  if (message == WM_PAINT) {
    // Whatever repainted the button, the bar of a rest under way comes back on top.
    const auto* self = reinterpret_cast<const HoverWin32*>(self_value);
    if (self->hover_.resting() == GetDlgCtrlID(button)) {
      self->draw_bar(button, self->hover_.progress_permille(now_ms()));
    }
  }
  return result;
}

}  // namespace keyrelay::main_window::win32
