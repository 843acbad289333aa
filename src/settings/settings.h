#pragma once
// Every option the user can set, and how they are kept between runs. Portable: the registry
// adapter (win32/) only reads and writes named 32-bit values; what a value means, and whether it
// is one the program accepts, is decided here.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/types.h"

namespace keyrelay::settings {

// The typing mode as the user chose it. The send has its own (delivery::TypingMode), which this
// layer stands below; the window menu turns one into the other.
enum class Typing { Automatic, CharactersOnly, KeysOnly };

struct Settings {
  Typing typing_mode = Typing::Automatic;
  int key_delay_ms = 0;            // one of kKeyDelaysMs
  int size_percent = 100;          // one of kSizesPercent
  int hover_ms = 0;                // 0 = off, or one of kHoverTimesMs
  bool always_on_top = false;
  bool literal_reserved = false;   // type + ^ % ~ ( ) { } [ ] as themselves

  friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::array<int, 4> kKeyDelaysMs{0, 10, 30, 100};
inline constexpr std::array<int, 4> kSizesPercent{100, 125, 150, 200};
inline constexpr std::array<int, 5> kHoverTimesMs{0, 500, 1000, 1500, 2000};

// Where the settings are kept: named 32-bit values.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Nothing when no value has that name or the value is not a 32-bit number.
  virtual std::optional<std::uint32_t> read(std::string_view name) const = 0;
  // Empty when stored; otherwise what went wrong, for the user.
  virtual Text write(std::string_view name, std::uint32_t value) = 0;
};

// The stored settings; each value that is missing, of the wrong type or not one the program
// offers reads as its default.
Settings read_settings(const SettingsStore& store);

// Writes the values in which `after` differs from `before`, and only those, so a run that
// changes nothing writes nothing. Empty when all were stored; otherwise the problem.
Text write_changes(const Settings& before, const Settings& after, SettingsStore& store);

// The names the values are stored under, in the order of the struct's members.
inline constexpr std::array<std::string_view, 6> kValueNames{
    "TypingMode", "KeyDelayMs", "SizePercent", "HoverMs", "AlwaysOnTop", "LiteralReserved"};

}  // namespace keyrelay::settings
