#pragma once
// The toolkit seam over real Win32 controls. Each member converts and calls; nothing is decided
// here.

#include <windows.h>

#include <functional>
#include <string>

#include "controls/toolkit.h"

namespace keyrelay::main_window::win32 {

class EditBox : public TextBox {
 public:
  explicit EditBox(HWND edit) : edit_(edit) {}
  Text text() const override;
  void set_text(TextView text) override;
  void replace_tail(std::size_t keep, TextView tail) override;
  void set_caret(std::size_t position) override;
  void focus() override;

 private:
  HWND edit_;
};

class ListBoxControl : public ListBox {
 public:
  explicit ListBoxControl(HWND list) : list_(list) {}
  void clear() override;
  int add(TextView display_text) override;
  void set_value(int index, std::int32_t value) override;
  std::int32_t value(int index) const override;
  int count() const override;
  int selected() const override;
  void set_selected(int index) override;
  void begin_update() override;
  void end_update() override;

  // A program's own LB_SETCURSEL raises no notification, so the selection-change event is
  // raised from set_selected as well as from the user's LBN_SELCHANGE.
  std::function<void()> on_selection_change;

 private:
  HWND list_;
};

class MessageBoxNotifier : public Notifier {
 public:
  explicit MessageBoxNotifier(HWND owner) : owner_(owner) {}
  void show_problem(TextView message) override;
  void show_problem_clear_of(TextView message, const ScreenRect& keep_in_sight) override;
  void set_title(TextView title) override;
  void show_notice(TextView message) override {
    if (on_notice) on_notice(message);
  }

  // Shows a notice; the window sets it, since it knows where the notice belongs.
  std::function<void(TextView)> on_notice;

  // Runs `show`, one MessageBox call, with the box it opens kept clear of `keep_in_sight`
  // (message_placement/win32, which the program wires in). Unset, the box shows where the
  // system puts it: the message still says what it must, it only may cover what it names.
  using ShowClearOf = std::function<void(HWND owner, const ScreenRect& keep_in_sight,
                                         const std::function<void()>& show)>;
  ShowClearOf show_clear_of;

 private:
  HWND owner_;
};

}  // namespace keyrelay::main_window::win32
