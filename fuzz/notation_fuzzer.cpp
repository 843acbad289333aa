// Any text in the composition box: the notation parser and the key events built from its
// strokes. Beyond no crash, hang or sanitizer report: a refused text says where; an accepted
// one stays within the bound of strokes and is what a reading of the notation written here,
// apart from the parser, makes of it; and its key events, played on a model keyboard
// (support/key_model.h), press each key the reading asks for with exactly the modifiers it
// asks for, never press a key twice or release one that is up, leave nothing down at the end
// of a segment, and, cut off after any event, owe the releases of exactly the keys still down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "delivery/key_events.h"
#include "delivery/notation.h"
#include "fuzz_text.h"
#include "support/key_model.h"

using namespace keyrelay;
using namespace keyrelay::delivery;
using keyrelay::testing::KeyModel;
using keyrelay::testing::TypedPress;

namespace {

// Code points; a surrogate without its other half is one of its own.
std::vector<char32_t> code_points(const Text& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

struct Typed {
  std::variant<Key, char32_t> what;
  Modifiers modifiers;
};

std::optional<Key> named(std::span<const char32_t> name) {
  for (const KeyName& entry : key_names()) {
    if (entry.name.size() != name.size()) continue;
    std::size_t k = 0;
    while (k < name.size()) {
      const char32_t c = name[k] >= U'a' && name[k] <= U'z' ? name[k] - 32 : name[k];
      if (c != static_cast<unsigned char>(entry.name[k])) break;
      ++k;
    }
    if (k == name.size()) return entry.key;
  }
  return std::nullopt;
}

std::variant<Key, char32_t> as_typed(char32_t c) {
  if (c == U'\r' || c == U'\n') return Key::Enter;
  if (c == U'\t') return Key::Tab;
  return c;
}

// What the notation types, each key with the modifiers held for it: a modifier sign holds for
// the next key, a group holds what was held where it opened (its outer groups' modifiers and
// the signs just before it) for each of its keys. Nothing when the text is refused.
std::optional<std::vector<Typed>> reading_of(const std::vector<char32_t>& cs) {
  std::vector<Typed> out;
  std::vector<Modifiers> open_groups;
  Modifiers signs = 0;
  const auto held = [&] {
    return static_cast<Modifiers>((open_groups.empty() ? 0 : open_groups.back()) | signs);
  };
  const auto type = [&](std::variant<Key, char32_t> what, std::size_t times) {
    if (out.size() + times > kMaxStrokes) return false;
    out.insert(out.end(), times, Typed{what, held()});
    signs = 0;
    return true;
  };
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const char32_t c = cs[i];
    bool typed = true;
    if (c == U'+') {
      signs |= kShift;
    } else if (c == U'^') {
      signs |= kControl;
    } else if (c == U'%') {
      signs |= kAlt;
    } else if (c == U'(') {
      open_groups.push_back(held());
      signs = 0;
    } else if (c == U')') {
      if (signs != 0 || open_groups.empty()) return std::nullopt;
      open_groups.pop_back();
    } else if (c == U'}') {
      return std::nullopt;
    } else if (c == U'~') {
      typed = type(Key::Enter, 1);
    } else if (c == U'\r') {
      if (i + 1 < cs.size() && cs[i + 1] == U'\n') ++i;
      typed = type(Key::Enter, 1);
    } else if (c == U'{') {
      // The character after "{" is always content, so "{}}" is a brace; the content runs to
      // the next "}", and "{}" followed by anything but "}" or " " is empty.
      const std::size_t first = i + 1;
      if (first >= cs.size()) return std::nullopt;
      const bool brace_follows =
          first + 1 < cs.size() && (cs[first + 1] == U'}' || cs[first + 1] == U' ');
      if (cs[first] == U'}' && !brace_follows) {
        return std::nullopt;
      }
      std::size_t close = first + 1;
      while (close < cs.size() && cs[close] != U'}') ++close;
      if (close >= cs.size()) return std::nullopt;
      std::size_t space = first + 1;
      while (space < close && cs[space] != U' ') ++space;
      std::size_t times = 1;
      if (space < close) {
        if (space + 1 == close) return std::nullopt;
        times = 0;
        for (std::size_t k = space + 1; k < close; ++k) {
          if (cs[k] < U'0' || cs[k] > U'9') return std::nullopt;
          times = times * 10 + (cs[k] - U'0');
          if (times > kMaxStrokes) return std::nullopt;
        }
      }
      const std::span<const char32_t> name(cs.data() + first, space - first);
      std::variant<Key, char32_t> what = as_typed(name[0]);
      if (name.size() > 1) {
        const std::optional<Key> key = named(name);
        if (!key) return std::nullopt;
        what = *key;
      }
      typed = type(what, times);
      i = close;
    } else {
      typed = type(as_typed(c), 1);
    }
    if (!typed) return std::nullopt;
  }
  if (signs != 0 || !open_groups.empty()) return std::nullopt;
  return out;
}

// A small layout: letters and digits have keys, capitals need Shift, "@" needs Ctrl+Alt.
std::optional<LayoutKey> layout(char32_t c) {
  if (c >= U'a' && c <= U'z') return LayoutKey{static_cast<std::uint16_t>(c), 0};
  if (c >= U'A' && c <= U'Z') return LayoutKey{static_cast<std::uint16_t>(c + 32), kShift};
  if (c >= U'0' && c <= U'9') return LayoutKey{static_cast<std::uint16_t>(c), 0};
  if (c == U'@') return LayoutKey{'q', kControl | kAlt};
  return std::nullopt;
}

// The key presses that type `reading`: a character alone as its UTF-16 units, a character
// under a modifier as its layout key with the layout's own modifiers added, a named key as
// itself. Nothing when some character under a modifier has no key.
std::optional<std::vector<TypedPress>> presses_of(const std::vector<Typed>& reading) {
  std::vector<TypedPress> out;
  for (const Typed& t : reading) {
    if (const Key* key = std::get_if<Key>(&t.what)) {
      out.push_back({KeyEvent::Kind::Named, static_cast<std::uint16_t>(*key), t.modifiers});
      continue;
    }
    const char32_t c = std::get<char32_t>(t.what);
    if (t.modifiers == 0) {
      if (c > 0xFFFF) {
        const char32_t offset = c - 0x10000;
        out.push_back({KeyEvent::Kind::Unit, static_cast<std::uint16_t>(0xD800 + (offset >> 10)), 0});
        out.push_back({KeyEvent::Kind::Unit, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)), 0});
      } else {
        out.push_back({KeyEvent::Kind::Unit, static_cast<std::uint16_t>(c), 0});
      }
      continue;
    }
    const std::optional<LayoutKey> where = layout(c);
    if (!where) return std::nullopt;
    out.push_back({KeyEvent::Kind::Layout, where->code,
                   static_cast<Modifiers>(t.modifiers | where->shift_state)});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fuzz::text_from_bytes(data, size);
  const std::vector<char32_t> cs = code_points(text);
  const Notation notation = parse_notation(text);
  const std::optional<std::vector<Typed>> reading = reading_of(cs);

  if (notation.error) {
    KEYRELAY_FUZZ_CHECK(notation.strokes.empty());
    KEYRELAY_FUZZ_CHECK(notation.error->position >= 1 && notation.error->position <= cs.size());
    KEYRELAY_FUZZ_CHECK(!notation.error->message.empty());
    KEYRELAY_FUZZ_CHECK(!reading.has_value());
    return 0;
  }
  KEYRELAY_FUZZ_CHECK(reading.has_value());
  KEYRELAY_FUZZ_CHECK(notation.strokes.size() <= kMaxStrokes);
  KEYRELAY_FUZZ_CHECK(notation.strokes.size() == reading->size());
  for (std::size_t k = 0; k < notation.strokes.size(); ++k) {
    const Stroke& stroke = notation.strokes[k];
    KEYRELAY_FUZZ_CHECK(stroke.position >= 1 && stroke.position <= cs.size());
    KEYRELAY_FUZZ_CHECK(stroke.what == (*reading)[k].what);
    KEYRELAY_FUZZ_CHECK(stroke.modifiers == (*reading)[k].modifiers);
  }

  // Small segments, so cuts and segment boundaries fall inside groups and repeats.
  const std::size_t segment_events = 1 + (size > 0 ? data[0] % 64 : 0);
  const Expansion expansion = expand(notation.strokes, layout, segment_events);
  const std::optional<std::vector<TypedPress>> expected = presses_of(*reading);
  if (expansion.error) {
    KEYRELAY_FUZZ_CHECK(expansion.segments.empty());
    KEYRELAY_FUZZ_CHECK(!expected.has_value());
    return 0;
  }
  KEYRELAY_FUZZ_CHECK(expected.has_value());

  // One keyboard for the whole text, for what it types. Each segment starts and must end with
  // nothing down, so after every event of one, releases_after must owe exactly what is down.
  KeyModel keyboard;
  for (const Segment& segment : expansion.segments) {
    KEYRELAY_FUZZ_CHECK(!segment.empty());
    for (std::size_t k = 0; k < segment.size(); ++k) {
      KEYRELAY_FUZZ_CHECK(releases_after(segment, k) == keyboard.releases_owed());
      KEYRELAY_FUZZ_CHECK(keyboard.feed(segment[k]));
    }
    KEYRELAY_FUZZ_CHECK(keyboard.nothing_down());
    KEYRELAY_FUZZ_CHECK(releases_after(segment, segment.size()).empty());
  }
  KEYRELAY_FUZZ_CHECK(keyboard.presses() == *expected);
  return 0;
}
