#pragma once
// What the Windows benchmarks that start keyrelay.exe share: where it is, its stored options
// (read, set for a run, put back as they were), and its window once it shows.

#include <windows.h>

#include <optional>
#include <string>

namespace keyrelay::bench {

inline constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

// keyrelay.exe at the top of the build folder, one above the benchmarks' own folder.
inline std::wstring keyrelay_exe() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir = path;
  dir = dir.substr(0, dir.find_last_of(L"\\/"));  // .../bench
  dir = dir.substr(0, dir.find_last_of(L"\\/"));  // the build folder
  return dir + L"\\keyrelay.exe";
}

// A stored option of keyrelay (a DWORD value of its settings key); nothing when none is stored.
inline std::optional<DWORD> stored_option(const wchar_t* name) {
  DWORD value = 0, size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// Stores the option, or removes it for nothing (as stored_option gave it before a run).
inline void store_option(const wchar_t* name, std::optional<DWORD> value) {
  if (!value) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, name);
    return;
  }
  RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &*value, sizeof(DWORD));
}

struct FormSearch {
  DWORD process;
  HWND found;
};

inline BOOL CALLBACK find_form(HWND hwnd, LPARAM lparam) {
  auto* search = reinterpret_cast<FormSearch*>(lparam);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t title[16]{};
  GetWindowTextW(hwnd, title, 16);
  if (owner == search->process && IsWindowVisible(hwnd) && lstrcmpW(title, L"Form1") == 0) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The visible top-level window of `process` titled "Form1" (keyrelay's), or nullptr.
inline HWND form_of(DWORD process) {
  FormSearch search{process, nullptr};
  EnumWindows(find_form, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Starts `exe` with its own path, quoted, as its whole command line; false if it did not start.
// The caller closes the process's handles.
inline bool launch(const std::wstring& exe, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  std::wstring command = L"\"" + exe + L"\"";
  return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process) != 0;
}

}  // namespace keyrelay::bench
