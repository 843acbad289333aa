#include "saved_texts/saved_texts.h"

#include <algorithm>
#include <utility>

#include "core/message.h"

namespace keyrelay::saved_texts {
namespace {

// The small letter of a capital, for the alphabets names are most often written in; every
// other character is its own.
char32_t folded(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1, but for the × sign
  if (c == 0x178) return 0xFF;                            // Ÿ
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs each capital with the small letter after it; the run from Ĺ to Ň
    // and from Ź to Ž starts on an odd code point, and a few letters have no pair.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool odd_capitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == 1) == odd_capitals ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek
  if (c == 0x3C2) return 0x3C3;                               // final sigma
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0; }

std::size_t characters_in(TextView text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count) code_point_at(text, i);
  return count;
}

// Where the first half of a surrogate pair stands alone, as a 1-based character position.
std::optional<std::size_t> broken_character(TextView text) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < text.size(); ++i, ++position) {
    const char32_t c = code_point_at(text, i);
    if (is_high_surrogate(c) || is_low_surrogate(c)) return position;
  }
  return std::nullopt;
}

Text quoted(const Text& name) { return u"\u201C" + name + u"\u201D"; }

Text cannot_unlock(const Text& name, const Text& problem) {
  return Message() << "The saved text " << quoted(name)
                   << " is secret, and keyrelay cannot unlock it: it was saved by another "
                      "Windows user or on another computer, and only there can it be used ("
                   << problem << "). Save the text again here to use it.";
}

}  // namespace

Text name_key(TextView name) {
  Text key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) key += utf16_of(folded(code_point_at(name, i)));
  return key;
}

bool same_name(TextView a, TextView b) { return name_key(a) == name_key(b); }

Text trimmed_name(TextView name) {
  std::size_t begin = 0, end = name.size();
  while (begin < end && is_space(name[begin])) ++begin;
  while (end > begin && is_space(name[end - 1])) --end;
  return Text(name.substr(begin, end - begin));
}

NameFault name_fault(TextView name) {
  if (name.empty()) return NameFault::Empty;
  for (const char16_t c : name) {
    if (c < 0x20 || c == 0x7F) return NameFault::Control;
  }
  if (broken_character(name)) return NameFault::Broken;
  if (characters_in(name) > SavedTexts::kMaxNameLength) return NameFault::TooLong;
  return NameFault::None;
}

TextFault text_fault(TextView text) {
  if (text.empty()) return TextFault::Empty;
  if (broken_character(text)) return TextFault::Broken;
  if (to_utf8(text).size() > SavedTexts::kMaxTextBytes) return TextFault::TooLarge;
  return TextFault::None;
}

Text name_problem(TextView name) {
  switch (name_fault(name)) {
    case NameFault::None:
      return {};
    case NameFault::Empty:
      return u"A saved text needs a name. Type one, then save again.";
    case NameFault::Control:
      return u"A name is one line of text: take the line break or tab out of it, then save "
             u"again.";
    case NameFault::Broken:
      return u"The name holds a broken character (half of a pair that makes one character). "
             u"Type the name again, then save.";
    case NameFault::TooLong:
      break;
  }
  return Message() << "The name is " << characters_in(name)
                   << " characters long, and a name may have at most "
                   << SavedTexts::kMaxNameLength << ". Shorten it, then save again.";
}

Text text_problem(TextView text) {
  switch (text_fault(text)) {
    case TextFault::None:
      return {};
    case TextFault::Empty:
      return u"There is no text to save. Compose the text first, then save it.";
    case TextFault::Broken:
      return Message() << "The text holds a broken character at character "
                       << *broken_character(text)
                       << " (half of a pair that makes one character), which cannot be saved. "
                          "Delete it, then save again.";
    case TextFault::TooLarge:
      break;
  }
  return Message() << "The text is too long to save: it takes " << to_utf8(text).size()
                   << " bytes, and a saved text may take at most " << SavedTexts::kMaxTextBytes
                   << " (64 KB). Shorten it, or save it in parts.";
}

std::optional<std::size_t> SavedTexts::find(TextView name) const {
  const Text wanted = name_key(trimmed_name(name));
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == wanted) return i;
  }
  return std::nullopt;
}

std::vector<Text> SavedTexts::names() const {
  std::vector<Text> out;
  out.reserve(entries_.size());
  for (const SavedText& entry : entries_) out.push_back(entry.name);
  return out;
}

Text SavedTexts::name_taken(const Text& name, std::optional<std::size_t> except) const {
  const std::optional<std::size_t> found = find(name);
  if (!found || found == except) return {};
  return Message() << "There is already a saved text named " << quoted(entries_[*found].name)
                   << ". Choose another name, or rename or delete that one first.";
}

Text SavedTexts::add(TextView name, TextView text, bool secret, Protector& protector) {
  if (entries_.size() >= kMaxEntries) {
    return Message() << "There are already " << kMaxEntries
                     << " saved texts, as many as keyrelay keeps. Delete one you no longer "
                        "need, then save again.";
  }
  SavedText entry{trimmed_name(name), secret, {}, {}};
  if (Text problem = name_problem(entry.name); !problem.empty()) return problem;
  if (Text problem = name_taken(entry.name, std::nullopt); !problem.empty()) return problem;
  if (Text problem = text_problem(text); !problem.empty()) return problem;
  if (secret) {
    Protector::Result sealed = protector.protect(to_utf8(text));
    if (!sealed.bytes) {
      return u"keyrelay could not protect the secret text, so it has not saved it (" +
             sealed.problem + u"). Try again, or save it as a plain text.";
    }
    entry.sealed = std::move(*sealed.bytes);
  } else {
    entry.text = Text(text);
  }
  keys_.push_back(name_key(entry.name));
  entries_.push_back(std::move(entry));
  ++revision_;
  return {};
}

Text SavedTexts::rename(std::size_t index, TextView name) {
  const Text wanted = trimmed_name(name);
  if (Text problem = name_problem(wanted); !problem.empty()) return problem;
  if (Text problem = name_taken(wanted, index); !problem.empty()) return problem;
  if (entries_.at(index).name != wanted) {
    entries_[index].name = wanted;
    keys_[index] = name_key(wanted);
    ++revision_;
  }
  return {};
}

Text SavedTexts::edit(std::size_t index, TextView text, Protector& protector) {
  SavedText& entry = entries_.at(index);
  if (Text problem = text_problem(text); !problem.empty()) return problem;
  if (entry.secret) {
    Protector::Result sealed = protector.protect(to_utf8(text));
    if (!sealed.bytes) {
      return u"keyrelay could not protect the secret text, so it has kept the one it had (" +
             sealed.problem + u"). Try again.";
    }
    entry.sealed = std::move(*sealed.bytes);
  } else {
    if (entry.text == text) return {};
    entry.text = Text(text);
  }
  ++revision_;
  return {};
}

Text SavedTexts::set_secret(std::size_t index, bool secret, Protector& protector) {
  SavedText& entry = entries_.at(index);
  if (entry.secret == secret) return {};
  if (secret) {
    Protector::Result sealed = protector.protect(to_utf8(entry.text));
    if (!sealed.bytes) {
      return u"keyrelay could not protect the text, so it stays a plain one (" + sealed.problem +
             u"). Try again.";
    }
    entry.sealed = std::move(*sealed.bytes);
    // The clear text goes at once: a secret entry holds only its protected form.
    std::fill(entry.text.begin(), entry.text.end(), u'\0');
    entry.text.clear();
  } else {
    Use use = text_of(index, protector);
    if (!use.text) return use.problem;
    entry.text = std::move(*use.text);
    entry.sealed.clear();
  }
  entry.secret = secret;
  ++revision_;
  return {};
}

void SavedTexts::remove(std::size_t index) {
  if (index >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  ++revision_;
}

bool SavedTexts::move_up(std::size_t index) {
  if (index == 0 || index >= entries_.size()) return false;
  std::swap(entries_[index - 1], entries_[index]);
  std::swap(keys_[index - 1], keys_[index]);
  ++revision_;
  return true;
}

bool SavedTexts::move_down(std::size_t index) {
  if (index + 1 >= entries_.size()) return false;
  std::swap(entries_[index], entries_[index + 1]);
  std::swap(keys_[index], keys_[index + 1]);
  ++revision_;
  return true;
}

SavedTexts::Use SavedTexts::text_of(std::size_t index, Protector& protector) const {
  const SavedText& entry = entries_.at(index);
  if (!entry.secret) return {entry.text, {}};
  Protector::Result clear = protector.unprotect(entry.sealed);
  if (!clear.bytes) return {std::nullopt, cannot_unlock(entry.name, clear.problem)};
  Text text = to_text(*clear.bytes);
  std::fill(clear.bytes->begin(), clear.bytes->end(), '\0');
  if (text_fault(text) != TextFault::None) {
    return {std::nullopt, cannot_unlock(entry.name, u"what it holds is not a text keyrelay saved")};
  }
  return {std::move(text), {}};
}

Text SavedTexts::adopt(SavedText entry) {
  if (entries_.size() >= kMaxEntries) {
    return Message() << "there are more than " << kMaxEntries
                     << " saved texts, as many as keyrelay keeps";
  }
  switch (name_fault(entry.name)) {
    case NameFault::None:
      break;
    case NameFault::Empty:
      return u"the name is empty";
    case NameFault::Control:
    case NameFault::Broken:
      return u"the name holds a tab or another character a name cannot have";
    case NameFault::TooLong:
      return Message() << "the name is longer than " << kMaxNameLength << " characters";
  }
  if (entry.name != trimmed_name(entry.name)) return u"the name has spaces around it";
  if (const std::optional<std::size_t> found = find(entry.name)) {
    return Message() << "the name " << quoted(entry.name) << " is taken by an earlier entry, "
                     << quoted(entries_[*found].name) << " (names are the same in capitals "
                     << "and small letters)";
  }
  if (entry.secret) {
    if (entry.sealed.empty() || entry.sealed.size() > kMaxSealedBytes || !entry.text.empty()) {
      return u"the secret text's protected form is empty or larger than any text keyrelay "
             u"saves";
    }
  } else {
    switch (text_fault(entry.text)) {
      case TextFault::None:
        break;
      case TextFault::Empty:
        return u"the text is empty";
      case TextFault::Broken:
        return u"the text holds a broken character";
      case TextFault::TooLarge:
        return Message() << "the text is larger than " << kMaxTextBytes << " bytes (64 KB)";
    }
    if (!entry.sealed.empty()) return u"a plain text has a protected form";
  }
  keys_.push_back(name_key(entry.name));
  entries_.push_back(std::move(entry));
  return {};
}

Text default_name(TextView text, bool secret, const SavedTexts& existing) {
  Text base;
  if (secret) {
    base = u"Secret text";
  } else {
    // The first words, every run of spaces, tabs and line breaks made one space.
    std::size_t characters = 0;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t start = i;
      const char32_t c = code_point_at(text, i);
      if (c < 0x20 || c == 0x7F || is_space(static_cast<char16_t>(c < 0x10000 ? c : 0))) {
        gap = !base.empty();
        continue;
      }
      if (is_high_surrogate(c) || is_low_surrogate(c)) continue;
      if (gap) {
        if (characters + 1 >= kDefaultNameLength) break;
        base.push_back(u' ');
        ++characters;
        gap = false;
      }
      if (characters == kDefaultNameLength) {
        // A word that does not fit is left out whole, unless it is the first.
        const std::size_t last_space = base.rfind(u' ');
        if (last_space != Text::npos) base.resize(last_space);
        break;
      }
      base.append(text.substr(start, i + 1 - start));
      ++characters;
    }
    if (base.empty()) base = u"Saved text";
  }
  Text name = base;
  for (int n = 2; existing.find(name) && n <= static_cast<int>(SavedTexts::kMaxEntries) + 1; ++n) {
    name = Message() << base << " " << n;
  }
  return name;
}

}  // namespace keyrelay::saved_texts
