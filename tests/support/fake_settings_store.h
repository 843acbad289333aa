#pragma once
// A settings store in memory: values by name, a value of the wrong type on demand, every write
// recorded, and writes that fail on demand.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace keyrelay::testing {

class FakeSettingsStore : public settings::SettingsStore {
 public:
  std::optional<std::uint32_t> read(std::string_view name) const override;
  Text write(std::string_view name, std::uint32_t value) override;

  std::map<std::string, std::uint32_t, std::less<>> values;
  // Names that hold something that is not a 32-bit number (a string, say).
  std::vector<std::string> wrong_type;
  std::vector<std::pair<std::string, std::uint32_t>> writes;
  // When set, every write fails with this message and stores nothing.
  Text failure;
};

}  // namespace keyrelay::testing
