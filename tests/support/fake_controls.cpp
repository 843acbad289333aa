/*
 * Keeps text, caret, entries and selection in plain members that tests can inspect. Misuse
 * surfaces as an exception or a counter, while a full list or an invalid selection is answered
 * quietly.
 */
#include "support/fake_controls.h"

#include <stdexcept>

namespace keyrelay::testing {

void FakeTextBox::set_text(TextView text) {
  text_ = Text(text);
  caret = 0;  // replacing the whole text puts an edit control's caret at the start
}

void FakeTextBox::replace_tail(std::size_t keep, TextView tail) {
  if (keep > text_.size()) throw std::out_of_range("replace_tail keeps more than the text holds");
  text_.resize(keep);
  text_.append(tail);
  caret = text_.size();
}

void FakeTextBox::set_caret(std::size_t position) {
  caret = position > text_.size() ? text_.size() : position;
}

void FakeListBox::clear() {
  entries.clear();
  selected_ = -1;
}

int FakeListBox::add(TextView display_text) {
  // Counts entries added outside begin_update and end_update, so a test can tell whether filling
  // was bracketed.
  if (updating == 0) ++adds_while_not_updating;
  if (capacity && count() >= *capacity) return -1;
  entries.push_back({Text(display_text), 0});
  return count() - 1;
}

void FakeListBox::set_value(int index, std::int32_t value) {
  // As LB_SETITEMDATA does: -1 gives every entry the value.
  if (index == -1) {
    for (Entry& entry : entries) entry.value = value;
    return;
  }
  // Any other index outside the entries throws.
  entries.at(static_cast<std::size_t>(index)).value = value;
}

std::int32_t FakeListBox::value(int index) const {
  return entries.at(static_cast<std::size_t>(index)).value;
}

void FakeListBox::set_selected(int index) {
  if (index < 0 || index >= count()) {
    selected_ = -1;
    return;
  }
  // Stored before the callback runs, so a handler that asks for selected() gets the new index.
  selected_ = index;
  if (on_selection_change) on_selection_change();
}

}  // namespace keyrelay::testing
