#pragma once
// The options' current values, and how they are kept between runs. Portable: the registry
// adapter (win32/) only reads and writes named 32-bit values; what a value means, and whether it
// is one the program accepts, is decided by the options' rows (settings/options.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/types.h"
#include "settings/options.h"

namespace keyrelay::settings {

// A value for each option of a table that keeps one (actions keep none).
class Settings {
 public:
  // Every option of `table` at its default.
  explicit Settings(std::span<const OptionRow> table = options());

  // The option's value; 0 for a key the table gives no value.
  int operator[](OptionKey key) const;
  // Sets a value of an option the table has; a key it lacks is ignored.
  Settings& set(OptionKey key, int value);
  Settings with(OptionKey key, int value) const {
    Settings copy = *this;
    copy.set(key, value);
    return copy;
  }
  Typing typing() const { return static_cast<Typing>((*this)[OptionKey::TypingMode]); }

  friend bool operator==(const Settings&, const Settings&) = default;

 private:
  std::vector<std::pair<OptionKey, int>> values_;
};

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

// The stored settings; each value that is missing, of the wrong type or not one its row offers
// reads as its default. Of two options that exclude each other and are both stored on, the one
// earlier in the table stays on.
Settings read_settings(const SettingsStore& store, std::span<const OptionRow> table = options());

// Writes the values in which `after` differs from `before`, and only those, so a run that
// changes nothing writes nothing. Empty when all were stored; otherwise the problem.
Text write_changes(const Settings& before, const Settings& after, SettingsStore& store,
                   std::span<const OptionRow> table = options());

}  // namespace keyrelay::settings
