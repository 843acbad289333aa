/*
 * Turns the odds of the next letters and words into odds on the window's buttons.
 * LikelyButtons::now reads the window and answers from its stored result while nothing it compares
 * has changed; otherwise it takes the row's predictor or its own and calls likely_buttons. That
 * sends each letter through key_for and pairs each shown word with the button at its position.
 * Several letters may map to SHIFT or CAPS, so one button can appear more than once in the answer.
 */
#include "press_targets/likely_keys.h"

#include "keyboard/key_rows.h"
#include "layout/layout.h"
#include "prediction/next_letters.h"

namespace keyrelay::main_window {
namespace {

constexpr int kCapsCommand = 14;
constexpr int kShiftCommand = 27;
constexpr int kSpaceCommand = 38;
constexpr int kEnterCommand = 52;

int id_of_command(int command) {
  const layout::ControlSpec* entry = layout::find_command(command);
  return entry != nullptr ? layout::control_id(*entry) : 0;
}

}  // namespace

int key_for(char16_t c, const keyboard::ComposerState& state) {
  if (c == u' ') return id_of_command(kSpaceCommand);
  if (c == u'\n') return id_of_command(kEnterCommand);
  for (const keyboard::KeyRow& row : keyboard::kKeyRows) {
    if (row.kind == keyboard::KeyKind::Letter && (row.unshifted == c || row.shifted == c)) {
      const bool upper = row.shifted == c;
      // Either state alone, or both together, gives a capital. With CAPS on and no SHIFT, 'a'
      // answers CAPS and 'A' its own key; with neither, 'A' answers SHIFT.
      const bool comes_upper = state.SHFT == 1 || state.CAPS == 1;
      if (upper == comes_upper) return id_of_command(row.command);
      if (upper) return id_of_command(kShiftCommand);
      // A small letter under CAPS takes CAPS off first; under a pending SHIFT none can come.
      return state.SHFT == 1 ? 0 : id_of_command(kCapsCommand);
    }
    if (row.kind == keyboard::KeyKind::Pair && (row.unshifted == c || row.shifted == c)) {
      const bool shifted = row.shifted == c;
      // CAPS plays no part for pairs, and a pending SHIFT leaves the unshifted character with no
      // button.
      if (shifted == (state.SHFT == 1)) return id_of_command(row.command);
      return shifted ? id_of_command(kShiftCommand) : 0;
    }
  }
  return 0;
}

std::vector<pressing::Likely> likely_buttons(const prediction::Predictor& predictor, TextView text,
                                             const keyboard::ComposerState& state,
                                             std::span<const Text> shown) {
  const prediction::CaseState keys{state.CAPS == 1, state.SHFT == 1};
  std::vector<pressing::Likely> likely;
  for (const prediction::LetterOdds& letter : prediction::next_letters(predictor, text, keys)) {
    if (const int id = key_for(letter.character, state); id != 0) likely.push_back({id, letter.odds, false});
  }
  if (!shown.empty()) {
    const std::vector<Text> words(shown.begin(), shown.end());
    const std::vector<double> odds = prediction::word_odds(predictor, text, words);
    const auto buttons = layout::suggestion_controls();
    // Blank words are skipped only here, so that i names the same word, odds and button
    // throughout.
    for (std::size_t i = 0; i < words.size() && i < buttons.size(); ++i) {
      if (!words[i].empty()) likely.push_back({layout::control_id(buttons[i]), odds[i], true});
    }
  }
  return likely;
}

LikelyButtons::LikelyButtons(WindowReader read_window, DictionaryReader read_dictionary)
    : read_window_(std::move(read_window)), read_dictionary_(std::move(read_dictionary)) {}

std::vector<pressing::Likely> LikelyButtons::now() {
  const Composing window = read_window_();
  const WordSuggestions* row = window.row;
  const bool row_ready = row != nullptr && row->ready();
  std::vector<Text> shown;
  if (row_ready) {
    for (int i = 0; i < layout::kSuggestionButtons; ++i) shown.push_back(row->word(i));
  }
  const Text& text = window.text;
  const keyboard::ComposerState& state = window.state;
  // Without answered_, an empty window on the first call could match the default members and get
  // an empty answer.
  if (answered_ && text == text_ && state.CAPS == state_.CAPS && state.SHFT == state_.SHFT && shown == shown_) {
    return answer_;
  }
  const prediction::Predictor* predictor = row_ready ? &row->predictor() : nullptr;
  if (predictor == nullptr) {
    if (!read_ && read_dictionary_) {
      // Set before the read, so a failed read is not tried again on later calls.
      read_ = true;
      if (auto read = read_dictionary_()) {
        dictionary_ = std::make_unique<prediction::Dictionary>(std::move(*read));
        own_ = std::make_unique<prediction::Predictor>(*dictionary_);
      }
    }
    predictor = own_.get();
  }
  // shown is empty whenever own_ is in use, so that answer holds keys alone.
  answer_ = predictor != nullptr ? likely_buttons(*predictor, text, state, shown) : std::vector<pressing::Likely>{};
  text_ = text;
  state_ = state;
  shown_ = std::move(shown);
  answered_ = true;
  return answer_;
}

}  // namespace keyrelay::main_window
