#pragma once
// Hover to press on the real window: a timer samples which of the window's buttons the pointer
// rests on, the portable state machine decides, and the resting button shows a bar filling
// along its bottom edge. A press goes to the window as the click of that button would.
//
// Takes: its own WM_TIMER on the form (a subclass of the form), nothing else there. Sees, on each
// button (a subclass of the button): a mouse button going down and Space, which end the rest the
// click belongs to, and WM_PAINT, after which it draws the bar again. It lets every message
// through to the control as it came: a click still clicks.

#include <windows.h>

#include <vector>

#include "pressing/hover.h"

namespace keyrelay::pressing::win32 {

class HoverWin32 {
 public:
  static constexpr UINT_PTR kTimerId = 0x4B48;  // WM_TIMER's id on the form
  static constexpr UINT kTickMs = 40;

  // `buttons` are the identifiers of the form's buttons that hover presses.
  HoverWin32(HWND form, std::vector<int> buttons);
  ~HoverWin32();
  HoverWin32(const HoverWin32&) = delete;
  HoverWin32& operator=(const HoverWin32&) = delete;

  // 0 turns hover off.
  void set_period(int period_ms);
  int period() const { return hover_.period(); }

 private:
  static LRESULT CALLBACK form_proc(HWND form, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR subclass, DWORD_PTR self);
  static LRESULT CALLBACK button_proc(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR subclass, DWORD_PTR self);
  void tick();
  bool can_press() const;
  bool is_button(int id) const;
  int button_under_pointer() const;
  void draw_bar(HWND button, int permille) const;
  void clear_bar(int id) const;

  HWND form_;
  std::vector<int> buttons_;
  HoverPress hover_;
  bool pressing_ = false;
};

}  // namespace keyrelay::pressing::win32
