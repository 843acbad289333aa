#pragma once
// The row of word suggestions as the main window drives it: what its five buttons show after
// each change of the composed text, which word a press of one puts in, and what is learned
// from a text that was sent or copied, kept in the word store after each learning: written by
// a worker of its own (prediction/word_saver.h) when the store gives one a handle, so the
// window never waits for the disk, and at the latest when the row goes.
//
// The dictionary and the learned words are read away from the window (they take a moment), so
// until `loaded` the row is blank and a text to learn waits for them.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "core/types.h"
#include "keyboard/composer.h"
#include "prediction/dictionary.h"
#include "prediction/predictor.h"
#include "prediction/word_saver.h"
#include "prediction/word_store.h"

namespace keyrelay::main_window {

// The row's buttons as the window shows them.
class SuggestionRowView {
 public:
  virtual ~SuggestionRowView() = default;
  SuggestionRowView() = default;
  SuggestionRowView(const SuggestionRowView&) = delete;
  SuggestionRowView& operator=(const SuggestionRowView&) = delete;

  // One caption for each button, left to right; an empty one leaves its button blank.
  virtual void show_words(std::span<const Text> words) = 0;
};

class WordSuggestions {
 public:
  WordSuggestions(SuggestionRowView& view, prediction::WordStore& store);
  WordSuggestions(const WordSuggestions&) = delete;
  WordSuggestions& operator=(const WordSuggestions&) = delete;

  // What was read: the dictionary (none when it could not be read) and the learned words.
  // Texts sent or copied before this are learned now. Returns what the user should be told
  // about the store, or empty.
  Text loaded(std::unique_ptr<prediction::Dictionary> dictionary, prediction::LoadedWords words);
  bool ready() const { return ready_; }

  // Shows the words for the box's text and the keyboard's states.
  void refresh(TextView text, const keyboard::ComposerState& state);
  // What button `index` (0 to 4) shows; empty when it is blank.
  Text word(int index) const;

  // Learns from a text that was sent or copied and keeps what was learned. Returns what the
  // user should be told about keeping it (with a worker: about the writes done since the last
  // call), or empty.
  Text learn(TextView text);
  // Forgets every learned word and removes the store; the row forgets them at once.
  Text forget();

  const prediction::Predictor& predictor() const { return predictor_; }

 private:
  void show(std::vector<Text> words);

  SuggestionRowView& view_;
  prediction::WordStore& store_;
  std::shared_ptr<const prediction::Dictionary> dictionary_;
  prediction::Predictor predictor_;
  bool ready_ = false;
  bool may_save_ = true;
  std::vector<Text> waiting_;  // sent or copied before the words were read
  std::array<Text, 5> shown_;
  Text last_text_;
  keyboard::ComposerState last_state_;
  // Last, so that it is the first to go and writes what is still to be written.
  std::unique_ptr<prediction::WordSaver> saver_;
};

}  // namespace keyrelay::main_window
