#include "settings/win32/registry_store.h"

#include "platform/win32/error.h"

namespace keyrelay::settings::win32 {
namespace {

class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::wstring wide_name(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The registry calls return their error rather than setting the thread's last error.
Text failure(const wchar_t* call, LSTATUS status) {
  return platform::win32::Win32Error(call, static_cast<DWORD>(status)).text();
}

}  // namespace

std::optional<std::uint32_t> RegistryStore::read(std::string_view name) const {
  OpenKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_QUERY_VALUE, key.out()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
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
  OpenKey key;
  const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                          key.out(), nullptr);
  if (created != ERROR_SUCCESS) return failure(L"RegCreateKeyExW", created);
  const DWORD data = value;
  const LSTATUS set = RegSetValueExW(key.get(), wide_name(name).c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&data), sizeof(data));
  if (set != ERROR_SUCCESS) return failure(L"RegSetValueExW", set);
  return {};
}

}  // namespace keyrelay::settings::win32
