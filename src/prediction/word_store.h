#pragma once
// Where the learned words are kept between runs: a seam with a file adapter in win32/. The
// adapter moves bytes; what a stored text means, and what to do with one that is damaged, is
// decided here.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/types.h"
#include "prediction/dictionary.h"
#include "prediction/learned_words.h"

namespace keyrelay::prediction {

class WordStore {
 public:
  virtual ~WordStore() = default;
  WordStore() = default;
  WordStore(const WordStore&) = delete;
  WordStore& operator=(const WordStore&) = delete;

  struct Read {
    enum class Outcome { Missing, Read, Failed } outcome = Outcome::Missing;
    std::string content;  // when Read
    Text problem;         // when Failed: what the system said
  };
  virtual Read read() = 0;
  // Replaces what is kept with `content` whole, or leaves the old as it was. Empty when done;
  // otherwise the problem, for the user.
  virtual Text write(const std::string& content) = 0;
  // Moves what is kept out of the way, under a name that says so; empty when done, or when
  // nothing was there. Otherwise the problem.
  virtual Text set_aside(Text& where) = 0;
  // Removes what is kept; empty when done or when nothing was there.
  virtual Text erase() = 0;
  // Where it is kept, as the user would look for it.
  virtual Text location() const = 0;

  // What a change of what is kept writes: the whole new content, or nothing (and why).
  struct Change {
    std::optional<std::string> content;
    Text problem;  // when there is no content: for the user
  };
  using Changer = std::function<Change(const Read& current)>;
  // Reads what is kept now and writes what `change` makes of it, with no other change of the
  // store (by another program or another instance of this one) in between: the file adapter
  // holds a lock across both. `change` may set the store aside first. Empty when written;
  // otherwise the problem. This default, for stores no one else changes, holds no lock.
  virtual Text update(const Changer& change);

  // Another handle on the same store for a thread of its own, that may outlive this one; none
  // when the store cannot give one (it is then used where it is, and must outlive its users).
  virtual std::unique_ptr<WordStore> another() const { return nullptr; }
};

struct LoadedWords {
  LearnedWords words;
  // Empty when the store was read whole or was not there; otherwise what the user is told.
  Text message;
  // False when the store could be neither read nor set aside: saving over it would lose it.
  bool may_save = true;
};

// Reads the learned words; a store that is damaged or cannot be read is set aside and the
// program goes on with the dictionary alone, saying so.
LoadedWords load_words(WordStore& store, std::size_t cap = LearnedWords::kDefaultCap);

// Learns `texts` on top of what the store holds now, as the row learns them (on `dictionary`),
// and keeps the sum: what another instance kept meanwhile stays. A store found damaged is set
// aside first, as at start, and its lines that read well are kept.
struct Kept {
  bool kept = false;
  // What the user is told: why nothing was kept, or that a damaged file was set aside; or empty.
  Text message;
};
Kept keep_learned(WordStore& store, const Dictionary& dictionary, std::span<const Text> texts,
                  std::size_t cap = LearnedWords::kDefaultCap);

}  // namespace keyrelay::prediction
