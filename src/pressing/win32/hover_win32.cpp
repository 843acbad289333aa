#include "pressing/win32/hover_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/owners.h"
#include "pressing/win32/press_win32.h"

namespace keyrelay::pressing::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B48;

HoverPress::Millis now_ms() { return static_cast<HoverPress::Millis>(GetTickCount64()); }

}  // namespace

HoverWin32::HoverWin32(HWND form, std::vector<int> buttons) : form_(form), buttons_(std::move(buttons)) {
  SetWindowSubclass(form_, &HoverWin32::form_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  for (int id : buttons_) {
    if (HWND button = GetDlgItem(form_, id)) {
      SetWindowSubclass(button, &HoverWin32::button_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
  }
}

HoverWin32::~HoverWin32() {
  if (!IsWindow(form_)) return;
  KillTimer(form_, kTimerId);
  // The form and its buttons may outlive this object: none of them may call into it after.
  RemoveWindowSubclass(form_, &HoverWin32::form_proc, kSubclassId);
  for (int id : buttons_) {
    if (HWND button = GetDlgItem(form_, id)) {
      RemoveWindowSubclass(button, &HoverWin32::button_proc, kSubclassId);
    }
  }
}

void HoverWin32::set_period(int period_ms) {
  const int resting = hover_.resting();
  POINT pointer{};
  GetCursorPos(&pointer);
  hover_.set_period(period_ms, now_ms(), {pointer.x, pointer.y});
  clear_bar(resting);
  // Off costs nothing: no timer runs.
  if (hover_.on()) {
    SetTimer(form_, kTimerId, kTickMs, nullptr);
  } else {
    KillTimer(form_, kTimerId);
  }
}

bool HoverWin32::is_button(int id) const {
  return std::find(buttons_.begin(), buttons_.end(), id) != buttons_.end();
}

bool HoverWin32::can_press() const {
  // Inside a press already (a press may show a message box, whose loop runs this timer too),
  // or a message box of the window's own is up, or the window is out of sight.
  return !pressing_ && IsWindowEnabled(form_) && IsWindowVisible(form_) && !IsIconic(form_);
}

int HoverWin32::button_under_pointer() const {
  POINT pointer{};
  if (!GetCursorPos(&pointer)) return HoverPress::kNone;
  // The window under the pointer, so a window covering a button hides it from the hover too.
  HWND under = WindowFromPoint(pointer);
  if (under == nullptr || GetParent(under) != form_ || !IsWindowEnabled(under)) {
    return HoverPress::kNone;
  }
  const int id = GetDlgCtrlID(under);
  return is_button(id) ? id : HoverPress::kNone;
}

void HoverWin32::tick() {
  // While the window cannot take a press nothing is sampled: the rest is neither left nor
  // renewed, so a rest on Send that sent does not count as a new rest once the send is over.
  if (!can_press()) return;
  const auto now = now_ms();
  const int before = hover_.resting();
  const bool held = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
  POINT pointer{};
  GetCursorPos(&pointer);
  const int press = hover_.update(button_under_pointer(), held, now, {pointer.x, pointer.y});
  if (before != hover_.resting()) {
    clear_bar(before);
    // A button made after this object (the row of suggestions) is watched from its first rest.
    if (HWND button = GetDlgItem(form_, hover_.resting())) {
      SetWindowSubclass(button, &HoverWin32::button_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  if (press != HoverPress::kNone) {
    // The bar shows the press full, and stays empty after it until the pointer leaves.
    HWND button = GetDlgItem(form_, press);
    draw_bar(button, 1000);
    pressing_ = true;
    press_button(form_, press);
    pressing_ = false;
    clear_bar(press);
    return;
  }
  if (hover_.resting() != HoverPress::kNone) {
    draw_bar(GetDlgItem(form_, hover_.resting()), hover_.progress_permille(now));
  }
}

void HoverWin32::clear_bar(int id) const {
  if (id == HoverPress::kNone) return;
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

LRESULT CALLBACK HoverWin32::form_proc(HWND form, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR, DWORD_PTR self_value) {
  if (message == WM_TIMER && wparam == kTimerId) {
    reinterpret_cast<HoverWin32*>(self_value)->tick();
    return 0;
  }
  return DefSubclassProc(form, message, wparam, lparam);
}

LRESULT CALLBACK HoverWin32::button_proc(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self_value) {
  auto* self = reinterpret_cast<HoverWin32*>(self_value);
  // A click of the resting button, by the mouse or by Space on the focused button, is that
  // rest's press.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
      (message == WM_KEYDOWN && wparam == VK_SPACE)) {
    const int id = GetDlgCtrlID(button);
    self->hover_.clicked(id);
    if (id == self->hover_.resting()) self->clear_bar(id);
  }
  const LRESULT result = DefSubclassProc(button, message, wparam, lparam);
  if (message == WM_PAINT && self->hover_.resting() == GetDlgCtrlID(button)) {
    // Whatever repainted the button, the bar of a rest under way comes back on top.
    self->draw_bar(button, self->hover_.progress_permille(now_ms()));
  }
  return result;
}

}  // namespace keyrelay::pressing::win32
