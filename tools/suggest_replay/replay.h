#pragma once
// A mouse user composing lines on keyrelay's keyboard, with and without the row of
// suggestions: each line typed from an empty box, then sent (and so learned) before the next.
//
// Without suggestions a press is one character; a capital or a shifted character takes SHIFT
// first; a run of three or more capitals takes CAPS before it and after it instead. With
// suggestions the user presses a word as soon as it is among the five and pressing it costs
// fewer presses than typing the rest (its space included); a suggestion followed by . , ; : ! ?
// lets that key take its space, and one followed by anything else needs BACKSPACE to take the
// space back.

#include <cstddef>
#include <string_view>

#include "prediction/predictor.h"

namespace keyrelay::replay {

struct Counts {
  std::size_t characters = 0;
  std::size_t clicks_without = 0;
  std::size_t clicks_with = 0;
  std::size_t suggestions_pressed = 0;
  std::size_t off_keyboard = 0;  // characters the keyboard has no key for, counted as one press
  double ksr() const {
    return clicks_without == 0 ? 0.0
                               : 1.0 - static_cast<double>(clicks_with) /
                                           static_cast<double>(clicks_without);
  }
  Counts& operator+=(const Counts& other);
};

struct Options {
  bool space_rule = true;  // off: a suggestion's space always costs a BACKSPACE before punctuation
  bool learn = true;       // off: nothing is learned from one line to the next
};

// Presses for one line (no line break in it); learns it afterwards when options.learn.
Counts compose_line(prediction::Predictor& predictor, TextView line, const Options& options = {});

// The presses the keyboard alone needs for `line`.
std::size_t clicks_without(TextView line);

}  // namespace keyrelay::replay
