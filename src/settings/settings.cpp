#include "settings/settings.h"

#include <algorithm>

namespace keyrelay::settings {
namespace {

// One stored value: how it is written, and how a stored number is taken back (false when the
// number is not one the program offers, which leaves the default in place).
struct Field {
  std::string_view name;
  std::uint32_t (*encode)(const Settings&);
  bool (*decode)(Settings&, std::uint32_t);
};

template <std::size_t N>
bool offered(const std::array<int, N>& choices, std::uint32_t value, int& into) {
  const auto found = std::find(choices.begin(), choices.end(), static_cast<std::int64_t>(value));
  if (found == choices.end()) return false;
  into = *found;
  return true;
}

bool decode_flag(std::uint32_t value, bool& into) {
  if (value > 1) return false;
  into = value == 1;
  return true;
}

const std::array<Field, 6> kFields{{
    {kValueNames[0], [](const Settings& s) { return static_cast<std::uint32_t>(s.typing_mode); },
     [](Settings& s, std::uint32_t v) {
       if (v > static_cast<std::uint32_t>(Typing::KeysOnly)) return false;
       s.typing_mode = static_cast<Typing>(v);
       return true;
     }},
    {kValueNames[1], [](const Settings& s) { return static_cast<std::uint32_t>(s.key_delay_ms); },
     [](Settings& s, std::uint32_t v) { return offered(kKeyDelaysMs, v, s.key_delay_ms); }},
    {kValueNames[2], [](const Settings& s) { return static_cast<std::uint32_t>(s.size_percent); },
     [](Settings& s, std::uint32_t v) { return offered(kSizesPercent, v, s.size_percent); }},
    {kValueNames[3], [](const Settings& s) { return static_cast<std::uint32_t>(s.hover_ms); },
     [](Settings& s, std::uint32_t v) { return offered(kHoverTimesMs, v, s.hover_ms); }},
    {kValueNames[4], [](const Settings& s) { return std::uint32_t{s.always_on_top}; },
     [](Settings& s, std::uint32_t v) { return decode_flag(v, s.always_on_top); }},
    {kValueNames[5], [](const Settings& s) { return std::uint32_t{s.literal_reserved}; },
     [](Settings& s, std::uint32_t v) { return decode_flag(v, s.literal_reserved); }},
}};

}  // namespace

Settings read_settings(const SettingsStore& store) {
  Settings settings;
  for (const Field& field : kFields) {
    const std::optional<std::uint32_t> stored = store.read(field.name);
    // decode leaves the member alone when it refuses the number.
    if (stored) field.decode(settings, *stored);
  }
  return settings;
}

Text write_changes(const Settings& before, const Settings& after, SettingsStore& store) {
  Text problems;
  for (const Field& field : kFields) {
    const std::uint32_t value = field.encode(after);
    if (value == field.encode(before)) continue;
    const Text problem = store.write(field.name, value);
    if (problem.empty()) continue;
    if (!problems.empty()) problems += u"\r\n";
    problems += problem;
  }
  return problems;
}

}  // namespace keyrelay::settings
