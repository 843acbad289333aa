#pragma once
// A small window of the form's own that says an action worked: on a control, for about
// two seconds, in the tooltip colours. It takes neither the focus nor the foreground, lets clicks
// through to the control under it, and a mouse button or key going down in the form, or a click
// on another window (which takes the foreground from the form), ends it sooner. A low-level mouse
// hook would also see a click on no window at all, but it puts every click on the desktop through
// keyrelay's thread: under Wine that cost the click after a copy its activation of the window the
// user clicked, about one time in eight, and the notice goes after two seconds anyway.

#include <windows.h>

#include "core/types.h"
#include "platform/win32/owners.h"

namespace keyrelay::main_window::win32 {

class CopyNoticeWindow {
 public:
  static constexpr UINT kShowMs = 2000;
  static constexpr wchar_t kClassName[] = L"keyrelay.Notice";

  // `owner` is the form it shows in.
  explicit CopyNoticeWindow(HWND owner) : owner_(owner) {}
  ~CopyNoticeWindow() { hide(); }
  CopyNoticeWindow(const CopyNoticeWindow&) = delete;
  CopyNoticeWindow& operator=(const CopyNoticeWindow&) = delete;

  // Shows `text` in `font` over the middle of `anchor`, a control of the form, from now for
  // kShowMs; a notice already up gives way to it.
  void show(TextView text, HWND anchor, HFONT font);
  void hide();
  bool shown() const { return window_ && IsWindowVisible(window_.get()); }

  // From the owner's message loop and activation: a mouse button or key went down, or the owner
  // lost the foreground. Either ends the notice.
  void input_down() { hide(); }

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool create();
  void paint(HWND hwnd);

  HWND owner_;
  HFONT font_ = nullptr;  // the owner's; valid while the notice shows
  platform::win32::OwnedWindow window_;
};

}  // namespace keyrelay::main_window::win32
