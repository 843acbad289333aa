#include "saved_texts/win32/saved_file_win32.h"

#include "platform/win32/stored_file.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::saved_texts::win32 {

using platform::win32::StoredFileRead;

SavedFile::SavedFile(std::wstring path) : path_(std::move(path)) {}

std::wstring SavedFile::default_path() {
  return platform::win32::program_file_path(L"saved-texts.txt");
}

TextStore::Read SavedFile::read() {
  StoredFileRead file = platform::win32::read_stored_file(path_, kLargestStore);
  Read result;
  switch (file.outcome) {
    case StoredFileRead::Outcome::Missing: result.outcome = Read::Outcome::Missing; break;
    case StoredFileRead::Outcome::Read: result.outcome = Read::Outcome::Read; break;
    case StoredFileRead::Outcome::Failed: result.outcome = Read::Outcome::Failed; break;
  }
  result.content = std::move(file.content);
  result.problem = std::move(file.problem);
  return result;
}

Text SavedFile::write(const std::string& content) {
  return platform::win32::write_stored_file(path_, content);
}

Text SavedFile::set_aside(Text& where) {
  return platform::win32::set_stored_file_aside(path_, where);
}

Text SavedFile::location() const { return platform::win32::from_wide(path_); }

}  // namespace keyrelay::saved_texts::win32
