#pragma once
// Keeps what is learned in the word store without the window waiting for it: the texts the
// row learned from are handed over as they are, and a worker thread of the saver's own learns
// them once more on top of what the store holds then and writes the sum (keep_learned).
//
// Why the texts and not the words: the window's learned words are read at every key press, so
// the worker never touches them (no lock on the key press's path, no copy of 100,000 entries
// per send); learning a text again costs next to nothing, and learning it on top of what is on
// disk is also what merges it with another running keyrelay's words.

#include <chrono>
#include <memory>
#include <thread>

#include "core/types.h"
#include "prediction/dictionary.h"
#include "prediction/word_store.h"

namespace keyrelay::prediction {

struct SaverTiming {
  // How long the worker lets texts gather after the first before it writes them all.
  std::chrono::milliseconds gather{200};
  // How long the end waits for what is still to be written (a slow disk does not hold the
  // program's exit longer); what is not written by then is lost, the store stays whole.
  std::chrono::milliseconds exit_limit{3000};
};

class WordSaver {
 public:
  using Timing = SaverTiming;

  // `store` is the worker's own (WordStore::another()); `dictionary` may be null (learning
  // without one).
  WordSaver(std::unique_ptr<WordStore> store, std::shared_ptr<const Dictionary> dictionary,
            std::size_t cap = LearnedWords::kDefaultCap, Timing timing = {});
  // Writes what is still to be written, waiting at most `exit_limit`.
  ~WordSaver();
  WordSaver(const WordSaver&) = delete;
  WordSaver& operator=(const WordSaver&) = delete;

  // Hands over a text the row learned from; returns at once.
  void keep(TextView text);
  // Waits until everything handed over so far is written (or failed), at most `limit`; true
  // when it is.
  bool flush(std::chrono::milliseconds limit);
  // Drops what is still to be written, waits for a write under way to end, and removes the
  // store. Empty when done; otherwise the problem.
  Text forget();
  // What the user should be told of the writes since the last call (a problem, or a damaged
  // store set aside), or empty.
  Text take_message();

 private:
  struct Shared;
  static void work(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace keyrelay::prediction
