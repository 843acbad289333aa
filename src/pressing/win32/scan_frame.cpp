/*
 * Builds each frame from up to four thin child windows, taken from a pool that grows on demand and
 * is reused. Both show calls fill the pool from its front and then hide what is left over, so each
 * call replaces the frame before it. Hiding keeps the strips for the next call; the destructor
 * destroys them.
 */
#include "pressing/win32/scan_frame.h"

#include <algorithm>

namespace keyrelay::pressing::win32 {
namespace {

constexpr wchar_t kClassName[] = L"keyrelay.ScanFrame";

}  // namespace

ScanFrame::ScanFrame(HWND form) : form_(form) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form_, GWLP_HINSTANCE));
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  // The class outlives a single frame, so a later frame finds it registered and makes no second
  // brush.
  if (!GetClassInfoExW(instance, kClassName, &window_class)) {
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    // The class's brush, made once and kept for the process, as the class is.
    window_class.hbrBackground = CreateSolidBrush(kColour);
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
  }
}

ScanFrame::~ScanFrame() {
  for (HWND strip : strips_) {
    // Destroying the form destroys its children too, so a strip may already be gone.
    if (IsWindow(strip)) DestroyWindow(strip);
  }
}

HWND ScanFrame::strip(std::size_t index) {
  while (strips_.size() <= index) {
    // Disabled: a strip never takes a click from the control beneath it.
    HWND made = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_DISABLED, 0, 0, 0, 0,
                                form_, nullptr,
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form_, GWLP_HINSTANCE)),
                                nullptr);
    // A failed creation adds nothing, so the pool holds no null handles.
    if (made == nullptr) return nullptr;
    strips_.push_back(made);
  }
  return strips_[index];
}

void ScanFrame::show(const std::vector<RECT>& around, int thickness, const RECT* within) {
  std::size_t used = 0;
  for (const RECT& box : around) {
    const int t = thickness;
    // Above and below take the corners: for a box 10, 10, 50, 30 and thickness 3, above is 7, 7,
    // 53, 10 and left is 7, 10, 10, 30.
    RECT sides[4] = {
        {box.left - t, box.top - t, box.right + t, box.top},        // above
        {box.left - t, box.bottom, box.right + t, box.bottom + t},  // below
        {box.left - t, box.top, box.left, box.bottom},              // left
        {box.right, box.top, box.right + t, box.bottom},            // right
    };
    for (RECT side : sides) {
      // A side wholly outside `within` uses up no strip.
      if (within != nullptr && !IntersectRect(&side, &side, within)) continue;
      HWND piece = strip(used);
      if (piece == nullptr) break;
      ++used;
      SetWindowPos(piece, HWND_TOP, side.left, side.top, side.right - side.left, side.bottom - side.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
  }
  // Going from two uncut boxes to one hides strips 4 to 7; an empty `around` hides them all.
  for (std::size_t i = used; i < strips_.size(); ++i) ShowWindow(strips_[i], SW_HIDE);
}

void ScanFrame::show_inside(const RECT& box, int thickness) {
  const int t = thickness;
  // Left and right stop `t` short at both ends, where the top and bottom strips lie.
  const RECT sides[4] = {
      {box.left, box.top, box.right, box.top + t},
      {box.left, box.bottom - t, box.right, box.bottom},
      {box.left, box.top + t, box.left + t, box.bottom - t},
      {box.right - t, box.top + t, box.right, box.bottom - t},
  };
  std::size_t used = 0;
  for (const RECT& side : sides) {
    HWND piece = strip(used);
    if (piece == nullptr) break;
    ++used;
    SetWindowPos(piece, HWND_TOP, side.left, side.top, side.right - side.left, side.bottom - side.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  for (std::size_t i = used; i < strips_.size(); ++i) ShowWindow(strips_[i], SW_HIDE);
}

void ScanFrame::hide() {
  for (HWND strip : strips_) ShowWindow(strip, SW_HIDE);
}

}  // namespace keyrelay::pressing::win32
