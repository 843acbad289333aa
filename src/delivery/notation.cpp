/*
 * A single pass over the text's characters turns the notation into strokes, or into the first
 * error found. Modifier characters collect in a pending set that the next key, brace expression or
 * group takes over; open groups sit on a stack whose top holds the modifiers in force. Strokes are
 * added in one place, which joins both sets and enforces the limit on their number. Reserved
 * characters are told apart by a separate lookup, and names in braces are matched against the key
 * table.
 */
#include "delivery/notation.h"

#include <string_view>

#include "core/message.h"
#include "delivery/reserved.h"

namespace keyrelay::delivery {
namespace {

struct Character {
  char32_t value;
  std::size_t position;  // 1-based
};

// Code points with their character numbers; a lone surrogate stays one character of its own.
std::vector<Character> characters_of(TextView text) {
  std::vector<Character> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The number comes from the list's length, not from `i`, which counts UTF-16 units, so the
    // characters after a surrogate pair are numbered as a user would count them.
    out.push_back({code_point_at(text, i), out.size() + 1});
  }
  return out;
}

void append_code_point(Text& out, char32_t c) { out += utf16_of(c); }

std::optional<Key> find_key_name(const std::vector<Character>& name) {
  for (const KeyName& entry : key_names()) {
    if (entry.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      char32_t c = name[k].value;
      // Table names are upper case, so only ASCII letters of the typed name are folded: "bs"
      // matches "BS", and a non-ASCII letter matches nothing.
      if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
      same = c == static_cast<char32_t>(entry.name[k]);
    }
    if (same) return entry.key;
  }
  return std::nullopt;
}

// What a character stands for outside braces, apart from the reserved ones.
std::variant<Key, char32_t, Pause> plain(char32_t c) {
  // Characters in braces come through here too, so a line break or tab inside braces gives the
  // same key as outside.
  if (c == U'\r' || c == U'\n') return Key::Enter;
  if (c == U'\t') return Key::Tab;
  return c;
}

const char* modifier_word(char32_t c) {
  if (c == U'+') return "+ (Shift)";
  if (c == U'^') return "^ (Ctrl)";
  return "% (Alt)";
}

// Good for one run: the result is moved out of the members. Handlers that read past the current
// character leave i_ on the last one they used, and the loop in run() steps over it.
class Parser {
 public:
  explicit Parser(TextView text) : chars_(characters_of(text)) {}

  Notation run() {
    for (i_ = 0; i_ < chars_.size() && !error_; ++i_) step();
    // A dangling modifier is reported before an open group, so "(+" complains about the +. For
    // groups left open, the outermost is named: "(a(b" reports character 1.
    if (!error_ && pending_ != 0) modifier_without_key();
    if (!error_ && !groups_.empty()) {
      const std::size_t at = groups_.front().position;
      fail(at, Message() << "Unmatched ( at character " << at
                         << ". Close the group with ), or write {(} to type a parenthesis.");
    }
    Notation result;
    // Strokes gathered before the error are dropped, so a caller can't type half of a faulty text.
    if (error_) {
      result.error = std::move(error_);
    } else {
      result.strokes = std::move(strokes_);
    }
    return result;
  }

 private:
  struct Group {
    Modifiers modifiers;
    std::uint32_t id;
    std::size_t position;
  };

  void step() {
    const Character c = chars_[i_];
    switch (reserved(c.value)) {
      case Reserved::Shift: return hold(kShift, c);
      case Reserved::Control: return hold(kControl, c);
      case Reserved::Alt: return hold(kAlt, c);
      case Reserved::OpenGroup:
        // A group stores the outer group's modifiers joined with its own: in "+(a^(b))" the inner
        // one holds 1 | 2 = 3. Numbers start at 1 because 0 means no group, and are not reused, so
        // neighbouring groups stay distinct.
        groups_.push_back({static_cast<Modifiers>(held() | pending_), ++last_group_, c.position});
        clear_pending();
        return;
      case Reserved::CloseGroup:
        if (pending_ != 0) return modifier_without_key();
        if (groups_.empty()) {
          return fail(c.position, Message() << "Unmatched ) at character " << c.position
                                            << ". Write {)} to type a parenthesis.");
        }
        groups_.pop_back();
        return;
      case Reserved::OpenBraces: return braces();
      case Reserved::CloseBraces:
        return fail(c.position, Message() << "Unmatched } at character " << c.position
                                          << ". Write {}} to type a brace.");
      case Reserved::Enter: return emit(Key::Enter, 1, c.position);
      case Reserved::Itself:
      case Reserved::None: break;
    }
    // `c` is still the CR, so the Enter carries the CR's position.
    if (c.value == U'\r' && i_ + 1 < chars_.size() && chars_[i_ + 1].value == U'\n') {
      ++i_;  // CR LF: one Enter
    }
    return emit(plain(c.value), 1, c.position);
  }

  // Modifiers add up: "+^c" leaves 1 | 2 = 3 pending, and a repeated one changes nothing. An error
  // points at the first of them, so only that one's position and character are kept.
  void hold(Modifiers modifier, const Character& c) {
    if (pending_ == 0) {
      pending_position_ = c.position;
      pending_char_ = c.value;
    }
    pending_ |= modifier;
  }
  void clear_pending() {
    pending_ = 0;
    pending_position_ = 0;
  }
  char16_t pending_char16() const { return static_cast<char16_t>(pending_char_); }
  // Call only while pending_ is nonzero: pending_char_ keeps its old value after clear_pending().
  void modifier_without_key() {
    fail(pending_position_, Message() << modifier_word(pending_char_) << " at character "
                                      << pending_position_ << " has no key after it. Write {"
                                      << Text(1, pending_char16())
                                      << "} to type the character itself.");
  }
  // The innermost group is enough, since it already includes the modifiers of those around it.
  Modifiers held() const { return groups_.empty() ? 0 : groups_.back().modifiers; }

  // "{x}", "{NAME}", "{x n}", "{NAME n}". The first character after "{" always belongs to the
  // content, so "{}}" and "{{}" are the braces themselves.
  void braces() {
    const std::size_t open = i_;
    const std::size_t at = chars_[open].position;
    const std::size_t first = open + 1;
    if (first >= chars_.size()) return unmatched_brace(at);
    std::size_t close = first + 1;
    // A "}" right after "{" is the content only when another "}" or a space follows: "{}}" types
    // one brace and "{} 3}" three, while "{}" and "{}a" are empty.
    if (chars_[first].value == U'}' &&
        (close >= chars_.size() || (chars_[close].value != U'}' && chars_[close].value != U' '))) {
      return fail(at, Message() << "Empty {} at character " << at
                                << ". Put a key name such as ENTER, or one character, between "
                                   "the braces.");
    }
    while (close < chars_.size() && chars_[close].value != U'}') ++close;
    if (close >= chars_.size()) return unmatched_brace(at);

    std::size_t name_end = close;
    // The search for the space starts after the first character, so "{ }" is a space and "{  3}"
    // three of them. name_end stays equal to close when there is no count.
    for (std::size_t k = first + 1; k < close; ++k) {
      if (chars_[k].value == U' ') {
        name_end = k;
        break;
      }
    }
    const std::vector<Character> name(chars_.begin() + static_cast<std::ptrdiff_t>(first),
                                      chars_.begin() + static_cast<std::ptrdiff_t>(name_end));
    Text written = u"{";
    for (std::size_t k = first; k < close; ++k) append_code_point(written, chars_[k].value);
    written += u"}";
    if (is_delay(name)) return delay(name_end, close, at, written);

    std::size_t count = 1;
    if (name_end != close) {
      const std::size_t digits = name_end + 1;
      bool good = digits < close;
      count = 0;
      for (std::size_t k = digits; k < close && good; ++k) {
        const char32_t d = chars_[k].value;
        good = d >= U'0' && d <= U'9';
        // Growth stops once the limit is passed, so count peaks at 10,000 * 10 + 9 = 100,009 and
        // can't overflow however many digits follow. Those digits are still checked.
        if (good && count <= kMaxStrokes) count = count * 10 + (d - U'0');
      }
      if (!good) {
        return fail(at, Message() << "Bad repeat count in " << written << " at character " << at
                                  << ". Write the key, one space and a whole number, as in "
                                     "{LEFT 3}.");
      }
      if (count > kMaxStrokes) {
        return fail(at, Message() << "The repeat count in " << written << " at character " << at
                                  << " is too large: one send types at most " << kMaxStrokes
                                  << " keystrokes.");
      }
    }

    std::variant<Key, char32_t, Pause> what;
    // plain() knows nothing of reserved characters, which is how "{+}" becomes a plus sign and not
    // a held Shift.
    if (name.size() == 1) {
      what = plain(name.front().value);
    } else if (const std::optional<Key> key = find_key_name(name)) {
      what = *key;
    } else {
      return fail(at, Message() << "Unknown key name " << written << " at character " << at
                                << ". Use a name such as ENTER, TAB, LEFT or F1, or put one "
                                   "character between the braces.");
    }
    i_ = close;
    emit(what, count, at);
  }

  static bool is_delay(const std::vector<Character>& name) {
    constexpr std::u32string_view kDelay = U"DELAY";
    if (name.size() != kDelay.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
      char32_t c = name[k].value;
      if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
      if (c != kDelay[k]) return false;
    }
    return true;
  }

  // "{DELAY n}": the digits run from after the space to the closing brace.
  void delay(std::size_t name_end, std::size_t close, std::size_t at, const Text& written) {
    std::size_t ms = 0;
    // At least one digit is required, so "{DELAY}" and "{DELAY }" both fail.
    bool good = name_end != close && name_end + 1 < close;
    for (std::size_t k = name_end + 1; good && k < close; ++k) {
      const char32_t d = chars_[k].value;
      good = d >= U'0' && d <= U'9';
      if (good && ms <= static_cast<std::size_t>(kMaxDelayMs)) ms = ms * 10 + (d - U'0');
    }
    // Past this check ms is at most 60,000, which fits the 16 bits of Pause.
    if (!good || ms > static_cast<std::size_t>(kMaxDelayMs)) {
      return fail(at, Message() << "Bad pause " << written << " at character " << at
                                << ". Write DELAY, one space and a whole number of milliseconds "
                                   "from 0 to "
                                << kMaxDelayMs << ", as in {DELAY 500}.");
    }
    // A modifier holds a key, and a pause is none.
    if (pending_ != 0) return modifier_without_key();
    i_ = close;
    emit(Pause{static_cast<std::uint16_t>(ms)}, 1, at);
  }

  void unmatched_brace(std::size_t at) {
    fail(at, Message() << "Unmatched { at character " << at
                       << ". Close it with }, or write {{} to type a brace.");
  }

  void emit(std::variant<Key, char32_t, Pause> what, std::size_t count, std::size_t position) {
    // Checked before anything is added, so a repeat goes in whole or not at all: after 9,999
    // strokes "{a 2}" is refused. Pauses count as strokes here.
    if (strokes_.size() + count > kMaxStrokes) {
      return fail(position, Message() << "The text makes more than " << kMaxStrokes
                                      << " keystrokes (at character " << position
                                      << "), more than one send types. Send it in parts, or "
                                         "copy it to the clipboard.");
    }
    const Modifiers modifiers = static_cast<Modifiers>(held() | pending_);
    const std::uint32_t group = groups_.empty() ? 0 : groups_.back().id;
    // The copies share modifiers and position, so "+{TAB 3}" is Shift+Tab three times. A count of
    // 0 adds nothing but still uses up the pending modifiers.
    for (std::size_t k = 0; k < count; ++k) strokes_.push_back({what, modifiers, group, position});
    clear_pending();
  }

  void fail(std::size_t position, Text message) {
    // The first error stays; a later one would not replace it.
    if (!error_) error_ = NotationError{position, std::move(message)};
  }

  std::vector<Character> chars_;
  std::size_t i_ = 0;
  std::vector<Stroke> strokes_;
  std::vector<Group> groups_;
  std::uint32_t last_group_ = 0;
  Modifiers pending_ = 0;
  std::size_t pending_position_ = 0;
  char32_t pending_char_ = 0;
  std::optional<NotationError> error_;
};

}  // namespace

Notation parse_notation(TextView text) { return Parser(text).run(); }

}  // namespace keyrelay::delivery
