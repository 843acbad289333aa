#include "suggestion_row/word_suggestions.h"

#include <algorithm>
#include <utility>

namespace keyrelay::main_window {
namespace {

const prediction::Dictionary& no_words() {
  static const prediction::Dictionary empty;
  return empty;
}

}  // namespace

WordSuggestions::WordSuggestions(SuggestionRowView& view, prediction::WordStore& store)
    : view_(view), store_(store), predictor_(no_words()) {
  show({});
}

Text WordSuggestions::loaded(std::unique_ptr<prediction::Dictionary> dictionary,
                             prediction::LoadedWords words) {
  dictionary_ = std::move(dictionary);
  if (dictionary_ != nullptr) predictor_.use_dictionary(*dictionary_);
  predictor_.replace_learned(std::move(words.words));
  may_save_ = words.may_save;
  if (auto handle = store_.another()) {
    saver_ = std::make_unique<prediction::WordSaver>(std::move(handle), dictionary_);
  }
  ready_ = true;
  Text problem = std::move(words.message);
  for (const Text& text : std::exchange(waiting_, {})) {
    const Text saving = learn(text);
    if (problem.empty()) problem = saving;
  }
  refresh(last_text_, last_state_);
  return problem;
}

void WordSuggestions::refresh(TextView text, const keyboard::ComposerState& state) {
  last_text_ = Text(text);
  last_state_ = state;
  if (!ready_) return;
  show(predictor_.suggest(text, {.caps_on = state.CAPS == 1, .shift_pending = state.SHFT == 1}));
}

void WordSuggestions::show(std::vector<Text> words) {
  words.resize(shown_.size());
  if (std::equal(words.begin(), words.end(), shown_.begin()) && ready_) return;
  std::move(words.begin(), words.end(), shown_.begin());
  view_.show_words(shown_);
}

Text WordSuggestions::word(int index) const {
  if (index < 0 || index >= static_cast<int>(shown_.size())) return {};
  return shown_[static_cast<std::size_t>(index)];
}

Text WordSuggestions::learn(TextView text) {
  if (!ready_) {
    waiting_.emplace_back(text);
    return {};
  }
  if (!predictor_.learn(text) || !may_save_) return {};
  if (saver_ != nullptr) {
    saver_->keep(text);
    return saver_->take_message();
  }
  const Text texts[] = {Text(text)};
  return prediction::keep_learned(store_, dictionary_ ? *dictionary_ : no_words(), texts).message;
}

Text WordSuggestions::forget() {
  predictor_.forget();
  waiting_.clear();
  const Text problem = saver_ != nullptr ? saver_->forget() : store_.erase();
  // Forgotten also if the file stays: what is learned from now on is written over it.
  may_save_ = true;
  show(predictor_.suggest(last_text_, {.caps_on = last_state_.CAPS == 1,
                                       .shift_pending = last_state_.SHFT == 1}));
  if (problem.empty()) return {};
  return u"keyrelay has forgotten the words it learned, but could not remove " +
         store_.location() + u": " + problem;
}

}  // namespace keyrelay::main_window
