#pragma once
// How the READMEs name an option: its menu labels in menu order, joined by " / ", a radio
// group's later labels without the first one's "Name: " ("Key delay: none / 10 ms / ..."),
// a toggle's or an action's one label as it stands.
#include <string>
#include <string_view>

#include "settings/options.h"

namespace keyrelay::testing {

inline std::string readme_entry(const settings::OptionRow& row) {
  const auto items = row.items();
  std::string entry(items[0].label);
  const std::size_t colon = entry.find(": ");
  const std::string prefix = colon == std::string::npos ? "" : entry.substr(0, colon + 2);
  for (std::size_t i = 1; i < items.size(); ++i) {
    std::string_view label = items[i].label;
    if (!prefix.empty() && label.starts_with(prefix)) label.remove_prefix(prefix.size());
    entry += " / " + std::string(label);
  }
  return entry;
}

}  // namespace keyrelay::testing
