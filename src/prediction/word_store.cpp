#include "prediction/word_store.h"

#include "prediction/predictor.h"

namespace keyrelay::prediction {
namespace {

Text count_of(std::size_t n, std::u16string_view one, std::u16string_view many) {
  return to_text(std::to_string(n)) + u" " + Text(n == 1 ? one : many);
}

// What the user is told of lines left out of a damaged file that was otherwise kept.
Text dropped_lines(std::size_t dropped) {
  if (dropped == 0) return {};
  return u"; " + count_of(dropped, u"line that did not read is", u"lines that did not read are") +
         u" left out";
}

}  // namespace

Text WordStore::update(const Changer& change) {
  Change made = change(read());
  if (!made.content) return made.problem;
  return write(*made.content);
}

LoadedWords load_words(WordStore& store, std::size_t cap) {
  LoadedWords loaded{LearnedWords(cap), {}, true};
  WordStore::Read read = store.read();
  if (read.outcome == WordStore::Read::Outcome::Missing) return loaded;
  Text why;
  std::optional<LearnedWords> good_lines;
  std::size_t dropped = 0;
  if (read.outcome == WordStore::Read::Outcome::Read) {
    LearnedWords::Salvaged salvaged = LearnedWords::salvage(read.content, cap);
    if (salvaged.why.empty()) {
      loaded.words = std::move(*salvaged.words);
      return loaded;
    }
    why = to_text(salvaged.why);
    // A file that began as ours is kept line by line; one that did not is left whole.
    if (salvaged.words && !salvaged.words->empty()) good_lines = std::move(salvaged.words);
    dropped = salvaged.dropped;
  } else {
    why = u"it could not be read (" + read.problem + u")";
  }
  Text aside;
  const Text problem = store.set_aside(aside);
  const Text head = u"keyrelay could not use " + Text(good_lines ? u"all of " : u"") +
                    u"the words it learned, in " + store.location() + u": " + why + u".\r\n\r\n";
  if (!problem.empty()) {
    loaded.may_save = false;
    if (good_lines) loaded.words = std::move(*good_lines);
    loaded.message = head + u"It could not set the file aside either (" + problem +
                     u"), so it leaves the file as it is and keeps nothing it learns in this "
                     u"run.";
    return loaded;
  }
  if (!good_lines) {
    loaded.message = head + u"It has set that file aside as " + aside +
                     u" and goes on with its dictionary alone; words it learns from now on "
                     u"are kept anew.";
    return loaded;
  }
  loaded.words = std::move(*good_lines);
  loaded.message = head + u"It has set that file aside as " + aside + u" and goes on with the " +
                   count_of(loaded.words.entries(), u"word or pair", u"words and pairs") +
                   u" that read well" + dropped_lines(dropped) + u".";
  // Kept anew at once, added to whatever another instance may have kept since the file went.
  const Text kept = store.update([&](const WordStore::Read& current) -> WordStore::Change {
    if (current.outcome == WordStore::Read::Outcome::Failed) return {std::nullopt, current.problem};
    if (current.outcome == WordStore::Read::Outcome::Missing) return {loaded.words.serialize(), {}};
    std::string reason;
    std::optional<LearnedWords> there = LearnedWords::parse(current.content, reason, cap);
    if (!there) return {std::nullopt, to_text(reason)};
    there->merge(loaded.words);
    return {there->serialize(), {}};
  });
  if (!kept.empty()) {
    loaded.message += u" It could not keep them anew (" + kept +
                      u"), so they serve this run only; the file set aside still holds them.";
  }
  return loaded;
}

Kept keep_learned(WordStore& store, const Dictionary& dictionary, std::span<const Text> texts,
                  std::size_t cap) {
  Text notice;
  const Text problem = store.update([&](const WordStore::Read& current) -> WordStore::Change {
    if (current.outcome == WordStore::Read::Outcome::Failed) {
      return {std::nullopt, u"it could not be read (" + current.problem + u")"};
    }
    LearnedWords base(cap);
    if (current.outcome == WordStore::Read::Outcome::Read) {
      LearnedWords::Salvaged salvaged = LearnedWords::salvage(current.content, cap);
      if (!salvaged.why.empty()) {
        // Damaged since it was read at start (by a hand or another program): its bytes are
        // set aside as at start, not written over.
        Text aside;
        const Text set_aside = store.set_aside(aside);
        if (!set_aside.empty()) {
          return {std::nullopt, u"it is damaged (" + to_text(salvaged.why) +
                                    u") and could not be set aside (" + set_aside + u")"};
        }
        notice = u"keyrelay found the words it learned, in " + store.location() +
                 u", damaged: " + to_text(salvaged.why) + u".\r\n\r\nIt has set that file aside as " +
                 aside + u" and keeps what read well in it" + dropped_lines(salvaged.dropped) +
                 u", with what it learned since.";
      }
      if (salvaged.words) base = std::move(*salvaged.words);
    }
    Predictor learner(dictionary, {}, cap);
    learner.replace_learned(std::move(base));
    for (const Text& text : texts) learner.learn(text);
    return {learner.learned().serialize(), {}};
  });
  if (problem.empty()) return {true, notice};
  return {false,
          u"keyrelay could not keep the words it learned, in " + store.location() + u": " + problem};
}

}  // namespace keyrelay::prediction
