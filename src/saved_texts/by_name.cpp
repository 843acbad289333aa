#include "saved_texts/by_name.h"

#include <algorithm>

#include "core/message.h"

namespace keyrelay::saved_texts {
namespace {

constexpr char16_t kOpen = u'\u201C', kClose = u'\u201D';

Text quoted(TextView name) { return Text(1, kOpen) + Text(name) + Text(1, kClose); }

constexpr TextView kNoneYet =
    u"There are no saved texts yet. Save one in keyrelay's window first (\u201CSave the text "
    u"as\u2026\u201D in the window menu).";

}  // namespace

Found saved_text_named(const SavedTexts& texts, TextView name, Protector& protector) {
  const Text wanted = trimmed_name(name);
  if (wanted.empty()) {
    return {std::nullopt, u"Name the saved text to type after /saved, as in /saved Greeting; "
                          u"/saved alone lists the names."};
  }
  if (const std::optional<std::size_t> index = texts.find(wanted)) {
    SavedTexts::Use use = texts.text_of(*index, protector);
    return {std::move(use.text), std::move(use.problem), texts.entries()[*index].secret};
  }
  Message message;
  message << "There is no saved text named " << quoted(wanted) << ", so nothing was typed. ";
  if (texts.empty()) return {std::nullopt, message << kNoneYet};
  message << (texts.size() == 1 ? "The one saved text is " : "The saved texts are ");
  const std::size_t shown = std::min(texts.size(), kNamesInAMessage);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) message << ", ";
    message << quoted(texts.entries()[i].name);
  }
  if (shown < texts.size()) {
    message << " and " << texts.size() - shown << " more (/saved lists them all)";
  }
  return {std::nullopt, message << "."};
}

Listing list_names(const SavedTexts& texts) {
  Listing listing;
  for (const SavedText& entry : texts.entries()) listing.names += entry.name + u"\r\n";
  if (texts.empty()) listing.note = Text(kNoneYet);
  return listing;
}

}  // namespace keyrelay::saved_texts
