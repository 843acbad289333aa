#pragma once
// The scanning highlight on the real window: a frame of strips just outside each rectangle it
// surrounds. The strips are child windows of the form at the top of its Z order, so they stay
// on top of the controls (which clip their siblings) and never cover a caption, and they need
// no drawing of their own: each is filled with its class's brush.

#include <windows.h>

#include <vector>

namespace keyrelay::pressing::win32 {

class ScanFrame {
 public:
  // An orange that stands apart from the grey and white of the keys and the window and from the
  // blue of a selection, in the classic look and the themed one alike.
  static constexpr COLORREF kColour = RGB(255, 102, 0);

  explicit ScanFrame(HWND form);
  ~ScanFrame();
  ScanFrame(const ScanFrame&) = delete;
  ScanFrame& operator=(const ScanFrame&) = delete;

  // Frames each of `around` (the form's client coordinates) with strips `thickness` pixels wide
  // on its outside, cut to `within` where that is given.
  void show(const std::vector<RECT>& around, int thickness, const RECT* within = nullptr);
  // Frames `box` with strips on its inside: an entry of the list, which fills the list from side
  // to side and touches its neighbours, so a frame outside it would lie over theirs.
  void show_inside(const RECT& box, int thickness);
  void hide();

 private:
  HWND strip(std::size_t index);

  HWND form_;
  std::vector<HWND> strips_;
};

}  // namespace keyrelay::pressing::win32
