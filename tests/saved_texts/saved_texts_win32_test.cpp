// The saved texts' Win32 adapters: the file in a folder of the test's own (written whole through
// a temporary file, set aside when damaged, never losing an earlier one) and the system's data
// protection for the secret ones.

#include <gtest/gtest.h>

#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "saved_texts/base64.h"
#include "saved_texts/store_format.h"
#include "saved_texts/text_store.h"
#include "saved_texts/win32/protector_win32.h"
#include "saved_texts/win32/saved_file_win32.h"

namespace keyrelay::testing {
namespace {

using saved_texts::Loaded;
using saved_texts::TextStore;
using saved_texts::win32::DataProtector;
using saved_texts::win32::SavedFile;

std::wstring temp_folder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"keyrelay-saved-" + std::to_wstring(GetCurrentProcessId());
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's bytes as they are on the disk.
std::string bytes_of(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

class SavedFileTest : public ::testing::Test {
 protected:
  SavedFileTest()
      : folder(temp_folder()), path(folder + L"\\keyrelay\\saved-texts.txt"), file(path) {}
  ~SavedFileTest() override {
    for (const wchar_t* name : {L"", L".new", L".damaged", L".damaged-2", L".damaged-3"}) {
      DeleteFileW((path + name).c_str());
    }
    RemoveDirectoryW((folder + L"\\keyrelay").c_str());
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring folder, path;
  SavedFile file;
  DataProtector protector;
};

TEST_F(SavedFileTest, IsWrittenWholeAndAFailedWriteLeavesTheOldFileAsItWas) {
  EXPECT_EQ(file.read().outcome, TextStore::Read::Outcome::Missing);
  const std::string content = "# keyrelay saved texts 1\r\n\r\nname: A\r\n| caf\xC3\xA9\r\n";
  ASSERT_EQ(to_utf8(file.write(content)), "");  // makes the folders too
  TextStore::Read read = file.read();
  EXPECT_EQ(read.outcome, TextStore::Read::Outcome::Read);
  EXPECT_EQ(read.content, content);
  EXPECT_FALSE(exists(path + L".new"));
  ASSERT_EQ(to_utf8(file.write("second\r\n")), "");
  EXPECT_EQ(bytes_of(path), "second\r\n");

  // Held open by another program that lets no one replace it: the write fails, says which call,
  // and the file and its folder hold what they held.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string problem = to_utf8(file.write("lost\r\n"));
  CloseHandle(held);
  EXPECT_NE(problem.find("MoveFileExW failed"), std::string::npos) << problem;
  EXPECT_EQ(bytes_of(path), "second\r\n");
  EXPECT_FALSE(exists(path + L".new"));
  EXPECT_EQ(file.location(), Text(path.begin(), path.end()));
}

TEST_F(SavedFileTest, ADamagedFileIsSetAsideBesideEveryEarlierOneAndANewOneStarts) {
  ASSERT_EQ(to_utf8(file.write("an earlier damaged file\r\n")), "");
  Text where;
  ASSERT_EQ(to_utf8(file.set_aside(where)), "");
  EXPECT_TRUE(exists(path + L".damaged"));

  const std::string damaged = "# keyrelay saved texts 1\r\nname: A\r\n| ok\r\nwhat is this\r\n";
  ASSERT_EQ(to_utf8(file.write(damaged)), "");
  Loaded loaded = load_saved_texts(file, protector);
  EXPECT_TRUE(loaded.texts.empty());
  EXPECT_TRUE(loaded.may_save);
  const std::string message = to_utf8(loaded.message);
  EXPECT_NE(message.find("line 4: keyrelay cannot tell what this line is"), std::string::npos)
      << message;
  const std::wstring second = path + L".damaged-2";
  EXPECT_NE(message.find("set that file aside as " + to_utf8(Text(second.begin(), second.end()))),
            std::string::npos)
      << message;
  EXPECT_EQ(bytes_of(path + L".damaged"), "an earlier damaged file\r\n");
  EXPECT_EQ(bytes_of(second), damaged);
  EXPECT_EQ(file.read().outcome, TextStore::Read::Outcome::Missing);

  // The program goes on with none; its first save starts a new file beside the old ones.
  ASSERT_EQ(to_utf8(loaded.texts.add(u"B", u"b", false, protector)), "");
  ASSERT_EQ(to_utf8(save_saved_texts(loaded.texts, file, loaded.written)), "");
  EXPECT_EQ(load_saved_texts(file, protector).texts.size(), 1u);
  EXPECT_EQ(bytes_of(second), damaged);
}

TEST_F(SavedFileTest, ASecretTextIsOnTheDiskOnlyInItsProtectedForm) {
  const Text secret = u"s3cret passphrase \u00FC\u00E9 {ENTER}";
  saved_texts::SavedTexts texts;
  ASSERT_EQ(to_utf8(texts.add(u"Bank", secret, true, protector)), "");
  std::uint64_t written = 0;
  ASSERT_EQ(to_utf8(save_saved_texts(texts, file, written)), "");

  const std::string bytes = bytes_of(path);
  const std::string utf8 = to_utf8(secret);
  std::string utf16;
  for (const char16_t c : secret) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_NE(bytes.find("secret: "), std::string::npos);
  EXPECT_EQ(bytes.find("passphrase"), std::string::npos);
  EXPECT_EQ(bytes.find(utf8), std::string::npos);
  EXPECT_EQ(bytes.find(utf16), std::string::npos);
  for (std::size_t skip = 0; skip < 3; ++skip) {
    EXPECT_EQ(bytes.find(saved_texts::base64_encode(utf8.substr(skip)).substr(4, 16)),
              std::string::npos);
  }

  Loaded loaded = load_saved_texts(file, protector);
  EXPECT_EQ(to_utf8(loaded.message), "");
  EXPECT_EQ(*loaded.texts.text_of(0, protector).text, secret);
}

TEST(DataProtectorTest, GivesBackExactlyWhatItProtectedAndRefusesAnAlteredForm) {
  DataProtector protector;
  const std::string clear("nul\0byte, caf\xC3\xA9, and more", 26);
  const auto sealed = protector.protect(clear);
  ASSERT_TRUE(sealed.bytes) << to_utf8(sealed.problem);
  EXPECT_EQ(sealed.bytes->find("caf"), std::string::npos);
  // Protected twice, the same text gives two forms (a fresh salt each time).
  EXPECT_NE(*protector.protect(clear).bytes, *sealed.bytes);
  const auto opened = protector.unprotect(*sealed.bytes);
  ASSERT_TRUE(opened.bytes) << to_utf8(opened.problem);
  EXPECT_EQ(*opened.bytes, clear);

  // What another user's or another computer's form meets: the system will not open it, and
  // says so through the program's words.
  std::string altered = *sealed.bytes;
  altered[altered.size() - 8] = static_cast<char>(altered[altered.size() - 8] ^ 0x01);
  for (const std::string& bad : {altered, std::string("not a protected form at all")}) {
    const auto refused = protector.unprotect(bad);
    EXPECT_FALSE(refused.bytes);
    EXPECT_NE(to_utf8(refused.problem).find("CryptUnprotectData failed"), std::string::npos)
        << to_utf8(refused.problem);
  }
  saved_texts::SavedTexts texts;
  ASSERT_EQ(to_utf8(texts.add(u"Pin", u"1234", true, protector)), "");
  saved_texts::SavedText foreign = texts.entries()[0];
  foreign.name = u"Foreign";
  foreign.sealed = altered;
  ASSERT_EQ(to_utf8(texts.adopt(foreign)), "");
  const std::string problem = to_utf8(texts.text_of(1, protector).problem);
  EXPECT_NE(problem.find("\u201CForeign\u201D is secret, and keyrelay cannot unlock it"),
            std::string::npos)
      << problem;
  EXPECT_EQ(*texts.text_of(0, protector).text, u"1234");
}

TEST(SavedTextsBase64Win32, SpellsBlobsAsTheSystemDoes) {
  // The system's own base64 of protected forms, against the program's.
  DataProtector protector;
  for (const char* clear : {"a", "ab", "abc", "a longer text for a longer blob"}) {
    const std::string blob = *protector.protect(clear).bytes;
    DWORD length = 0;
    const auto* data = reinterpret_cast<const BYTE*>(blob.data());
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    ASSERT_TRUE(CryptBinaryToStringA(data, static_cast<DWORD>(blob.size()), flags, nullptr, &length));
    std::string system(length, '\0');
    ASSERT_TRUE(CryptBinaryToStringA(data, static_cast<DWORD>(blob.size()), flags, system.data(), &length));
    system.resize(length);
    EXPECT_EQ(saved_texts::base64_encode(blob), system);
    EXPECT_EQ(saved_texts::base64_decode(system), std::optional<std::string>(blob));
  }
}

TEST(SavedFileDefault, IsInTheUsersLocalApplicationData) {
  wchar_t local[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
  EXPECT_EQ(SavedFile::default_path(), std::wstring(local) + L"\\keyrelay\\saved-texts.txt");
}

}  // namespace
}  // namespace keyrelay::testing
