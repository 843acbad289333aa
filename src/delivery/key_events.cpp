#include "delivery/key_events.h"

#include <algorithm>
#include <cstdio>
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

Text shown_character(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return Message() << "\"" << utf16_of(c) << "\" (" << code << ")";
}

// The events of a key the layout makes a character with, its shift state held around it
// where the notation does not hold it already.
void press_layout_key(Segment& out, const LayoutKey& key, Modifiers held,
                      const LayoutTable& layout) {
  const Modifiers extra = static_cast<Modifiers>(key.shift_state & ~held);
  press(out, extra);
  out.push_back(layout_event(key.code, false, key.scan));
  out.push_back(layout_event(key.code, true, key.scan));
  release(out, extra);
  if (key.dead) {
    const LayoutKey space = layout.space();
    out.push_back(layout_event(space.code, false, space.scan));
    out.push_back(layout_event(space.code, true, space.scan));
  }
}

}  // namespace

CharacterChoice choose(char32_t character, const Typing& typing) {
  if (typing.mode == TypingMode::CharactersOnly) return {};
  const std::optional<LayoutKey> key =
      typing.layout != nullptr ? typing.layout->find(character) : std::nullopt;
  if (typing.mode == TypingMode::KeysOnly) {
    if (key) return {CharacterChoice::Kind::Key, *key};
    return {CharacterChoice::Kind::Refused, {}};
  }
  // An open input method would take the keys as input to convert.
  if (key && !typing.ime_open) return {CharacterChoice::Kind::Key, *key};
  return {};
}

Expansion expand(std::span<const Stroke> strokes, const Typing& typing,
                 std::size_t segment_events) {
  Expansion result;
  Segment current;
  Modifiers held = 0;
  std::uint32_t held_group = 0;
  std::size_t done = 0;
  std::vector<std::size_t> next_stroke;  // per segment: the index of the first stroke after it

  auto close = [&](std::size_t next) {
    release(current, held);
    held = 0;
    if (current.empty()) return;
    result.segments.push_back(std::move(current));
    result.strokes_done.push_back(done);
    next_stroke.push_back(next);
    current.clear();
  };
  auto fail = [&](const Stroke& stroke, Text message) {
    result.error = NotationError{stroke.position, std::move(message)};
    result.segments.clear();  // segments closed before the error are no part of the answer
    result.strokes_done.clear();
  };

  for (std::size_t k = 0; k < strokes.size(); ++k) {
    const Stroke& stroke = strokes[k];
    if (held != 0 &&
        (stroke.group == 0 || stroke.group != held_group || stroke.modifiers != held)) {
      release(current, held);
      held = 0;
    }
    if (current.size() >= segment_events) close(k);
    if (const Pause* pause = std::get_if<Pause>(&stroke.what)) {
      close(k);
      current.push_back(pause_event(pause->ms));
      close(k + 1);
      continue;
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
      const CharacterChoice choice = choose(c, typing);
      switch (choice.kind) {
        case CharacterChoice::Kind::Unicode:
          for (char16_t unit : utf16_of(c)) {
            current.push_back(unit_event(unit, false));
            current.push_back(unit_event(unit, true));
          }
          break;
        case CharacterChoice::Kind::Key:
          press_layout_key(current, choice.key, held, *typing.layout);
          break;
        case CharacterChoice::Kind::Refused:
          fail(stroke, Message() << "The character " << shown_character(c) << " at character "
                                 << stroke.position
                                 << " has no key on the keyboard layout of the window, and the "
                                    "typing mode is Keys only, which types nothing but real key "
                                    "presses. Remove the character, or choose another typing "
                                    "mode in keyrelay's window menu.");
          return result;
      }
    } else {
      std::optional<LayoutKey> where =
          typing.layout != nullptr ? typing.layout->find(c) : std::nullopt;
      if (where && where->dead) where.reset();  // a dead key types nothing under a modifier
      if (!where) {
        fail(stroke, Message() << "The character " << utf16_of(c) << " at character "
                               << stroke.position << " cannot be typed with "
                               << held_words(stroke.modifiers)
                               << " held: the keyboard layout has no key for it. Remove the "
                                  "modifier before it, or put it outside the group.");
        return result;
      }
      press_layout_key(current, *where, held, *typing.layout);
    }
    ++done;

    if (stroke.group == 0 && held != 0) {
      release(current, held);
      held = 0;
    }
  }
  close(strokes.size());
  result.strokes = done;
  for (const std::size_t next : next_stroke) {
    result.next_position.push_back(next < strokes.size() ? strokes[next].position : 0);
  }
  return result;
}

std::vector<KeyEvent> releases_after(std::span<const KeyEvent> segment, std::size_t accepted) {
  std::vector<KeyEvent> down;
  // An Alt still down with no key pressed since it went down: let go of as it is, it would
  // open the target's menu, as if the user had tapped it.
  bool alt_alone = false;
  const KeyEvent alt_down = named_event(Key::Alt, false);
  for (std::size_t i = 0; i < accepted && i < segment.size(); ++i) {
    if (segment[i].kind == KeyEvent::Kind::Pause) continue;  // holds no key
    KeyEvent key = segment[i];
    key.up = false;
    const auto found = std::find(down.begin(), down.end(), key);
    if (!segment[i].up && found == down.end()) {
      down.push_back(key);
      alt_alone = key == alt_down;
    }
    if (segment[i].up && found != down.end()) {
      down.erase(found);
      if (key == alt_down) alt_alone = false;
    }
  }
  std::vector<KeyEvent> ups;
  if (alt_alone) {
    ups.push_back(held_event(HeldKey::Mask, false));
    ups.push_back(held_event(HeldKey::Mask, true));
  }
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    ups.push_back({it->kind, true, it->value, it->scan});
  }
  return ups;
}

}  // namespace keyrelay::delivery
