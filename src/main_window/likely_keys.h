#pragma once
// Scanning's likeliest letters first on the main window: which of its buttons are likely to be
// pressed next, from the letter odds of the word suggestions' engine and the keyboard's states.
// A character that takes SHIFT or CAPS first makes that key the likely one.

#include <span>
#include <vector>

#include "core/types.h"
#include "keyboard/composer.h"
#include "prediction/predictor.h"
#include "pressing/scan_order.h"

namespace keyrelay::main_window {

// The likely buttons at the end of `text`: the keys, and the row of suggestions' buttons for the
// `shown` words (left to right; empty when the row is off), each with its odds.
std::vector<pressing::Likely> likely_buttons(const prediction::Predictor& predictor, TextView text,
                                             const keyboard::ComposerState& state,
                                             std::span<const Text> shown = {});

// The button that types `c` next in `state`, or the one to press first (SHIFT, CAPS); 0 when no
// key types it.
int key_for(char16_t c, const keyboard::ComposerState& state);

}  // namespace keyrelay::main_window
