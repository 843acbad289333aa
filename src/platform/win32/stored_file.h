#pragma once
// A file the program keeps for the user in %LOCALAPPDATA%\keyrelay: read whole, written whole
// through a temporary file beside it that is then renamed over the old (so a run that ends
// mid-write leaves the old file as it was), and set aside under a name of its own when it is
// damaged, never over an earlier one.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/types.h"

namespace keyrelay::platform::win32 {

// %LOCALAPPDATA%\keyrelay\<name>; empty when the system names no such folder.
std::wstring program_file_path(const wchar_t* name);

struct StoredFileRead {
  enum class Outcome { Missing, Read, Failed } outcome = Outcome::Missing;
  std::string content;  // when Read
  Text problem;         // when Failed: what the system said
};
// The whole file; Failed, saying so, when it is larger than `largest` bytes.
StoredFileRead read_stored_file(const std::wstring& path, std::uint64_t largest);

// One step of writing the temporary file, as WriteFile does it; a test passes its own to make
// the write fail part way, as a full disk would.
using WritePart = std::function<bool(HANDLE file, const char* data, DWORD size, DWORD& wrote)>;

// Replaces the file with `content`, making its folders as needed; empty when done, otherwise
// the problem (and the old file is as it was). A rename held up by a reader of the file is
// tried again for a moment.
Text write_stored_file(const std::wstring& path, const std::string& content,
                       const WritePart& write_part = {});

// Makes the folder the file goes in, and any folder above it, as needed; empty when done.
Text make_stored_file_folder(const std::wstring& path);

// Renames the file to <path>.damaged (or .damaged-2, -3, ... when that is taken) and says which
// in `where`; empty when done or when there was no file. Otherwise the problem.
Text set_stored_file_aside(const std::wstring& path, Text& where);

}  // namespace keyrelay::platform::win32
