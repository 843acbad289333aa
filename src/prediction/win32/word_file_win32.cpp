#include "prediction/win32/word_file_win32.h"

#include <cstdint>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/stored_file.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::prediction::win32 {
namespace {

using platform::win32::OwnedKernelHandle;
using platform::win32::StoredFileRead;
using platform::win32::Win32Error;
using platform::win32::from_wide;

// Far above what the cap of learned entries can fill; a larger file is not one of ours.
constexpr std::uint64_t kLargestStore = 32ULL * 1024 * 1024;

// How long an update waits for another keyrelay's to end, and how often it looks.
constexpr DWORD kLockWaitMs = 10'000;
constexpr DWORD kLockPollMs = 15;

}  // namespace

WordFile::WordFile(std::wstring path) : path_(std::move(path)) {}

std::wstring WordFile::default_path() { return platform::win32::program_file_path(L"words.txt"); }

WordStore::Read WordFile::read() {
  StoredFileRead file = platform::win32::read_stored_file(path_, kLargestStore);
  Read result;
  switch (file.outcome) {
    case StoredFileRead::Outcome::Missing:
      break;
    case StoredFileRead::Outcome::Read:
      result.outcome = Read::Outcome::Read;
      result.content = std::move(file.content);
      break;
    case StoredFileRead::Outcome::Failed:
      result.outcome = Read::Outcome::Failed;
      result.problem = std::move(file.problem);
      break;
  }
  return result;
}

bool WordFile::write_part(HANDLE file, const char* data, DWORD size, DWORD& wrote) {
  return WriteFile(file, data, size, &wrote, nullptr) != FALSE;
}

Text WordFile::write(const std::string& content) {
  return platform::win32::write_stored_file(
      path_, content, [this](HANDLE file, const char* data, DWORD size, DWORD& wrote) {
        return write_part(file, data, size, wrote);
      });
}

Text WordFile::update(const Changer& change) {
  if (Text problem = platform::win32::make_stored_file_folder(path_); !problem.empty()) {
    return problem;
  }
  // Open for no one else while it is held; deleted when closed, by the system also when the
  // program holding it ends in any way, so no lock outlives its keyrelay.
  const std::wstring lock_path = path_ + L".lock";
  OwnedKernelHandle lock;
  for (DWORD waited = 0;; waited += kLockPollMs) {
    HANDLE opened = CreateFileW(lock_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
      lock.reset(opened);
      break;
    }
    const Win32Error error = Win32Error::last(L"CreateFileW");
    // Held by another, or being deleted as its holder lets go of it.
    const bool held = error.code() == ERROR_SHARING_VIOLATION || error.code() == ERROR_ACCESS_DENIED;
    if (!held) return error.text();
    if (waited >= kLockWaitMs) {
      return u"another keyrelay has been keeping its words in the same file for " +
             to_text(std::to_string(kLockWaitMs / 1000)) + u" seconds (" +
             from_wide(lock_path) + u" is held)";
    }
    Sleep(kLockPollMs);
  }
  Change made = change(read());
  if (!made.content) return made.problem;
  return write(*made.content);
}

std::unique_ptr<WordStore> WordFile::another() const {
  return std::make_unique<WordFile>(path_);
}

Text WordFile::set_aside(Text& where) { return platform::win32::set_stored_file_aside(path_, where); }

Text WordFile::erase() {
  // Deletes straight away and reads the error instead of checking first, so a file that vanishes
  // in between still counts as erased.
  if (!DeleteFileW(path_.c_str())) {
    const Win32Error error = Win32Error::last(L"DeleteFileW");
    if (error.code() == ERROR_FILE_NOT_FOUND || error.code() == ERROR_PATH_NOT_FOUND) return {};
    return error.text();
  }
  return {};
}

Text WordFile::location() const { return from_wide(path_); }

}  // namespace keyrelay::prediction::win32
