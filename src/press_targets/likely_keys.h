#pragma once
// Scanning's likeliest letters first on the main window: which of its buttons are likely to be
// pressed next, from the letter odds of the word suggestions' engine and the keyboard's states.
// A character that takes SHIFT or CAPS first makes that key the likely one.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/types.h"
#include "keyboard/composer.h"
#include "prediction/dictionary.h"
#include "prediction/predictor.h"
#include "pressing/scan_order.h"
#include "suggestion_row/word_suggestions.h"

namespace keyrelay::main_window {

// The likely buttons at the end of `text`: the keys, and the row of suggestions' buttons for the
// `shown` words (left to right; empty when the row is off), each with its odds.
std::vector<pressing::Likely> likely_buttons(const prediction::Predictor& predictor, TextView text,
                                             const keyboard::ComposerState& state,
                                             std::span<const Text> shown = {});

// The button that types `c` next in `state`, or the one to press first (SHIFT, CAPS); 0 when no
// key types it.
int key_for(char16_t c, const keyboard::ComposerState& state);

// The likely buttons of the main window as it stands: its text, its states and, while the row of
// suggestions is on and read, the row's words and the engine behind them with what it learned.
// With the row off the odds come from the dictionary alone, read the first time they are asked
// for. The answer is kept until the text, the states or the row change, since scanning asks on
// every tick of its timer.
class LikelyButtons {
 public:
  // The window as it stands: the box's text, the keyboard's states and the row of suggestions
  // (nullptr while it is off).
  struct Composing {
    Text text;
    keyboard::ComposerState state;
    const WordSuggestions* row = nullptr;
  };
  using WindowReader = std::function<Composing()>;
  using DictionaryReader = std::function<std::optional<prediction::Dictionary>()>;
  LikelyButtons(WindowReader read_window, DictionaryReader read_dictionary);
  LikelyButtons(const LikelyButtons&) = delete;
  LikelyButtons& operator=(const LikelyButtons&) = delete;

  std::vector<pressing::Likely> now();

 private:
  WindowReader read_window_;
  DictionaryReader read_dictionary_;
  bool read_ = false;
  std::unique_ptr<prediction::Dictionary> dictionary_;
  std::unique_ptr<prediction::Predictor> own_;
  Text text_;
  keyboard::ComposerState state_;
  std::vector<Text> shown_;
  bool answered_ = false;
  std::vector<pressing::Likely> answer_;
};

}  // namespace keyrelay::main_window
