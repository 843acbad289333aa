#include "main_window/form1.h"

#include "prediction/predictor.h"
#include "window_access/window.h"

namespace keyrelay::main_window {

Window& Form1::objWindow() {
  if (!objWindow_) objWindow_ = std::make_unique<Window>(parts_.windows);
  return *objWindow_;
}

namespace {

// What each action of the layout's buttons does, one row an action; a button's id, caption and
// place are its row of the layout (layout/layout.cpp). Every button is enabled at all times.
struct Command {
  layout::Action action;
  void (*run)(Form1& form, const layout::ControlSpec& control);
};

constexpr Command kCommands[] = {
    {layout::Action::ComposeKey,
     [](Form1& form, const layout::ControlSpec& control) { form.Key_Click(control.command); }},
    {layout::Action::ListWindows,
     [](Form1& form, const layout::ControlSpec&) { form.cmdListWindows_Click(); }},
    {layout::Action::SendKeys,
     [](Form1& form, const layout::ControlSpec&) { form.cmdSendKeys_Click(); }},
    {layout::Action::CopyToClipboard,
     [](Form1& form, const layout::ControlSpec&) { form.Command51_Click(); }},
    {layout::Action::Suggestion,
     [](Form1& form, const layout::ControlSpec& control) {
       form.Suggestion_Click(layout::suggestion_index(control));
     }},
};

}  // namespace

bool Form1::click(const layout::ControlSpec& control) {
  // A plan armed when Send went down is for the click of Send that follows, and no other.
  if (control.action != layout::Action::SendKeys) ForgetPressedSend();
  for (const Command& command : kCommands) {
    if (command.action == control.action) {
      command.run(*this, control);
      return true;
    }
  }
  return false;
}

void Form1::Form_Load() {
  ComposerReset();
  cmdListWindows_Click();
}

void Form1::ComposerReset() {
  parts_.Text1.set_text(u"");
  state_.CAPS = 0;
  state_.SHFT = 0;
}

void Form1::Key_Click(int command) {
  const keyboard::KeyRow* key = keyboard::find_key(command);
  if (key == nullptr) return;
  const Text before = parts_.Text1.text();
  keyboard::Edit edit = keyboard::press(*key, before, state_);
  // Holds only while the box has exactly the text the suggestion left, and only for keys that keep
  // all of it, so Backspace and Clear are out. With "the " (4 units) and ",", keep drops to 3.
  if (after_suggestion_ && *after_suggestion_ == before && edit.keep == before.size() &&
      !before.empty() && before.back() == u' ' && prediction::takes_suggestion_space(edit.tail)) {
    --edit.keep;  // "the" + "," is "the,"
  }
  after_suggestion_.reset();
  // CAPS and SHIFT change state_ alone, so the box is not rewritten for them; the refresh below
  // still runs, as the suggestions depend on that state too.
  if (edit.keep != before.size() || !edit.tail.empty()) {
    parts_.Text1.replace_tail(edit.keep, edit.tail);
  }
  if (edit.after == keyboard::After::CaretToEnd) {
    parts_.Text1.set_caret(edit.keep + edit.tail.size());
  }
  parts_.Text1.focus();
  refresh_suggestions();
}

void Form1::set_word_suggestions(WordSuggestions* suggestions) {
  suggestions_ = suggestions;
  // Forgotten on every switch, so a suggestion pressed before it cannot make a later key drop a
  // space.
  after_suggestion_.reset();
  refresh_suggestions();
}

void Form1::Suggestion_Click(int index) {
  if (suggestions_ == nullptr) return;
  const Text word = suggestions_->word(index);
  if (word.empty()) return;  // a blank button presses nothing
  const Text before = parts_.Text1.text();
  const prediction::Replacement replaced = prediction::accept(before, word);
  parts_.Text1.replace_tail(replaced.keep, replaced.tail);
  parts_.Text1.set_caret(replaced.keep + replaced.tail.size());
  parts_.Text1.focus();
  // The word came out as the row showed it, with a pending shift's capital.
  state_.SHFT = 0;
  after_suggestion_ = before.substr(0, replaced.keep) + replaced.tail;
  refresh_suggestions();
}

void Form1::Text1_Change() { refresh_suggestions(); }

void Form1::refresh_suggestions() {
  if (suggestions_ != nullptr) suggestions_->refresh(parts_.Text1.text(), state_);
}

void Form1::learn(TextView text) {
  if (suggestions_ == nullptr) return;
  const Text problem = suggestions_->learn(text);
  if (!problem.empty()) parts_.notifier.show_problem(problem);
}

}  // namespace keyrelay::main_window
