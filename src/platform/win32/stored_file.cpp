#include "platform/win32/stored_file.h"

#include <shlobj.h>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::platform::win32 {
namespace {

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

std::wstring local_app_data() {
  // The system sets LOCALAPPDATA for every user; asking the shell instead would load shell32 at
  // every start, which under Wine costs a noticeable part of it.
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), MAX_PATH);
  if (length >= MAX_PATH) {
    folder.resize(length);
    length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), length);
  }
  if (length > 0 && length < folder.size()) {
    folder.resize(length);
    return folder;
  }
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
  return found ? std::wstring(path) : std::wstring();
}

}  // namespace

std::wstring program_file_path(const wchar_t* name) {
  const std::wstring folder = local_app_data();
  if (folder.empty()) return {};
  return folder + L"\\keyrelay\\" + name;
}

StoredFileRead read_stored_file(const std::wstring& path, std::uint64_t largest) {
  StoredFileRead result;
  OwnedKernelHandle file = owned_file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                  nullptr));
  auto failed = [&result](Text problem) {
    result.outcome = StoredFileRead::Outcome::Failed;
    result.problem = std::move(problem);
    result.content.clear();
    return result;
  };
  if (!file) {
    const Win32Error error = Win32Error::last(L"CreateFileW");
    if (error.code() == ERROR_FILE_NOT_FOUND || error.code() == ERROR_PATH_NOT_FOUND) {
      return result;
    }
    return failed(error.text());
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return failed(Win32Error::last(L"GetFileSizeEx").text());
  if (static_cast<std::uint64_t>(size.QuadPart) > largest) {
    return failed(u"the file is far larger than any keyrelay writes");
  }
  result.content.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < result.content.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), result.content.data() + done,
                  static_cast<DWORD>(result.content.size() - done), &got, nullptr)) {
      return failed(Win32Error::last(L"ReadFile").text());
    }
    if (got == 0) break;
    done += got;
  }
  result.content.resize(done);
  result.outcome = StoredFileRead::Outcome::Read;
  return result;
}

Text make_stored_file_folder(const std::wstring& path) {
  const std::wstring folder = folder_of(path);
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

Text write_stored_file(const std::wstring& path, const std::string& content,
                       const WritePart& write_part) {
  if (Text problem = make_stored_file_folder(path); !problem.empty()) return problem;
  const std::wstring temporary = path + L".new";
  {
    OwnedKernelHandle file = owned_file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                    nullptr));
    if (!file) return Win32Error::last(L"CreateFileW").text();
    auto give_up = [&](const wchar_t* call) {
      const Win32Error error = Win32Error::last(call);
      file.reset();
      DeleteFileW(temporary.c_str());
      return error.text();
    };
    std::size_t done = 0;
    while (done < content.size()) {
      DWORD wrote = 0;
      const char* data = content.data() + done;
      const auto size = static_cast<DWORD>(content.size() - done);
      const bool written = write_part ? write_part(file.get(), data, size, wrote)
                                      : WriteFile(file.get(), data, size, &wrote, nullptr) != FALSE;
      if (!written) return give_up(L"WriteFile");
      done += wrote;
    }
    // On the disk before the rename, or a crash could leave the new name on empty blocks.
    if (!FlushFileBuffers(file.get())) return give_up(L"FlushFileBuffers");
  }
  // A reader of the file (another keyrelay starting, a virus scanner) holds the rename up for
  // as long as it has the file open.
  constexpr DWORD kRenameWaitMs = 1'000;
  constexpr DWORD kRenamePollMs = 20;
  for (DWORD waited = 0;; waited += kRenamePollMs) {
    if (MoveFileExW(temporary.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    const Win32Error error = Win32Error::last(L"MoveFileExW");
    const bool held = error.code() == ERROR_SHARING_VIOLATION || error.code() == ERROR_ACCESS_DENIED;
    if (!held || waited >= kRenameWaitMs) {
      DeleteFileW(temporary.c_str());
      return error.text();
    }
    Sleep(kRenamePollMs);
  }
}

Text set_stored_file_aside(const std::wstring& path, Text& where) {
  if (!exists(path)) return {};
  // A name no earlier damaged file holds, so none of them is lost either; the rename itself
  // never replaces a file, so even when all are taken nothing is lost.
  std::wstring target;
  for (int n = 1; n < 1000; ++n) {
    target = path + L".damaged" + (n == 1 ? std::wstring() : L"-" + std::to_wstring(n));
    if (!exists(target)) break;
  }
  if (!MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return Win32Error::last(L"MoveFileExW").text();
  }
  where = from_wide(target);
  return {};
}

}  // namespace keyrelay::platform::win32
