#include "settings/win32/registry_store.h"

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::settings::win32 {
namespace {

using platform::win32::OwnedRegistryKey;
using platform::win32::to_wide;

// The names are ASCII, so the UTF-8 reading of them is the names themselves.
std::wstring wide_name(std::string_view name) { return to_wide(to_text(name)); }

// The registry calls return their error rather than setting the thread's last error.
Text failure(const wchar_t* call, LSTATUS status) {
  return platform::win32::Win32Error(call, static_cast<DWORD>(status)).text();
}

}  // namespace

std::optional<std::uint32_t> RegistryStore::read(std::string_view name) const {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const OwnedRegistryKey key(opened);
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS status = RegQueryValueExW(key.get(), wide_name(name).c_str(), nullptr, &type,
                                          reinterpret_cast<BYTE*>(&value), &size);
  // A value of another type, or one longer than a DWORD, is not ours to interpret.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

Text RegistryStore::write(std::string_view name, std::uint32_t value) {
  HKEY opened = nullptr;
  const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                          &opened, nullptr);
  if (created != ERROR_SUCCESS) return failure(L"RegCreateKeyExW", created);
  const OwnedRegistryKey key(opened);
  const DWORD data = value;
  const LSTATUS set = RegSetValueExW(key.get(), wide_name(name).c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&data), sizeof(data));
  if (set != ERROR_SUCCESS) return failure(L"RegSetValueExW", set);
  return {};
}

}  // namespace keyrelay::settings::win32
