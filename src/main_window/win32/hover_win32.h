#pragma once
// Hover to press on the real window: a timer samples which of the window's buttons the pointer
// rests on, the portable state machine decides, and the resting button shows a bar filling
// along its bottom edge.

#include <windows.h>

#include <functional>

#include "main_window/hover.h"

namespace keyrelay::main_window::win32 {

class HoverWin32 {
 public:
  static constexpr UINT_PTR kTimerId = 0x4B48;  // WM_TIMER's id on the form
  static constexpr UINT kTickMs = 40;

  // `press` clicks the control with that identifier; `is_button` tells the form's buttons.
  HoverWin32(HWND form, std::function<void(int id)> press, std::function<bool(int id)> is_button);
  ~HoverWin32();
  HoverWin32(const HoverWin32&) = delete;
  HoverWin32& operator=(const HoverWin32&) = delete;

  // Draws the bar over `button` from now on; call once for each button.
  void watch(HWND button);
  // 0 turns hover off.
  void set_period(int period_ms);
  int period() const { return hover_.period(); }
  // From the form's WM_TIMER with kTimerId.
  void tick();
  // A click of the control `id`, by mouse or keyboard.
  void clicked(int id);

 private:
  static LRESULT CALLBACK button_proc(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR subclass, DWORD_PTR self);
  int button_under_pointer() const;
  void draw_bar(HWND button, int permille) const;
  void clear_bar(int id) const;

  HWND form_;
  std::function<void(int)> press_;
  std::function<bool(int)> is_button_;
  main_window::HoverPress hover_;
  bool pressing_ = false;
};

}  // namespace keyrelay::main_window::win32
