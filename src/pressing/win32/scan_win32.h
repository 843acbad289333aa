#pragma once
// Scanning with one switch on the real window. A timer steps the portable state machine, the
// frame shows its highlight, and Space, Enter or a left click anywhere in the window is the
// switch: a thread hook takes them before any control sees them, so while scanning they type
// and click nothing themselves. A press goes to the window as the click of that control would.
// A message box of the window's own is answered by the switch too: Space and Enter press its
// default button as they always do, and a click anywhere presses it as well.

#include <windows.h>

#include <functional>
#include <vector>

#include "pressing/scan.h"
#include "pressing/scan_order.h"
#include "pressing/targets.h"
#include "pressing/win32/scan_frame.h"

namespace keyrelay::pressing::win32 {

class ScanWin32 {
 public:
  static constexpr UINT_PTR kTimerId = 0x5343;  // WM_TIMER's id on the form
  static constexpr UINT kTickMs = 40;

  ScanWin32(HWND form, PressTargets targets);
  ~ScanWin32();
  ScanWin32(const ScanWin32&) = delete;
  ScanWin32& operator=(const ScanWin32&) = delete;

  // 0 turns scanning off. One window of a thread scans at a time.
  void set_step(int step_ms);
  int step() const { return scan_.step(); }
  void set_restart(ScanPress::Restart rule) { scan_.set_restart(rule); }
  // Likeliest letters first takes the likely buttons from `likely`, asked whenever the groups
  // are made again (it should answer quickly for a text it has answered before); without it the
  // order stays rows.
  void set_order(ScanOrder order);
  ScanOrder order() const { return order_; }
  void set_likely(std::function<std::vector<Likely>()> likely) { likely_ = std::move(likely); }
  const ScanPress& state() const { return scan_; }

 private:
  static LRESULT CALLBACK form_proc(HWND form, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR subclass, DWORD_PTR self);
  static LRESULT CALLBACK message_hook(int code, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR subclass, DWORD_PTR self);
  // The frame's width in pixels at the window's size now.
  int frame_width() const;
  // While scanning, the list's entries stand apart by a frame's width and a pixel on each side,
  // and each draws its text that far in, so the frame of one lies inside it and clear of its
  // text and of every other entry. Off, the list is as it was.
  void space_list(bool on);
  void keep_list_spaced();
  // True when the message was the switch, or belongs to it, and must go no further.
  bool take(const MSG& message);
  bool can_scan() const;
  void tick();
  void on_switch();
  void carry_out(const ScanPress::Press& press);
  void refresh_groups();
  void draw();
  HWND message_box() const;
  void answer_message_box();
  int list_id() const;

  HWND form_;
  PressTargets targets_;
  ScanPress scan_;
  ScanOrder order_ = ScanOrder::Rows;
  std::function<std::vector<Likely>()> likely_;
  ScanFrame frame_;
  HHOOK hook_ = nullptr;
  bool pressing_ = false;
  bool activated_by_click_ = false;
  ScanPress::Millis activated_at_ = 0;
  bool in_menu_ = false;
  std::vector<RECT> drawn_;
  int drawn_width_ = 0;
  HWND spaced_list_ = nullptr;
  int list_plain_height_ = 0;   // an entry's height before scanning spaced them
  int list_spaced_height_ = 0;
  int list_gap_ = 0;            // how far in an entry's text is drawn
};

}  // namespace keyrelay::pressing::win32
