#pragma once
// The saved texts as the command line reaches them: one by its name, for typing in place of a
// text of its own, and the list of their names.

#include <optional>

#include "core/types.h"
#include "saved_texts/protector.h"
#include "saved_texts/saved_texts.h"

namespace keyrelay::saved_texts {

struct Found {
  std::optional<Text> text;  // the text to type, exactly as saved (a secret one made clear)
  Text problem;              // otherwise what the user is told: which names there are
  bool secret = false;       // the text is a secret one: to be typed, never shown
};
// The text named `name` (compared as same_name does, without the spaces around it).
Found saved_text_named(const SavedTexts& texts, TextView name, Protector& protector);

struct Listing {
  Text names;  // every name in the list's order, each followed by CR LF; empty when none
  Text note;   // when there are none, what the user is told
};
Listing list_names(const SavedTexts& texts);

// How many names a message that lists them shows before it says how many more there are.
inline constexpr std::size_t kNamesInAMessage = 20;

}  // namespace keyrelay::saved_texts
