#pragma once
// A file the program keeps for the user in %LOCALAPPDATA%\keyrelay: read whole, written whole
// through a temporary file beside it that is then renamed over the old (so a run that ends
// mid-write leaves the old file as it was), and set aside under a name of its own when it is
// damaged, never over an earlier one.

#include <windows.h>

#include <cstdint>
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

// Replaces the file with `content`, making its folders as needed; empty when done, otherwise
// the problem (and the old file is as it was).
Text write_stored_file(const std::wstring& path, const std::string& content);

// Renames the file to <path>.damaged (or .damaged-2, -3, ... when that is taken) and says which
// in `where`; empty when done or when there was no file. Otherwise the problem.
Text set_stored_file_aside(const std::wstring& path, Text& where);

}  // namespace keyrelay::platform::win32
