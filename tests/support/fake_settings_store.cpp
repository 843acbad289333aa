/*
 * Answers reads from a map, with wrong_type hiding a name's value, and logs each write before
 * deciding whether it fails, so failed attempts count too.
 */
#include "support/fake_settings_store.h"

#include <algorithm>

namespace keyrelay::testing {

std::optional<std::uint32_t> FakeSettingsStore::read(std::string_view name) const {
  if (std::find(wrong_type.begin(), wrong_type.end(), name) != wrong_type.end()) return std::nullopt;
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

Text FakeSettingsStore::write(std::string_view name, std::uint32_t value) {
  writes.emplace_back(std::string(name), value);
  if (!failure.empty()) return failure;
  values[std::string(name)] = value;
  // A successful write replaces the badly typed value, so the name reads again.
  std::erase(wrong_type, name);
  return {};
}

}  // namespace keyrelay::testing
