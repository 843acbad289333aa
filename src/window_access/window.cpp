#include "window_access/window.h"

namespace keyrelay::window_access {
namespace {

// The window manager copies at most 254 units and a terminator into its 255-unit buffer.
constexpr int kTextCapacity = 255;

template <typename Call>
Text read_text(Call call) {
  char16_t buffer[kTextCapacity] = {};
  const int count = call(buffer, kTextCapacity);
  // The count is what the window manager says it copied; anything outside the buffer is a
  // failure and gives no text rather than reading past the end.
  if (count <= 0 || count >= kTextCapacity) return {};
  return Text(buffer, static_cast<std::size_t>(count));
}

}  // namespace

std::int32_t Window::DrawWindowMenuBar() { return system_.draw_menu_bar(hwnd); }
std::int32_t Window::SetWindowMenu(std::int32_t hMenu) { return system_.set_menu(hwnd, hMenu); }
std::int32_t Window::GetWindowMenu() { return system_.menu(hwnd); }

std::int32_t Window::SetText(TextView sNewText) { return system_.set_window_text(hwnd, sNewText); }

Text Window::GetText() {
  return read_text([&](char16_t* buffer, int capacity) {
    return system_.window_text(hwnd, buffer, capacity);
  });
}

Text Window::GetWindowClassName() {
  return read_text([&](char16_t* buffer, int capacity) {
    return system_.class_name(hwnd, buffer, capacity);
  });
}

Rect Window::rect() {
  Rect result;  // all 0, and left so when the call fails
  if (!system_.window_rect(hwnd, result)) result = Rect{};
  return result;
}

std::int32_t Window::GetTop() { return rect().top; }
std::int32_t Window::GetLeft() { return rect().left; }
std::int32_t Window::GetWidth() { return rect().right; }
std::int32_t Window::GetHeight() { return rect().bottom; }

WindowHandle Window::GetFromXY(std::int32_t X, std::int32_t Y) {
  return system_.window_from_point(X, Y);
}

std::int32_t Window::Terminate() { return system_.request_close(hwnd); }
std::int32_t Window::Minimize() { return system_.minimize(hwnd); }
std::int32_t Window::Destroy() { return system_.destroy_window(hwnd); }

WindowHandle Window::SetWindowParent(WindowHandle hwndNewParent) {
  return system_.set_parent(hwnd, hwndNewParent);
}

std::int32_t Window::Flash() { return system_.flash_window(hwnd, true); }
std::int32_t Window::BringToTop() { return system_.bring_to_top(hwnd); }

void Window::Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                  std::int16_t bRepaint) {
  system_.move_window(hwnd, Left, Top, Width, Height, static_cast<std::int32_t>(bRepaint));
}

WindowHandle Window::GetChildWindow(WindowHandle hwndParent) {
  return system_.get_window(hwndParent, Relation::Child);
}

WindowHandle Window::NextWindow(WindowHandle hwndSibling) {
  return system_.get_window(hwndSibling, Relation::Next);
}

WindowHandle Window::DesktopWindow() { return system_.desktop_window(); }

}  // namespace keyrelay::window_access
