#include "message_placement/win32/message_box_placement.h"

#include "message_placement/message_placement.h"

namespace keyrelay::main_window::win32 {
namespace {

// The one placement in effect on this thread: a hook procedure gets no context of its own.
thread_local MessageBoxClearOf* current = nullptr;

// The gap between keyrelay's window and the box beside it, as between keyrelay's windows.
constexpr int kGap = 8;

ScreenRect from_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

MessageBoxClearOf::MessageBoxClearOf(HWND owner, const ScreenRect& keep_in_sight)
    : owner_(owner), keep_in_sight_(keep_in_sight), outer_(current) {
  current = this;
  // Without the hook the box shows where the system puts it: the message still says what it
  // must, it only may cover the dialog.
  hook_ = SetWindowsHookExW(WH_CBT, &MessageBoxClearOf::on_cbt, nullptr, GetCurrentThreadId());
}

MessageBoxClearOf::~MessageBoxClearOf() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  current = outer_;
}

LRESULT CALLBACK MessageBoxClearOf::on_cbt(int code, WPARAM wparam, LPARAM lparam) {
  MessageBoxClearOf* self = current;
  if (code == HCBT_ACTIVATE && self != nullptr && !self->placed_) {
    self->place(reinterpret_cast<HWND>(wparam));
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void MessageBoxClearOf::place(HWND box) {
  // A message box is a dialog of the system's class that the window owns.
  wchar_t class_name[16]{};
  GetClassNameW(box, class_name, 16);
  if (lstrcmpW(class_name, L"#32770") != 0 || GetWindow(box, GW_OWNER) != owner_) return;
  placed_ = true;
  RECT box_rect{}, owner_rect{};
  if (!GetWindowRect(box, &box_rect) || !GetWindowRect(owner_, &owner_rect)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const ScreenRect placed = place_clear_of(from_rect(box_rect), from_rect(owner_rect),
                                           keep_in_sight_, from_rect(monitor.rcWork), kGap);
  if (placed.left == box_rect.left && placed.top == box_rect.top) return;
  SetWindowPos(box, nullptr, placed.left, placed.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace keyrelay::main_window::win32
