// The learned words' file in a folder of the test's own: written whole through a temporary
// file, read back, set aside under a name of its own, and erased; a write cut off part way
// leaves the earlier file whole; two writers on one file each count.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "prediction/win32/word_file_win32.h"

namespace keyrelay::testing {
namespace {

using prediction::WordStore;
using prediction::win32::WordFile;

// GetTempPathW returns a path ending in a backslash, so the name is appended directly. The process
// id keeps two test runs at the same time apart, but tests within one run share the folder.
std::wstring temp_folder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"keyrelay-words-" + std::to_wstring(GetCurrentProcessId());
}

// True for a folder as well as a file. If the attributes can't be read for whatever reason, the
// path counts as not there.
bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class WordFileTest : public ::testing::Test {
 protected:
  // Only the paths are worked out here; nothing is created on disk until a test writes.
  WordFileTest() : folder(temp_folder()), path(folder + L"\\keyrelay\\words.txt"), file(path) {}
  ~WordFileTest() override {
    // The empty suffix stands for the words file itself. A new kind of side file must be added
    // here, because RemoveDirectoryW refuses a folder that isn't empty and the leftovers would
    // reach the next test.
    for (const wchar_t* name : {L"", L".new", L".lock", L".damaged", L".damaged-2"}) {
      DeleteFileW((path + name).c_str());
    }
    RemoveDirectoryW((folder + L"\\keyrelay").c_str());
    RemoveDirectoryW(folder.c_str());
  }

  // Members are initialised in the order declared: `path` is built from `folder`, and `file` from
  // `path`, so this order must stay.
  std::wstring folder, path;
  WordFile file;
};

TEST_F(WordFileTest, AFileNotYetWrittenIsMissingAndAWrittenOneReadsBackWhole) {
  EXPECT_EQ(file.read().outcome, WordStore::Read::Outcome::Missing);
  // The folder is made by the first write.
  const std::string content = "# keyrelay learned words 1\nzorblat\t3\n# end, entries: 1\n";
  // An empty text means success; comparing it with "" makes a failure print the problem itself.
  ASSERT_EQ(to_utf8(file.write(content)), "");
  const WordStore::Read read = file.read();
  EXPECT_EQ(read.outcome, WordStore::Read::Outcome::Read);
  EXPECT_EQ(read.content, content);
  EXPECT_FALSE(exists(path + L".new"));
  // A second write replaces the first.
  ASSERT_EQ(to_utf8(file.write("second\n")), "");
  EXPECT_EQ(file.read().content, "second\n");
  EXPECT_EQ(file.location(), Text(path.begin(), path.end()));
}

TEST_F(WordFileTest, AFileHeldByAnotherProgramIsUnreadableAndStaysAsItWas) {
  ASSERT_EQ(to_utf8(file.write("kept\n")), "");
  // Share mode 0 refuses every other open while this handle lives, so the read must report Failed,
  // not Missing: the file does exist.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const WordStore::Read read = file.read();
  EXPECT_EQ(read.outcome, WordStore::Read::Outcome::Failed);
  EXPECT_NE(to_utf8(read.problem).find("CreateFileW"), std::string::npos);
  EXPECT_FALSE(file.write("lost\n").empty());
  CloseHandle(held);
  EXPECT_EQ(file.read().content, "kept\n");
  EXPECT_FALSE(exists(path + L".new"));
}

TEST_F(WordFileTest, SettingAsideKeepsEveryEarlierDamagedFile) {
  ASSERT_EQ(to_utf8(file.write("first\n")), "");
  Text where;
  ASSERT_EQ(to_utf8(file.set_aside(where)), "");
  const std::wstring damaged = path + L".damaged";
  EXPECT_EQ(where, Text(damaged.begin(), damaged.end()));
  ASSERT_EQ(to_utf8(file.write("second\n")), "");
  // The name ".damaged" is taken by the first file, so the second must get ".damaged-2" instead of
  // replacing it.
  ASSERT_EQ(to_utf8(file.set_aside(where)), "");
  EXPECT_TRUE(exists(path + L".damaged-2"));
  EXPECT_EQ(file.read().outcome, WordStore::Read::Outcome::Missing);
}

TEST_F(WordFileTest, ErasingRemovesTheFileAndIsDoneWhenThereIsNone) {
  ASSERT_EQ(to_utf8(file.write("gone\n")), "");
  EXPECT_EQ(to_utf8(file.erase()), "");
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(to_utf8(file.erase()), "");
}

// A disk that fills up after `room` bytes of the write.
class FillingFile : public WordFile {
 public:
  FillingFile(std::wstring path, std::size_t room) : WordFile(std::move(path)), room_(room) {}

 protected:
  // With room 10 and a size of 30, the first call writes 10 bytes and returns true with `wrote` at
  // 10, a short write. The next call finds no room, writes nothing and fails with ERROR_DISK_FULL.
  bool write_part(HANDLE file, const char* data, DWORD size, DWORD& wrote) override {
    // The minimum is taken as size_t before the cast, so a large room isn't cut down to a wrong
    // DWORD.
    const DWORD fits = static_cast<DWORD>(std::min<std::size_t>(size, room_));
    wrote = 0;
    if (fits > 0 && !WordFile::write_part(file, data, fits, wrote)) return false;
    room_ -= wrote;
    if (wrote > 0) return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
  }

 private:
  std::size_t room_;
};

TEST_F(WordFileTest, AWriteCutOffPartWayLeavesTheEarlierFileWhole) {
  const std::string earlier = "# keyrelay learned words 1\nzorblat\t3\n# end, entries: 1\n";
  const std::string later =
      "# keyrelay learned words 1\nzorblat\t4\nzorblax\t1\n# end, entries: 2\n";
  // `later` is 65 bytes long, so the rooms are 0, 1, 32 and 64: from nothing written to all but
  // the last byte.
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, later.size() / 2,
                                 later.size() - 1}) {
    SCOPED_TRACE(room);
    ASSERT_EQ(to_utf8(file.write(earlier)), "");
    // Same path as `file`, so the plain reader below sees what the failed write left behind.
    FillingFile full(path, room);
    const Text problem = full.write(later);
    EXPECT_NE(to_utf8(problem).find("WriteFile"), std::string::npos) << to_utf8(problem);
    const WordStore::Read read = file.read();
    ASSERT_EQ(read.outcome, WordStore::Read::Outcome::Read);
    EXPECT_EQ(read.content, earlier);
    EXPECT_FALSE(exists(path + L".new"));
  }
}

TEST_F(WordFileTest, TwoWritersOnOneFileAtOnceEachCount) {
  // Each update reads a number and writes it one larger, slowly; a change of the other's
  // between the read and the write would be lost.
  ASSERT_EQ(to_utf8(file.write("0")), "");
  constexpr int kEach = 15;
  auto writer = [&] {
    // Each thread has its own WordFile, so the updates must exclude each other across objects, not
    // just within one.
    WordFile mine(path);
    for (int i = 0; i < kEach; ++i) {
      const Text problem = mine.update([](const WordStore::Read& current) -> WordStore::Change {
        const int n = std::stoi(current.content);
        Sleep(2);
        return {std::to_string(n + 1), {}};
      });
      EXPECT_EQ(to_utf8(problem), "");
    }
  };
  std::thread first(writer), second(writer);
  first.join();
  second.join();
  // 15 updates from each of two writers give 30; one lost update would leave a smaller number.
  EXPECT_EQ(file.read().content, std::to_string(2 * kEach));
  EXPECT_FALSE(exists(path + L".lock"));
  EXPECT_FALSE(exists(path + L".new"));
}

TEST(WordFileDefaultTest, LivesInTheUsersLocalApplicationData) {
  // Only the end of the path is checked, as the part before it depends on the user.
  const std::wstring path = WordFile::default_path();
  EXPECT_TRUE(path.ends_with(L"\\keyrelay\\words.txt"));
}

}  // namespace
}  // namespace keyrelay::testing
