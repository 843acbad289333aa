#pragma once
// A switch user composing lines on keyrelay's keyboard by scanning: the real state machine
// (pressing/scan) over the groups the real layout makes, in the order the options choose, with
// the real keyboard (keyboard/composer) and, when on, the real row of suggestions. The user
// presses exactly when the frame is on what they want (the group holding it, then the item) and
// never misses, so the counts are those of the order itself. Each line is composed exactly, sent
// with Send, and learned before the next, from an empty box.
//
// What the user wants next: BACKSPACE when the box holds something the line does not (a
// suggestion's space at the end of a line); Send when the box holds the line; a suggestion that
// completes the word being typed when it saves at least two presses of keys (its space and its
// letters; one less where BACKSPACE must take its space back), and the key that types the next
// character, or SHIFT or CAPS before it (CAPS before a run of three or more capitals): whichever
// of those two the frame reaches first.

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "keyboard/composer.h"
#include "prediction/predictor.h"
#include "pressing/scan.h"
#include "pressing/scan_order.h"

namespace keyrelay::scan_replay {

struct Options {
  pressing::ScanOrder order = pressing::ScanOrder::Rows;
  bool suggestions = false;
  pressing::LikelyShape shape;
  pressing::ScanPress::Restart restart = pressing::ScanPress::Restart::FirstGroup;
  int step_ms = 1000;
  // The list's entries from the selected one on: the target is picked, the rest are there.
  int list_entries = 8;
};

struct Tally {
  std::size_t characters = 0;
  std::size_t steps = 0;    // moves of the frame
  std::size_t presses = 0;  // presses of the switch
  std::size_t off_keyboard = 0;  // characters no key types, put in without a cost
  std::int64_t ms = 0;      // the time it took: the steps, and a tremor's wait between presses
  double steps_per_char() const { return characters ? static_cast<double>(steps) / characters : 0; }
  double presses_per_char() const { return characters ? static_cast<double>(presses) / characters : 0; }
  // Words (five characters each) a minute, at the step the tally was taken with.
  double words_per_minute() const { return ms > 0 ? characters / 5.0 / (ms / 60000.0) : 0; }
  Tally& operator+=(const Tally& other);
};

class ScanUser {
 public:
  // `predictor` offers the suggestions and the odds, and learns each line sent.
  ScanUser(prediction::Predictor& predictor, const Options& options);

  // Composes `line` (no line break in it) from an empty box, exactly, and presses Send. False
  // when something it needs could not be reached.
  bool compose_and_send(TextView line);
  const Tally& tally() const { return tally_; }

 private:
  void refresh();
  std::vector<int> wanted(TextView line) const;
  // Presses what the frame reaches first of `ids`; 0 when none could be reached.
  int reach(const std::vector<int>& ids);
  void carry_out(int id);

  prediction::Predictor& predictor_;
  Options options_;
  pressing::ScanPress scan_;
  pressing::ScanPress::Millis now_ = 0;
  bool pressed_since_step_ = false;
  Text text_;
  keyboard::ComposerState state_;
  std::vector<Text> shown_;
  std::optional<Text> after_suggestion_;
  Tally tally_;
};

}  // namespace keyrelay::scan_replay
