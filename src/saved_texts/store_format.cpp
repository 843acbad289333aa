#include "saved_texts/store_format.h"

#include <vector>

#include "core/message.h"
#include "saved_texts/base64.h"

namespace keyrelay::saved_texts {
namespace {

constexpr std::string_view kNewline = "\r\n";
constexpr std::string_view kHeaderStem = "# keyrelay saved texts ";
constexpr std::string_view kNameKey = "name:";
constexpr std::string_view kSecretKey = "secret:";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

constexpr std::string_view kGuide =
    "# Each saved text is a block: a line \"name: \" and its name, then every line of its text\r\n"
    "# after \"| \" (an empty line of the text is a lone \"|\"). A line with a control character\r\n"
    "# is written after \"\\ \", with \\r, \\n, \\t, \\\\ and \\xHH for them. A secret text has\r\n"
    "# \"secret: \" and its protected form instead: only the Windows user who saved it can read\r\n"
    "# it. Empty lines stand between blocks; lines that begin with \"#\" are comments.\r\n";

bool needs_escape(TextView line) {
  for (const char16_t c : line) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) return true;
  }
  return false;
}

void write_line(std::string& out, TextView line) {
  if (!needs_escape(line)) {
    out += line.empty() ? "|" : "| ";
    out += to_utf8(line);
  } else {
    out += "\\ ";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The other characters go in runs, so a surrogate pair is written as the one it makes.
    std::size_t run = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      const char16_t c = i < line.size() ? line[i] : u'\0';
      const bool special = i == line.size() || c == u'\\' || c < 0x20 || c == 0x7F;
      if (!special) continue;
      out += to_utf8(line.substr(run, i - run));
      run = i + 1;
      if (i == line.size()) break;
      switch (c) {
        case u'\\': out += "\\\\"; break;
        case u'\r': out += "\\r"; break;
        case u'\n': out += "\\n"; break;
        case u'\t': out += "\\t"; break;
        default:
          out += "\\x";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
      }
    }
  }
  out += kNewline;
}

// UTF-8 as the standard has it: no overlong forms, no surrogates, nothing above U+10FFFF.
bool decode_utf8(std::string_view in, Text& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size();) {
    const auto lead = static_cast<unsigned char>(in[i]);
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + length > in.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || is_high_surrogate(c) || is_low_surrogate(c)) return false;
    out += utf16_of(c);
    i += length;
  }
  return true;
}

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The text of a "\ " line; false at an escape the format does not have.
bool unescape(TextView line, Text& out) {
  out.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != u'\\') {
      out.push_back(line[i]);
      continue;
    }
    if (++i == line.size()) return false;
    switch (line[i]) {
      case u'\\': out.push_back(u'\\'); break;
      case u'r': out.push_back(u'\r'); break;
      case u'n': out.push_back(u'\n'); break;
      case u't': out.push_back(u'\t'); break;
      case u'x': {
        const int high = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
        const int low = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char16_t>(high * 16 + low));
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool starts_with(std::string_view line, std::string_view stem) {
  return line.substr(0, stem.size()) == stem;
}

Text at_line(std::size_t number, const Text& what) {
  return Message() << "line " << number << ": " << what;
}

}  // namespace

std::string serialize(const SavedTexts& texts) {
  std::string out;
  out += kFormatHeader;
  out += kNewline;
  out += kGuide;
  for (const SavedText& entry : texts.entries()) {
    out += kNewline;
    out += kNameKey;
    out += ' ';
    out += to_utf8(entry.name);
    out += kNewline;
    if (entry.secret) {
      out += kSecretKey;
      out += ' ';
      out += base64_encode(entry.sealed);
      out += kNewline;
      continue;
    }
    const TextView text = entry.text;
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find(u"\r\n", start);
      write_line(out, text.substr(start, end == TextView::npos ? TextView::npos : end - start));
      if (end == TextView::npos) break;
      start = end + 2;
    }
  }
  return out;
}

Parsed parse(std::string_view file) {
  if (starts_with(file, kBom)) file.remove_prefix(kBom.size());
  SavedTexts texts;
  // The entry being read, and where it began.
  std::optional<SavedText> entry;
  std::size_t entry_line = 0;
  bool has_text = false, text_ended = false;
  auto finish = [&]() -> Text {
    if (!entry) return {};
    if (!entry->secret && !has_text) {
      return at_line(entry_line, Message() << "the saved text named " << Text(u"\u201C")
                                           << entry->name << Text(u"\u201D") << " has neither a text (lines after \"| \") "
                                              "nor a \"secret:\" line");
    }
    if (Text problem = texts.adopt(std::move(*entry)); !problem.empty()) {
      return at_line(entry_line, problem);
    }
    entry.reset();
    return {};
  };
  auto damaged = [](Text problem) { return Parsed{std::nullopt, std::move(problem)}; };

  std::size_t number = 0;
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view raw = file.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Text line;
    if (!decode_utf8(raw, line)) {
      return damaged(at_line(number, u"this line is not UTF-8 (the file may have been saved in "
                                     u"another encoding; save it as UTF-8)"));
    }
    if (number == 1) {
      if (raw == kFormatHeader) continue;
      if (starts_with(raw, kHeaderStem)) {
        return damaged(at_line(number, u"the file is in a newer format (" + line.substr(kHeaderStem.size()) +
                                           u") than this keyrelay reads (1); a later keyrelay "
                                           u"wrote it"));
      }
      return damaged(at_line(number, Message() << "this is not a file of saved texts: its first "
                                                  "line must be \""
                                               << to_text(kFormatHeader) << "\""));
    }
    const bool text_line = starts_with(raw, "|") || starts_with(raw, "\\ ") || raw == "\\";
    if (text_line) {
      if (!entry) {
        return damaged(at_line(number, u"a line of text stands outside any entry (an entry "
                                       u"begins with \"name: \")"));
      }
      if (entry->secret) {
        return damaged(at_line(number, u"a secret text has a line of plain text"));
      }
      if (text_ended) {
        return damaged(at_line(number, u"this line of text is cut off from the lines before it "
                                       u"by an empty line or a comment; an empty line of a "
                                       u"text is written as a lone \"|\""));
      }
      Text content;
      if (raw.front() == '|') {
        content = line.substr(line.size() > 1 && line[1] == u' ' ? 2 : 1);
      } else if (!unescape(TextView(line).substr(line.size() > 1 ? 2 : 1), content)) {
        return damaged(at_line(number, u"this line has a \"\\\" that is not one of \\r, \\n, "
                                       u"\\t, \\\\ or \\x and two hex digits"));
      }
      if (has_text) entry->text += u"\r\n";
      entry->text += content;
      has_text = true;
      continue;
    }
    if (has_text) text_ended = true;
    if (raw.empty() || raw.front() == '#') continue;
    if (starts_with(raw, kNameKey)) {
      if (Text problem = finish(); !problem.empty()) return damaged(problem);
      entry = SavedText{trimmed_name(TextView(line).substr(kNameKey.size())), false, {}, {}};
      entry_line = number;
      has_text = text_ended = false;
      continue;
    }
    if (starts_with(raw, kSecretKey)) {
      if (!entry || entry->secret || has_text) {
        return damaged(at_line(number, u"a \"secret:\" line must follow its entry's \"name:\" "
                                       u"line, once, in place of the text"));
      }
      std::string_view encoded = raw.substr(kSecretKey.size());
      while (!encoded.empty() && encoded.front() == ' ') encoded.remove_prefix(1);
      while (!encoded.empty() && encoded.back() == ' ') encoded.remove_suffix(1);
      std::optional<std::string> sealed = base64_decode(encoded);
      if (!sealed) {
        return damaged(at_line(number, u"the secret text's protected form is not whole base64"));
      }
      entry->secret = true;
      entry->sealed = std::move(*sealed);
      continue;
    }
    return damaged(at_line(number, u"keyrelay cannot tell what this line is: an entry begins "
                                   u"with \"name: \", and each line of its text with \"| \""));
  }
  if (number == 0) return {std::move(texts), {}};  // an empty file holds no saved texts
  if (Text problem = finish(); !problem.empty()) return damaged(problem);
  return {std::move(texts), {}};
}

}  // namespace keyrelay::saved_texts
