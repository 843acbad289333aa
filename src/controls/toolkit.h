#pragma once
// What the handlers need of the window's controls. win32/ implements these over real controls;
// tests use in-memory stand-ins (tests/support/fake_controls.h).

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "message_placement/placement.h"

namespace keyrelay::main_window {

class TextBox {
 public:
  virtual ~TextBox() = default;
  TextBox() = default;
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  virtual Text text() const = 0;
  virtual void set_text(TextView text) = 0;
  // Keeps the first `keep` units and puts `tail` after them. The same result as set_text of the
  // whole new text, but a control can do it without re-laying out what it already shows.
  virtual void replace_tail(std::size_t keep, TextView tail) = 0;
  // Caret as a unit index; text().size() puts it behind the last character.
  virtual void set_caret(std::size_t position) = 0;
  virtual void focus() = 0;
};

class ListBox {
 public:
  virtual ~ListBox() = default;
  ListBox() = default;
  ListBox(const ListBox&) = delete;
  ListBox& operator=(const ListBox&) = delete;

  virtual void clear() = 0;
  // Appends at the end; returns the new entry's index, or a negative number when the list
  // could not take the entry (out of memory).
  virtual int add(TextView display_text) = 0;
  virtual void set_value(int index, std::int32_t value) = 0;
  virtual std::int32_t value(int index) const = 0;
  virtual int count() const = 0;
  // -1 when nothing is selected.
  virtual int selected() const = 0;
  // Raises the selection-change event before it returns, as a user's selection would.
  virtual void set_selected(int index) = 0;
  // Bracket a refill so the control is not redrawn entry by entry.
  virtual void begin_update() = 0;
  virtual void end_update() = 0;
};

// How the window tells the user that an action could not be carried out, or that it was.
class Notifier {
 public:
  virtual ~Notifier() = default;
  Notifier() = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  virtual void show_problem(TextView message) = 0;
  // The same for a message that asks the user to look at something else on the screen (the
  // dialog a target waits for): it must not cover `keep_in_sight`. Where a notifier cannot
  // place its message, it shows it as any other.
  virtual void show_problem_clear_of(TextView message, const ScreenRect& keep_in_sight) {
    static_cast<void>(keep_in_sight);
    show_problem(message);
  }
  // A short word that an action worked, shown for a moment without taking the focus.
  virtual void show_notice(TextView message) = 0;
  // The window's title bar, where a long action shows its progress.
  virtual void set_title(TextView title) = 0;
};

}  // namespace keyrelay::main_window
