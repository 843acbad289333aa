#pragma once
// Where the saved texts are kept between runs: a seam with a file adapter in win32/. The adapter
// moves bytes; what they mean, and what to do with a file that is damaged, is decided here.

#include <cstdint>
#include <optional>
#include <string>

#include "core/types.h"
#include "saved_texts/protector.h"
#include "saved_texts/saved_texts.h"

namespace keyrelay::saved_texts {

class TextStore {
 public:
  virtual ~TextStore() = default;
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  struct Read {
    enum class Outcome { Missing, Read, Failed } outcome = Outcome::Missing;
    std::string content;  // when Read
    Text problem;         // when Failed: what the system said
  };
  virtual Read read() = 0;
  // Replaces what is kept with `content` whole, or leaves the old as it was. Empty when done;
  // otherwise the problem.
  virtual Text write(const std::string& content) = 0;
  // Moves what is kept out of the way under a name no earlier one holds, and says which in
  // `where`; empty when done or when nothing was there. Otherwise the problem.
  virtual Text set_aside(Text& where) = 0;
  // Where it is kept, as the user would look for it.
  virtual Text location() const = 0;
};

// The largest store that can hold what the limits allow (every text at its largest, written
// out in escapes); a larger file is not one of ours.
inline constexpr std::uint64_t kLargestStore =
    SavedTexts::kMaxEntries * (4 * std::uint64_t{SavedTexts::kMaxTextBytes} + 1024) + 4096;

struct Loaded {
  SavedTexts texts;
  // Empty when every text was read and every secret one can be unlocked; otherwise what the
  // user is told.
  Text message;
  // False when the store could be neither read nor set aside: writing over it would lose it.
  bool may_save = true;
  // The revision of `texts` the store holds, for save_saved_texts.
  std::uint64_t written = 0;
};

// Reads the saved texts. A store that is damaged or cannot be read is set aside and the program
// goes on with none, saying so; secret texts that will not unlock for this user are kept, and
// named in the message.
Loaded load_saved_texts(TextStore& store, Protector& protector);

// Reads the saved texts and leaves the store exactly as it is, whatever it holds: for a reader
// that does not own the store (the command line), which must neither set a damaged file aside
// from under the window nor write it. Secret texts are not unlocked here; that is for the one
// that is used.
struct Peeked {
  std::optional<SavedTexts> texts;  // empty when the store is damaged or cannot be read
  Text problem;                     // then what the user is told, on one line
};
Peeked read_saved_texts(TextStore& store);

// Keeps `texts` in the store when they changed since revision `written`, which then moves on.
// Empty when done or when there was nothing to do; otherwise what the user is told (the store
// keeps what it had).
Text save_saved_texts(const SavedTexts& texts, TextStore& store, std::uint64_t& written);

}  // namespace keyrelay::saved_texts
