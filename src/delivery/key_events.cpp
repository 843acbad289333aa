#include "delivery/key_events.h"

#include <algorithm>
#include <variant>

#include "core/message.h"

namespace keyrelay::delivery {
namespace {

constexpr std::pair<Modifiers, Key> kModifierKeys[] = {
    {kShift, Key::Shift}, {kControl, Key::Control}, {kAlt, Key::Alt}};

void press(Segment& out, Modifiers modifiers) {
  for (const auto& [bit, key] : kModifierKeys) {
    if (modifiers & bit) out.push_back(named_event(key, false));
  }
}

void release(Segment& out, Modifiers modifiers) {
  for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
    if (modifiers & it->first) out.push_back(named_event(it->second, true));
  }
}

Text held_words(Modifiers modifiers) {
  Text out;
  for (const auto& [bit, word] : {std::pair<Modifiers, const char*>{kShift, "Shift"},
                                  {kControl, "Ctrl"},
                                  {kAlt, "Alt"}}) {
    if (!(modifiers & bit)) continue;
    if (!out.empty()) out += u"+";
    append_ascii(out, word);
  }
  return out;
}

}  // namespace

Expansion expand(std::span<const Stroke> strokes, const LayoutLookup& layout,
                 std::size_t segment_events) {
  Expansion result;
  Segment current;
  Modifiers held = 0;
  std::uint32_t held_group = 0;

  for (const Stroke& stroke : strokes) {
    if (held != 0 &&
        (stroke.group == 0 || stroke.group != held_group || stroke.modifiers != held)) {
      release(current, held);
      held = 0;
    }
    if (current.size() >= segment_events) {
      release(current, held);
      held = 0;
      result.segments.push_back(std::move(current));
      current.clear();
    }
    if (stroke.modifiers != held) {
      press(current, stroke.modifiers);
      held = stroke.modifiers;
      held_group = stroke.group;
    }

    if (const Key* key = std::get_if<Key>(&stroke.what)) {
      current.push_back(named_event(*key, false));
      current.push_back(named_event(*key, true));
    } else if (const char32_t c = std::get<char32_t>(stroke.what); stroke.modifiers == 0) {
      for (char16_t unit : utf16_of(c)) {
        current.push_back(unit_event(unit, false));
        current.push_back(unit_event(unit, true));
      }
    } else {
      const std::optional<LayoutKey> where = layout ? layout(c) : std::nullopt;
      if (!where) {
        const Text shown = utf16_of(c);
        result.error = NotationError{
            stroke.position,
            Message() << "The character " << shown << " at character " << stroke.position
                      << " cannot be typed with " << held_words(stroke.modifiers)
                      << " held: the keyboard layout has no key for it. Remove the "
                         "modifier before it, or put it outside the group."};
        result.segments.clear();  // segments closed before the error are no part of the answer
        return result;
      }
      const Modifiers extra = static_cast<Modifiers>(where->shift_state & ~stroke.modifiers);
      press(current, extra);
      current.push_back(layout_event(where->code, false));
      current.push_back(layout_event(where->code, true));
      release(current, extra);
    }

    if (stroke.group == 0 && held != 0) {
      release(current, held);
      held = 0;
    }
  }
  release(current, held);
  if (!current.empty()) result.segments.push_back(std::move(current));
  return result;
}

std::vector<KeyEvent> releases_after(std::span<const KeyEvent> segment, std::size_t accepted) {
  std::vector<KeyEvent> down;
  for (std::size_t i = 0; i < accepted && i < segment.size(); ++i) {
    KeyEvent key = segment[i];
    key.up = false;
    const auto found = std::find(down.begin(), down.end(), key);
    if (!segment[i].up && found == down.end()) down.push_back(key);
    if (segment[i].up && found != down.end()) down.erase(found);
  }
  std::vector<KeyEvent> ups;
  for (auto it = down.rbegin(); it != down.rend(); ++it) ups.push_back({it->kind, true, it->value});
  return ups;
}

}  // namespace keyrelay::delivery
