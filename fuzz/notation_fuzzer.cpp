// Any text in the composition box: the notation parser and the key events built from its
// strokes. Beyond no crash, hang or sanitizer report: a refused text says where, an accepted
// one stays within the bound of strokes, and every segment of key events, whole or cut off
// anywhere and followed by its releases, leaves no key held down.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "delivery/key_events.h"
#include "delivery/layout_table.h"
#include "delivery/notation.h"
#include "fuzz_text.h"

using namespace keyrelay;
using namespace keyrelay::delivery;

namespace {

std::size_t characters(const Text& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    }
    ++count;
  }
  return count;
}

// A small layout: letters and digits have keys, capitals need Shift, "@" needs AltGr
// (Ctrl+Alt), and "^" comes from a dead key followed by Space.
class SmallLayout : public LayoutProbe {
 public:
  SmallLayout() {
    for (std::uint16_t c = 'a'; c <= 'z'; ++c) keys_.push_back(c);
    for (std::uint16_t c = '0'; c <= '9'; ++c) keys_.push_back(c);
    keys_.push_back(' ');
    keys_.push_back(0xDC);
  }
  std::span<const std::uint16_t> keys() override { return keys_; }
  KeyAnswer press(std::uint16_t code, Modifiers modifiers) override {
    const auto chars = [](char16_t c) { return KeyAnswer{KeyAnswer::Kind::Characters, Text(1, c)}; };
    if (code == 0xDC && modifiers == 0) return {KeyAnswer::Kind::Dead, u"^"};
    if (code >= 'a' && code <= 'z') {
      if (modifiers == 0) return chars(static_cast<char16_t>(code));
      if (modifiers == kShift) return chars(static_cast<char16_t>(code - 32));
      if (code == 'q' && modifiers == (kControl | kAlt)) return chars(u'@');
    }
    if (((code >= '0' && code <= '9') || code == ' ') && modifiers == 0) {
      return chars(static_cast<char16_t>(code));
    }
    return {};
  }
  std::uint16_t scan_code(std::uint16_t code) override { return code; }
  std::uint16_t space_code() override { return ' '; }

 private:
  std::vector<std::uint16_t> keys_;
};

const LayoutTable& layout() {
  static const LayoutTable table = [] {
    SmallLayout probe;
    return LayoutTable::build(probe);
  }();
  return table;
}

bool nothing_held(std::span<const KeyEvent> events) {
  return releases_after(events, events.size()).empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fuzz::text_from_bytes(data, size);
  const Notation notation = parse_notation(text);
  const std::size_t count = characters(text);

  if (notation.error) {
    KEYRELAY_FUZZ_CHECK(notation.strokes.empty());
    KEYRELAY_FUZZ_CHECK(notation.error->position >= 1 && notation.error->position <= count);
    KEYRELAY_FUZZ_CHECK(!notation.error->message.empty());
    return 0;
  }
  KEYRELAY_FUZZ_CHECK(notation.strokes.size() <= kMaxStrokes);
  for (const Stroke& stroke : notation.strokes) {
    KEYRELAY_FUZZ_CHECK(stroke.position >= 1 && stroke.position <= count);
    KEYRELAY_FUZZ_CHECK((stroke.modifiers & ~(kShift | kControl | kAlt)) == 0);
  }

  // Small segments, so cuts and segment boundaries fall inside groups and repeats.
  const std::size_t segment_events = 1 + (size > 0 ? data[0] % 64 : 0);
  const TypingMode modes[] = {TypingMode::Automatic, TypingMode::CharactersOnly,
                              TypingMode::KeysOnly};
  const std::uint8_t choice = size > 1 ? data[1] : 0;
  const Typing typing{modes[choice % 3], &layout(), (choice & 4) != 0};
  const Expansion expansion = expand(notation.strokes, typing, segment_events);
  if (expansion.error) {
    KEYRELAY_FUZZ_CHECK(expansion.segments.empty());
    return 0;
  }
  std::size_t cut_seed = size > 1 ? data[size - 1] : 0;
  for (const Segment& segment : expansion.segments) {
    KEYRELAY_FUZZ_CHECK(!segment.empty());
    KEYRELAY_FUZZ_CHECK(nothing_held(segment));
    // The system took only the first `cut` events: what it then gets released must leave
    // nothing down.
    const std::size_t cut = cut_seed++ % (segment.size() + 1);
    std::vector<KeyEvent> sent(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(cut));
    const std::vector<KeyEvent> releases = releases_after(segment, cut);
    for (const KeyEvent& release : releases) KEYRELAY_FUZZ_CHECK(release.up);
    sent.insert(sent.end(), releases.begin(), releases.end());
    KEYRELAY_FUZZ_CHECK(nothing_held(sent));
  }
  return 0;
}
