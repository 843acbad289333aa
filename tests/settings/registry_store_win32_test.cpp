// The registry store in the test prefix's HKEY_CURRENT_USER, under a key of the test's own, so
// it never meets the program's real settings.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "settings/win32/registry_store.h"

namespace keyrelay::testing {
namespace {

// Each test starts and ends without the key. The process id in its name keeps test processes
// running at the same time apart, and the delete in the constructor clears what an earlier process
// with the same id may have left.
class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStoreTest()
      : key(L"Software\\keyrelay-test\\store-" + std::to_wstring(GetCurrentProcessId())),
        store(key) {
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  }
  ~RegistryStoreTest() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    // RegDeleteKeyW refuses a key that has subkeys, so the shared parent stays while another test
    // process still has its own key below it.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\keyrelay-test");
  }

  bool key_exists() const {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(opened);
    return true;
  }

  // A failed ASSERT_EQ returns from this helper only; the calling test runs on.
  void put_raw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }

  // Declared before store, because members are initialised in this order and store is built from
  // key.
  std::wstring key;
  settings::win32::RegistryStore store;
};

TEST_F(RegistryStoreTest, ReadingAMissingKeyCreatesNothing) {
  EXPECT_EQ(store.read("SizePercent"), std::nullopt);
  EXPECT_EQ(settings::read_settings(store), settings::Settings{});
  // The fixture has just deleted the key, so finding it here would mean one of the reads created
  // it.
  EXPECT_FALSE(key_exists());
}

TEST_F(RegistryStoreTest, WrittenValuesReadBackAsDwords) {
  using settings::OptionKey;
  const settings::Settings wanted = settings::Settings{}
                                        .with(OptionKey::TypingMode, 2)
                                        .with(OptionKey::KeyDelay, 30)
                                        .with(OptionKey::Size, 150)
                                        .with(OptionKey::Hover, 1500)
                                        .with(OptionKey::AlwaysOnTop, 1)
                                        .with(OptionKey::LiteralReserved, 1);
  EXPECT_TRUE(settings::write_changes(settings::Settings{}, wanted, store).empty());
  EXPECT_TRUE(key_exists());
  // A second store on the same key shows that the values come from the registry and not from the
  // object that wrote them.
  EXPECT_EQ(settings::read_settings(settings::win32::RegistryStore(key)), wanted);

  DWORD type = 0, value = 0, size = sizeof(value);
  // RRF_RT_ANY accepts every type, so the call succeeds whatever was stored and the type is
  // checked separately.
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"SizePercent", RRF_RT_ANY, &type,
                         &value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 150u);
}

TEST_F(RegistryStoreTest, ValuesOfOtherTypesAreNotRead) {
  const wchar_t text[] = L"150";
  put_raw(L"SizePercent", REG_SZ, text, sizeof(text));
  const unsigned long long wide = 1;
  put_raw(L"AlwaysOnTop", REG_QWORD, &wide, sizeof(wide));
  // As a little-endian DWORD these bytes are 1, so a store that ignored the type would return a
  // value here.
  const BYTE bytes[] = {1, 0, 0, 0};
  put_raw(L"LiteralReserved", REG_BINARY, bytes, sizeof(bytes));
  const DWORD big_endian = 0x64000000;
  put_raw(L"HoverMs", REG_DWORD_BIG_ENDIAN, &big_endian, sizeof(big_endian));
  for (const char* name : {"SizePercent", "AlwaysOnTop", "LiteralReserved", "HoverMs"}) {
    EXPECT_EQ(store.read(name), std::nullopt) << name;
  }
  EXPECT_EQ(settings::read_settings(store), settings::Settings{});
}

}  // namespace
}  // namespace keyrelay::testing
