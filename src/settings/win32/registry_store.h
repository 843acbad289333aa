#pragma once
// The settings store on the registry: DWORD values under one key of HKEY_CURRENT_USER. The key
// is created by the first write, so a run that writes nothing leaves no trace.

#include <windows.h>

#include <string>
#include <utility>

#include "settings/settings.h"

namespace keyrelay::settings::win32 {

inline constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

class RegistryStore : public SettingsStore {
 public:
  // `subkey` of HKEY_CURRENT_USER; tests pass a key of their own.
  explicit RegistryStore(std::wstring subkey = kSettingsKey) : subkey_(std::move(subkey)) {}
  std::optional<std::uint32_t> read(std::string_view name) const override;
  Text write(std::string_view name, std::uint32_t value) override;

 private:
  std::wstring subkey_;
};

}  // namespace keyrelay::settings::win32
