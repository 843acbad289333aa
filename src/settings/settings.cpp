/*
 * Keeps option values and moves them to and from a store. The table given at construction fixes
 * which keys exist; setting a value later adds none. Reading lays acceptable stored values over
 * the defaults and then settles exclusions, while writing compares two sets and stores the
 * differences.
 */
#include "settings/settings.h"

namespace keyrelay::settings {

Settings::Settings(std::span<const OptionRow> table) {
  for (const OptionRow& row : table) {
    if (row.kind != OptionKind::Action) values_.emplace_back(row.key, row.default_value);
  }
}

int Settings::operator[](OptionKey key) const {
  for (const auto& [k, value] : values_) {
    if (k == key) return value;
  }
  return 0;
}

Settings& Settings::set(OptionKey key, int value) {
  for (auto& [k, v] : values_) {
    if (k == key) v = value;
  }
  return *this;
}

Settings read_settings(const SettingsStore& store, std::span<const OptionRow> table) {
  Settings settings(table);
  for (const OptionRow& row : table) {
    if (row.stored_as.empty()) continue;
    const std::optional<std::uint32_t> stored = store.read(row.stored_as);
    // Stored as 32 bits; the values offered are all small, so a number above INT_MAX is none.
    if (!stored || *stored > 0x7FFFFFFFu) continue;
    const int value = static_cast<int>(*stored);
    if (row.offers(value)) settings.set(row.key, value);
  }
  for (const OptionRow& row : table) {
    if (settings[row.key] == row.off_value()) continue;
    const OptionRow* other = excluded_by(table, row);
    // Comparing addresses within the table turns off only the later option: with Hover stored as
    // 500 and Scan as 1000, Hover's turn sets Scan to 0.
    if (other != nullptr && settings[other->key] != other->off_value() && other > &row) {
      settings.set(other->key, other->off_value());
    }
  }
  return settings;
}

Text write_changes(const Settings& before, const Settings& after, SettingsStore& store,
                   std::span<const OptionRow> table) {
  Text problems;
  for (const OptionRow& row : table) {
    if (row.stored_as.empty() || after[row.key] == before[row.key]) continue;
    const Text problem = store.write(row.stored_as, static_cast<std::uint32_t>(after[row.key]));
    // A failed write does not stop the others; each problem gets a line of its own.
    if (problem.empty()) continue;
    if (!problems.empty()) problems += u"\r\n";
    problems += problem;
  }
  return problems;
}

}  // namespace keyrelay::settings
