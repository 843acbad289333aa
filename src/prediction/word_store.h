#pragma once
// Where the learned words are kept between runs: a seam with a file adapter in win32/. The
// adapter moves bytes; what a stored text means, and what to do with one that is damaged, is
// decided here.

#include <optional>
#include <string>

#include "core/types.h"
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

}  // namespace keyrelay::prediction
