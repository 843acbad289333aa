/*
 * Decides what the program starts with: the stored words when they parse, otherwise an empty set,
 * with a message and a flag saying whether later saves are allowed.
 */
#include "prediction/word_store.h"

namespace keyrelay::prediction {

LoadedWords load_words(WordStore& store, std::size_t cap) {
  // Already the right answer for a missing store: no words, no message, saving allowed.
  LoadedWords loaded{LearnedWords(cap), {}, true};
  WordStore::Read read = store.read();
  if (read.outcome == WordStore::Read::Outcome::Missing) return loaded;
  Text why;
  if (read.outcome == WordStore::Read::Outcome::Read) {
    std::string reason;
    // The content is used whole or not at all; on failure loaded.words stays empty and the reason
    // goes into the message.
    if (std::optional<LearnedWords> words = LearnedWords::parse(read.content, reason, cap)) {
      loaded.words = std::move(*words);
      return loaded;
    }
    why = to_text(reason);
  } else {
    why = u"it could not be read (" + read.problem + u")";
  }
  Text aside;
  const Text problem = store.set_aside(aside);
  const Text head = u"keyrelay could not use the words it learned, in " + store.location() +
                    u": " + why + u".\r\n\r\n";
  if (problem.empty()) {
    loaded.message = head + u"It has set that file aside as " + aside +
                     u" and goes on with its dictionary alone; words it learns from now on "
                     u"are kept anew.";
  } else {
    // The unusable file still sits under its own name, so a save would replace it.
    loaded.may_save = false;
    loaded.message = head + u"It could not set the file aside either (" + problem +
                     u"), so it leaves the file as it is and keeps nothing it learns in this "
                     u"run.";
  }
  return loaded;
}

}  // namespace keyrelay::prediction
