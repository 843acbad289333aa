#pragma once
// In-memory controls that behave like the real ones as far as the handlers can tell.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/toolkit.h"

namespace keyrelay::testing {

using main_window::ListBox;
using main_window::Notifier;
using main_window::TextBox;

class FakeTextBox : public TextBox {
 public:
  explicit FakeTextBox(Text initial = {}) : text_(std::move(initial)) {}
  Text text() const override { return text_; }
  void set_text(TextView text) override;
  void replace_tail(std::size_t keep, TextView tail) override;
  void set_caret(std::size_t position) override;
  void focus() override { ++focus_count; }

  std::size_t caret = 0;
  int focus_count = 0;

 private:
  Text text_;
};

class FakeListBox : public ListBox {
 public:
  struct Entry {
    Text text;
    std::int32_t value = 0;
  };
  void clear() override;
  int add(TextView display_text) override;
  void set_value(int index, std::int32_t value) override;
  std::int32_t value(int index) const override;
  int count() const override { return static_cast<int>(entries.size()); }
  int selected() const override { return selected_; }
  // Like a real list box, an index outside the entries clears the selection and raises no
  // event; a valid one raises the selection-change event before returning.
  void set_selected(int index) override;
  void begin_update() override { ++updating; }
  void end_update() override { --updating; }

  // What the user does: select an entry (raises the event).
  void user_select(int index) { set_selected(index); }

  std::vector<Entry> entries;
  std::function<void()> on_selection_change;
  int updating = 0;
  int adds_while_not_updating = 0;
  // Set: the list holds no more than this many entries, and add answers LB_ERR (-1) beyond.
  std::optional<int> capacity;

 private:
  int selected_ = -1;
};

class RecordingNotifier : public Notifier {
 public:
  void show_problem(TextView message) override { messages.emplace_back(message); }
  void show_problem_clear_of(TextView message, const main_window::ScreenRect& keep) override {
    show_problem(message);
    kept_in_sight.push_back(keep);
  }
  void set_title(TextView title) override { titles.emplace_back(title); }
  void show_notice(TextView message) override { notices.emplace_back(message); }
  std::vector<Text> titles;
  std::vector<Text> notices;
  std::vector<Text> messages;
  std::vector<main_window::ScreenRect> kept_in_sight;  // of the messages shown clear of one
};

}  // namespace keyrelay::testing
