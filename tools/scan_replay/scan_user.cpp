/*
 * Runs a simulated switch user against a simulated clock: time moves on only by scan steps and
 * tremor waits, so no real waiting takes place. For each line, compose_and_send loops over asking
 * wanted which controls would help, letting reach drive the frame to the first of them and press
 * it, and having carry_out apply its effect to the text. refresh must follow each change of text
 * or modifier state, because the suggestions and scan groups are built from both. The clock, tally
 * and predictor carry over from line to line, while the text and modifiers start afresh.
 */
#include "scan_user.h"

#include <algorithm>

#include "keyboard/key_rows.h"
#include "layout/layout.h"
#include "press_targets/likely_keys.h"
#include "press_targets/press_targets.h"

namespace keyrelay::scan_replay {
namespace {

namespace layout = main_window::layout;
using pressing::ScanPress;

// A user gives up on an item the frame has not reached in this many steps (it never should).
constexpr std::size_t kMostStepsPerItem = 2000;
// A suggestion whose space BACKSPACE must take back is worth it from this many letters on.
constexpr std::size_t kLettersWorthABackspace = 3;

int command_id(int command) { return layout::control_id(*layout::find_command(command)); }
int send_id() { return layout::control_id(*layout::find("cmdSendKeys")); }
int suggestion_row() { return layout::control_id(layout::suggestion_controls()[0]); }
// Position of a control in the row of suggestions, or -1 for any other control, which is how
// carry_out tells a suggestion from a key.
int suggestion_of(int id) {
  const auto row = layout::suggestion_controls();
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (layout::control_id(row[i]) == id) return static_cast<int>(i);
  }
  return -1;
}
bool is_upper(char16_t c) { return c >= u'A' && c <= u'Z'; }

}  // namespace

Tally& Tally::operator+=(const Tally& other) {
  characters += other.characters;
  steps += other.steps;
  presses += other.presses;
  off_keyboard += other.off_keyboard;
  ms += other.ms;
  return *this;
}

ScanUser::ScanUser(prediction::Predictor& predictor, const Options& options)
    : predictor_(predictor), options_(options) {
  scan_.set_restart(options_.restart);
  scan_.set_step(options_.step_ms, now_);
  refresh();
  scan_.start_over(now_);
}

// Rebuilds the suggestions before the groups, since the likeliest-first order is worked out from
// them. With suggestions off, their row is left out of the groups, so the frame spends no steps on
// it.
void ScanUser::refresh() {
  shown_.clear();
  if (options_.suggestions) shown_ = predictor_.suggest(text_, {state_.CAPS == 1, state_.SHFT == 1});
  std::vector<ScanPress::Group> groups;
  for (const pressing::ScanGroup& group : main_window::press_targets().groups) {
    if (group.list != 0) {
      ScanPress::Group list{group.list, {}};
      for (int entry = 0; entry < options_.list_entries; ++entry) list.items.push_back(entry);
      groups.push_back(list);
    } else if (group.buttons.front() != suggestion_row() || options_.suggestions) {
      groups.push_back({group.buttons.front(), group.buttons});
    }
  }
  if (options_.order == pressing::ScanOrder::Likeliest) {
    const auto likely = main_window::likely_buttons(predictor_, text_, state_, shown_);
    groups = pressing::likeliest_first(std::move(groups), likely, options_.suggestions ? suggestion_row() : 0,
                                       options_.shape);
  }
  scan_.set_groups(std::move(groups), now_);
}

// The ids returned are alternatives, and reach takes whichever the frame gets to first. Wrong text
// is dealt with before anything else, so the code further down can rely on the box being a proper
// prefix of the line. An empty result means no key types the next character.
std::vector<int> ScanUser::wanted(TextView line) const {
  if (!TextView(line).starts_with(text_)) return {command_id(26)};  // BACKSPACE
  if (text_.size() == line.size()) return {send_id()};
  std::vector<int> ids;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const prediction::Replacement replaced = prediction::accept(text_, shown_[i]);
    const Text word = text_.substr(0, replaced.keep) + shown_[i];
    if (word.size() <= text_.size() || !line.starts_with(word)) continue;
    const std::size_t letters = word.size() - text_.size();
    const bool at_end = word.size() == line.size();
    const TextView after = at_end ? TextView() : line.substr(word.size(), 1);
    std::size_t saved = 0;
    if (!at_end && after == u" ") {
      saved = letters + 1;
    } else if (!at_end && prediction::takes_suggestion_space(after)) {
      saved = letters;
    } else if (letters >= kLettersWorthABackspace) {
      saved = letters - 1;
    }
    // A word begun with SHIFT pending would have cost SHIFT as well.
    if (saved >= 2) {
      ids.push_back(layout::control_id(layout::suggestion_controls()[i]));
      break;
    }
  }
  const char16_t next = line[text_.size()];
  if (is_upper(next) && state_.CAPS == 0 && state_.SHFT == 0) {
    std::size_t run = 0;
    while (text_.size() + run < line.size() && is_upper(line[text_.size() + run])) ++run;
    if (run >= 3) {
      ids.push_back(command_id(14));  // CAPS
      return ids;
    }
  }
  if (const int key = main_window::key_for(next, state_); key != 0) ids.push_back(key);
  return ids;
}

// Each turn of the loop either moves the frame one step or presses once. A press that yields no
// item leaves the loop running, so picking a group leads on to scanning its items.
int ScanUser::reach(const std::vector<int>& ids) {
  auto wanted = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  for (std::size_t guard = 0; guard < kMostStepsPerItem; ++guard) {
    const ScanPress::Highlight at = scan_.highlight();
    if (at.group < 0) return 0;
    const ScanPress::Group& group = scan_.groups()[static_cast<std::size_t>(at.group)];
    const bool here = at.item < 0 ? std::any_of(group.items.begin(), group.items.end(), wanted)
                                  : wanted(group.items[static_cast<std::size_t>(at.item)]);
    if (!here) {
      now_ += options_.step_ms;
      scan_.tick(now_);
      ++tally_.steps;
      // Kept in a member, not a local, because the last press for one item and the first for the
      // next may come with no step between them.
      pressed_since_step_ = false;
      continue;
    }
    // The switch counts again only a tremor's time after its last press.
    if (pressed_since_step_) now_ += ScanPress::kTremorMs;
    const auto pressed = scan_.press(now_);
    ++tally_.presses;
    pressed_since_step_ = true;
    if (pressed) return wanted(pressed->item) ? pressed->item : 0;
  }
  return 0;
}

void ScanUser::carry_out(int id) {
  if (const int index = suggestion_of(id); index >= 0) {
    const Text word = index < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(index)] : Text();
    if (word.empty()) return;
    const prediction::Replacement replaced = prediction::accept(text_, word);
    text_ = text_.substr(0, replaced.keep) + replaced.tail;
    // Only SHFT is spent by a suggestion; CAPS stays as it was.
    state_.SHFT = 0;
    after_suggestion_ = text_;
    return;
  }
  for (const keyboard::KeyRow& key : keyboard::kKeyRows) {
    if (command_id(key.command) != id) continue;
    keyboard::Edit edit = keyboard::press(key, text_, state_);
    // As the window does: punctuation right after a suggestion takes the place of its space.
    if (after_suggestion_ && *after_suggestion_ == text_ && edit.keep == text_.size() && !text_.empty() &&
        text_.back() == u' ' && prediction::takes_suggestion_space(edit.tail)) {
      // With "the " in the box after a suggestion, a full stop lowers keep from 4 to 3 and gives
      // "the.".
      --edit.keep;
    }
    // Cleared by any key, so only the first key after a suggestion can take its space.
    after_suggestion_.reset();
    text_ = text_.substr(0, edit.keep) + edit.tail;
    return;
  }
}

bool ScanUser::compose_and_send(TextView line) {
  text_.clear();
  state_ = {};
  after_suggestion_.reset();
  const ScanPress::Millis started = now_;
  // Bounds the rounds so that a line making no progress still ends: 5 characters allow 28 rounds.
  const std::size_t most = line.size() * 4 + 8;
  bool sent = false;
  refresh();
  for (std::size_t round = 0; round < most && !sent; ++round) {
    const std::vector<int> ids = wanted(line);
    if (ids.empty()) {
      // No key types it: put in as it stands, costing nothing, and counted apart.
      text_ += line[text_.size()];
      ++tally_.off_keyboard;
      refresh();
      continue;
    }
    const int id = reach(ids);
    if (id == 0) break;
    if (id == send_id()) {
      sent = text_ == line;
      break;
    }
    carry_out(id);
    refresh();
  }
  // Counted for unsent lines too, as their steps and presses are already in the tally.
  tally_.characters += line.size();
  tally_.ms += now_ - started;
  if (sent) {
    // Learned before the refresh below, so the groups for the next line already reflect it.
    predictor_.learn(line);
    // After a send keyrelay is back in front and the scan starts from the top.
    text_.clear();
    state_ = {};
    after_suggestion_.reset();
    refresh();
    scan_.start_over(now_);
  }
  return sent;
}

}  // namespace keyrelay::scan_replay
