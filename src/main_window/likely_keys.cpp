#include "main_window/likely_keys.h"

#include "keyboard/key_rows.h"
#include "main_window/layout.h"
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
      const bool comes_upper = state.SHFT == 1 || state.CAPS == 1;
      if (upper == comes_upper) return id_of_command(row.command);
      if (upper) return id_of_command(kShiftCommand);
      // A small letter under CAPS takes CAPS off first; under a pending SHIFT none can come.
      return state.SHFT == 1 ? 0 : id_of_command(kCapsCommand);
    }
    if (row.kind == keyboard::KeyKind::Pair && (row.unshifted == c || row.shifted == c)) {
      const bool shifted = row.shifted == c;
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
    for (std::size_t i = 0; i < words.size() && i < buttons.size(); ++i) {
      if (!words[i].empty()) likely.push_back({layout::control_id(buttons[i]), odds[i], true});
    }
  }
  return likely;
}

}  // namespace keyrelay::main_window
