#include "support/win32/main_window.h"

#include <commctrl.h>

#include "app/window_rooms.h"
#include "delivery/win32/clipboard_win32.h"
#include "delivery/win32/key_sink_win32.h"
#include "press_targets/press_targets.h"
#include "support/win32/desktop.h"
#include "window_access/win32/window_system_win32.h"

namespace keyrelay::testing {

MainWindowUnderTest::MainWindowUnderTest()
    : windows_(window_access::win32::make_window_system()),
      keys_(delivery::win32::make_key_sink()),
      clipboard_(delivery::win32::make_clipboard()) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  window_ = main_window::win32::Form1Window::create(GetModuleHandleW(nullptr), {*windows_, *keys_, *clipboard_, false, app::window_rooms()});
  if (window_ == nullptr) return;
  window_->quit_on_close = false;
  pressing_ = std::make_unique<pressing::win32::PressingWin32>(window_->hwnd(), main_window::press_targets());
  window_->press_modes = pressing_.get();
  window_->show(SW_SHOWNORMAL);
  active_ = activate(window_->hwnd());
}

void MainWindowUnderTest::pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A message that pre_translate takes must not be dispatched as well, or its key would be
      // handled twice.
      if (window_->pre_translate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

void MainWindowUnderTest::click_button(std::string_view name, DWORD pump_ms) {
  click(control(name));
  pump(pump_ms);
}

// thread_ is declared last in the class, so the flag, the mutex and the list exist before run()
// touches them.
MessageBoxCloser::MessageBoxCloser(HWND owner) : owner_(owner), thread_([this] { run(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
  // The thread must have ended before the members it uses are destroyed; it sees the flag after
  // its current pass and sleep.
  stop_ = true;
  thread_.join();
}

// Returns a copy, because the thread may add to the list as soon as the lock is released.
std::vector<std::wstring> MessageBoxCloser::messages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

void MessageBoxCloser::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
}

void MessageBoxCloser::run() {
  while (!stop_) {
    EnumWindows(&MessageBoxCloser::visit, reinterpret_cast<LPARAM>(this));
    Sleep(10);
  }
}

BOOL CALLBACK MessageBoxCloser::visit(HWND window, LPARAM self_value) {
  auto* self = reinterpret_cast<MessageBoxCloser*>(self_value);
  wchar_t class_name[16]{};
  GetClassNameW(window, class_name, 16);
  // #32770 is the class of system dialogs, and the owner test leaves out boxes of other windows. A
  // box stays visible until it handles the posted command, so without last_closed_ the next pass
  // could record it twice.
  if (std::wstring(class_name) != L"#32770" || GetWindow(window, GW_OWNER) != self->owner_ ||
      !IsWindowVisible(window) || window == self->last_closed_) {
    return TRUE;
  }
  // The message is the longest text among the box's static children.
  std::wstring message;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    GetClassNameW(child, class_name, 16);
    const std::wstring text = text_of(child);
    if (_wcsicmp(class_name, L"Static") == 0 && text.size() > message.size()) message = text;
  }
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->messages_.push_back(message);
  }
  self->last_closed_ = window;
  // Posted, so this thread does not wait for the box. The text is stored first: once the box has
  // closed, the test already finds it in messages().
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

bool any_modifier_down() {
  // The Windows keys count too. The high bit tells that a key is down now.
  for (int key : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
                  VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN}) {
    if (GetAsyncKeyState(key) & 0x8000) return true;
  }
  return false;
}

}  // namespace keyrelay::testing
