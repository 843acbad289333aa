#pragma once
// Keeps a message box of keyrelay's clear of a rectangle on the screen: a hook on this thread
// sees the box about to be activated, already placed where the system puts it (over its owner
// on Windows, in the middle of the screen under Wine), and moves it where place_clear_of says.
//
// Takes: nothing. A WH_CBT hook of this thread, set only while one MessageBox call lasts, sees
// the activation of the box `owner` comes to own and moves that box; every hook event goes on
// to the next hook and is allowed.

#include <windows.h>

#include "message_placement/placement.h"

namespace keyrelay::main_window::win32 {

// While it lives, the first message box that `owner` comes to own on this thread is placed
// clear of `keep_in_sight`. Made around one MessageBox call; the box keeps its size.
class MessageBoxClearOf {
 public:
  MessageBoxClearOf(HWND owner, const ScreenRect& keep_in_sight);
  ~MessageBoxClearOf();
  MessageBoxClearOf(const MessageBoxClearOf&) = delete;
  MessageBoxClearOf& operator=(const MessageBoxClearOf&) = delete;

 private:
  static LRESULT CALLBACK on_cbt(int code, WPARAM wparam, LPARAM lparam);
  void place(HWND box);

  HWND owner_;
  ScreenRect keep_in_sight_;
  HHOOK hook_ = nullptr;
  bool placed_ = false;
  MessageBoxClearOf* outer_ = nullptr;  // one made while this one lived, on the same thread
};

}  // namespace keyrelay::main_window::win32
