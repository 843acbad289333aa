#include "saved_texts/text_store.h"

#include <algorithm>

#include "core/message.h"
#include "saved_texts/store_format.h"

namespace keyrelay::saved_texts {
namespace {

// The secret texts that will not unlock here, named, with what the system said about the first.
Text locked_secrets(const SavedTexts& texts, Protector& protector) {
  Text names, first_problem;
  std::size_t count = 0;
  for (const SavedText& entry : texts.entries()) {
    if (!entry.secret) continue;
    Protector::Result clear = protector.unprotect(entry.sealed);
    if (clear.bytes) {
      std::fill(clear.bytes->begin(), clear.bytes->end(), '\0');
      continue;
    }
    if (count++ > 0) names += u", ";
    names += u"\u201C" + entry.name + u"\u201D";
    if (first_problem.empty()) first_problem = clear.problem;
  }
  if (count == 0) return {};
  if (count == 1) {
    return Message() << "The secret saved text " << names
                     << " cannot be unlocked: it was saved by another Windows user or on another "
                        "computer, and only there can it be used ("
                     << first_problem
                     << "). keyrelay keeps it as it is; delete it if you no longer need it, or "
                        "save the text again here.";
  }
  return Message() << "The secret saved texts " << names
                   << " cannot be unlocked: they were saved by another Windows user or on "
                      "another computer, and only there can they be used ("
                   << first_problem
                   << "). keyrelay keeps them as they are; delete them if you no longer need "
                      "them, or save the texts again here.";
}

// The texts the store holds (none when it holds no file), or why they cannot be used.
Peeked texts_in(TextStore& store) {
  TextStore::Read read = store.read();
  if (read.outcome == TextStore::Read::Outcome::Missing) return {SavedTexts(), {}};
  if (read.outcome == TextStore::Read::Outcome::Failed) {
    return {std::nullopt, u"it could not be read (" + read.problem + u")"};
  }
  Parsed parsed = parse(read.content);
  return {std::move(parsed.texts), std::move(parsed.problem)};
}

Text cannot_use(const TextStore& store, const Text& why) {
  return u"keyrelay could not use its saved texts, in " + store.location() + u": " + why + u".";
}

}  // namespace

Loaded load_saved_texts(TextStore& store, Protector& protector) {
  Loaded loaded;
  Peeked read = texts_in(store);
  if (read.texts) {
    loaded.texts = std::move(*read.texts);
    loaded.written = loaded.texts.revision();
    loaded.message = locked_secrets(loaded.texts, protector);
    return loaded;
  }
  Text aside;
  const Text problem = store.set_aside(aside);
  const Text head = cannot_use(store, read.problem) + u"\r\n\r\n";
  if (problem.empty()) {
    loaded.message = head + u"It has set that file aside as " + aside +
                     u" and starts with no saved texts. To have them back, mend that file and "
                     u"give it its old name while keyrelay is closed.";
  } else {
    loaded.may_save = false;
    loaded.message = head + u"It could not set the file aside either (" + problem +
                     u"), so it leaves the file as it is and keeps no texts saved in this run.";
  }
  return loaded;
}

Peeked read_saved_texts(TextStore& store) {
  Peeked read = texts_in(store);
  if (!read.texts) {
    read.problem = cannot_use(store, read.problem) +
                   u" The file is left as it is: mend it by hand, or let keyrelay's window set it "
                   u"aside when it next reads it.";
  }
  return read;
}

Text save_saved_texts(const SavedTexts& texts, TextStore& store, std::uint64_t& written) {
  if (texts.revision() == written) return {};
  const Text problem = store.write(serialize(texts));
  if (!problem.empty()) {
    return u"keyrelay could not keep the saved texts, in " + store.location() + u": " + problem +
           u". They stay as they are in this run; keyrelay tries again at the next change.";
  }
  written = texts.revision();
  return {};
}

}  // namespace keyrelay::saved_texts
