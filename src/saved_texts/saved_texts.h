#pragma once
// The saved texts: an ordered list of named texts a user sends again and again. Each has a name
// no other has (compared as a user reads names, see same_name), a text kept exactly as saved
// (keystroke notation and all), and may be secret: a secret text is held only in the form the
// system's protection for the current user made of it, and is made clear again only for a use.
//
// Every change is checked here, and a refused one changes nothing and says why in the
// program's plain words; the window and the command line only pass the user's choices on.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "saved_texts/protector.h"

namespace keyrelay::saved_texts {

struct SavedText {
  Text name;
  bool secret = false;
  Text text;           // a plain one's text; empty for a secret one
  std::string sealed;  // a secret one's protected bytes (of its text as UTF-8); empty otherwise
};

class SavedTexts {
 public:
  static constexpr std::size_t kMaxEntries = 1000;
  // A text's size as it is kept, in UTF-8 bytes (64 KB).
  static constexpr std::size_t kMaxTextBytes = 64 * 1024;
  // A name's length in characters: enough to tell texts apart, short enough for a button.
  static constexpr std::size_t kMaxNameLength = 64;
  // The protected form of a text is the text and the system's own framing, well within this.
  static constexpr std::size_t kMaxSealedBytes = 2 * kMaxTextBytes + 4096;

  const std::vector<SavedText>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entry of that name (see same_name), if there is one.
  std::optional<std::size_t> find(TextView name) const;
  std::vector<Text> names() const;

  // Each change returns empty when done; otherwise what the user is told, and nothing changed.
  // A name is taken without the spaces around it. A secret text goes through `protector` at
  // once, and only its protected form is kept.
  Text add(TextView name, TextView text, bool secret, Protector& protector);
  Text rename(std::size_t index, TextView name);
  // A new text for the entry, secret or not as the entry is.
  Text edit(std::size_t index, TextView text, Protector& protector);
  // Makes the entry secret or plain, its text unchanged.
  Text set_secret(std::size_t index, bool secret, Protector& protector);
  void remove(std::size_t index);
  // False when the entry is already first (last).
  bool move_up(std::size_t index);
  bool move_down(std::size_t index);

  // The text to type or insert: a plain one as it is, a secret one made clear.
  struct Use {
    std::optional<Text> text;
    Text problem;  // when there is no text: why, never showing any of the secret
  };
  Use text_of(std::size_t index, Protector& protector) const;

  // Moves on with every change, so whoever keeps the list knows whether it changed since.
  std::uint64_t revision() const { return revision_; }

  // An entry as the store holds it, checked by the same rules as add (a secret one by its
  // protected form's size alone); for reading a store.
  Text adopt(SavedText entry);

 private:
  Text name_taken(const Text& name, std::optional<std::size_t> except) const;

  std::vector<SavedText> entries_;
  std::vector<Text> keys_;  // each entry's name_key, in the same order
  std::uint64_t revision_ = 0;
};

// Names are compared as a user reads them: without regard to case ("Greeting" and "greeting"
// are one name; a command line that asks for "greeting" finds "Greeting"), as Windows compares
// file names. The folding covers the Latin, Greek and Cyrillic letters; others compare as they
// are.
bool same_name(TextView a, TextView b);
// What names are compared by: the name with its capitals made small.
Text name_key(TextView name);

// What is wrong with `name` (already without the spaces around it) as a saved text's name:
// as a fault, and as what the user is told (empty when nothing is).
enum class NameFault { None, Empty, Control, Broken, TooLong };
NameFault name_fault(TextView name);
Text name_problem(TextView name);
// What is wrong with `text` as a saved text; the message never quotes the text.
enum class TextFault { None, Empty, Broken, TooLarge };
TextFault text_fault(TextView text);
Text text_problem(TextView text);
// The name without the spaces and tabs around it.
Text trimmed_name(TextView name);

// The name offered when a text is saved: its first words, within kDefaultNameLength
// characters, and made unique among `existing` with a number. A secret text's name says only
// that it is secret: a name is shown everywhere.
inline constexpr std::size_t kDefaultNameLength = 24;
Text default_name(TextView text, bool secret, const SavedTexts& existing);

}  // namespace keyrelay::saved_texts
