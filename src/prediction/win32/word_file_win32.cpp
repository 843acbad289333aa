#include "prediction/win32/word_file_win32.h"

#include <shlobj.h>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::prediction::win32 {
namespace {

using platform::win32::OwnedKernelHandle;
using platform::win32::Win32Error;
using platform::win32::from_wide;

// Far above what the cap of learned entries can fill; a larger file is not one of ours.
constexpr LONGLONG kLargestStore = 32LL * 1024 * 1024;

OwnedKernelHandle owned_file(HANDLE file) {
  return OwnedKernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

std::wstring folder_of(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What another handle on the file, or its lock, looks like while it is open or just closing.
bool busy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED; }

// How long an update waits for another keyrelay's to end, and how often it looks.
constexpr DWORD kLockWaitMs = 10'000;
constexpr DWORD kLockPollMs = 15;
// A reader of the file (another keyrelay starting, a virus scanner) holds the rename up; it is
// tried again for this long.
constexpr DWORD kRenameWaitMs = 1'000;
constexpr DWORD kRenamePollMs = 20;

}  // namespace

WordFile::WordFile(std::wstring path) : path_(std::move(path)) {}

std::wstring WordFile::default_path() {
  // The system sets LOCALAPPDATA for every user; asking the shell instead would load shell32 at
  // every start, with the option off as well, which under Wine costs a noticeable part of it.
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), MAX_PATH);
  if (length >= MAX_PATH) {
    folder.resize(length);
    length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), length);
  }
  if (length > 0 && length < folder.size()) {
    folder.resize(length);
  } else {
    // Where the variable is missing, the shell knows the folder.
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    const auto get_path = shell == nullptr ? nullptr
                                           : reinterpret_cast<GetFolderPath>(reinterpret_cast<void*>(
                                                 GetProcAddress(shell, "SHGetFolderPathW")));
    wchar_t path[MAX_PATH] = {};
    const bool found = get_path != nullptr &&
                       SUCCEEDED(get_path(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path));
    if (shell != nullptr) FreeLibrary(shell);
    if (!found) return {};
    folder = path;
  }
  return folder + L"\\keyrelay\\words.txt";
}

WordStore::Read WordFile::read() {
  Read result;
  OwnedKernelHandle file = owned_file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                  nullptr));
  if (!file) {
    const Win32Error error = Win32Error::last(L"CreateFileW");
    if (error.code() == ERROR_FILE_NOT_FOUND || error.code() == ERROR_PATH_NOT_FOUND) {
      return result;
    }
    result.outcome = Read::Outcome::Failed;
    result.problem = error.text();
    return result;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) {
    result.outcome = Read::Outcome::Failed;
    result.problem = Win32Error::last(L"GetFileSizeEx").text();
    return result;
  }
  if (size.QuadPart > kLargestStore) {
    result.outcome = Read::Outcome::Failed;
    result.problem = u"the file is far larger than learned words can be";
    return result;
  }
  result.content.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < result.content.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), result.content.data() + done,
                  static_cast<DWORD>(result.content.size() - done), &got, nullptr)) {
      result.outcome = Read::Outcome::Failed;
      result.problem = Win32Error::last(L"ReadFile").text();
      result.content.clear();
      return result;
    }
    if (got == 0) break;
    done += got;
  }
  result.content.resize(done);
  result.outcome = Read::Outcome::Read;
  return result;
}

Text WordFile::make_folder() const {
  // The folder and any folder above it that is not there yet.
  const std::wstring folder = folder_of(path_);
  for (std::size_t at = folder.find_first_of(L"\\/", 3); !folder.empty();
       at = folder.find_first_of(L"\\/", at + 1)) {
    const std::wstring part = folder.substr(0, at);
    if (!exists(part) && !CreateDirectoryW(part.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return Win32Error::last(L"CreateDirectoryW").text();
    }
    if (at == std::wstring::npos) break;
  }
  return {};
}

bool WordFile::write_part(HANDLE file, const char* data, DWORD size, DWORD& wrote) {
  return WriteFile(file, data, size, &wrote, nullptr) != FALSE;
}

Text WordFile::write(const std::string& content) {
  if (Text problem = make_folder(); !problem.empty()) return problem;
  const std::wstring temporary = path_ + L".new";
  {
    OwnedKernelHandle file = owned_file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                    nullptr));
    if (!file) return Win32Error::last(L"CreateFileW").text();
    std::size_t done = 0;
    while (done < content.size()) {
      DWORD wrote = 0;
      if (!write_part(file.get(), content.data() + done,
                      static_cast<DWORD>(content.size() - done), wrote)) {
        const Win32Error error = Win32Error::last(L"WriteFile");
        file.reset();
        DeleteFileW(temporary.c_str());
        return error.text();
      }
      done += wrote;
    }
    if (!FlushFileBuffers(file.get())) {
      const Win32Error error = Win32Error::last(L"FlushFileBuffers");
      file.reset();
      DeleteFileW(temporary.c_str());
      return error.text();
    }
  }
  for (DWORD waited = 0;; waited += kRenamePollMs) {
    if (MoveFileExW(temporary.c_str(), path_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    const Win32Error error = Win32Error::last(L"MoveFileExW");
    if (!busy(error.code()) || waited >= kRenameWaitMs) {
      DeleteFileW(temporary.c_str());
      return error.text();
    }
    Sleep(kRenamePollMs);
  }
}

Text WordFile::update(const Changer& change) {
  if (Text problem = make_folder(); !problem.empty()) return problem;
  const std::wstring lock_path = path_ + L".lock";
  OwnedKernelHandle lock;
  for (DWORD waited = 0;; waited += kLockPollMs) {
    lock = owned_file(CreateFileW(lock_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (lock) break;
    const Win32Error error = Win32Error::last(L"CreateFileW");
    if (!busy(error.code())) return error.text();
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

Text WordFile::set_aside(Text& where) {
  if (!exists(path_)) return {};
  // A name no earlier damaged file holds, so none of them is lost either.
  std::wstring target;
  for (int n = 1; n < 1000; ++n) {
    target = path_ + L".damaged" + (n == 1 ? std::wstring() : L"-" + std::to_wstring(n));
    if (!exists(target)) break;
  }
  if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return Win32Error::last(L"MoveFileExW").text();
  }
  where = from_wide(target);
  return {};
}

Text WordFile::erase() {
  if (!DeleteFileW(path_.c_str())) {
    const Win32Error error = Win32Error::last(L"DeleteFileW");
    if (error.code() == ERROR_FILE_NOT_FOUND || error.code() == ERROR_PATH_NOT_FOUND) return {};
    return error.text();
  }
  return {};
}

Text WordFile::location() const { return from_wide(path_); }

}  // namespace keyrelay::prediction::win32
