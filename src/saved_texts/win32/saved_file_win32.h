#pragma once
// The saved texts' store as a file: %LOCALAPPDATA%\keyrelay\saved-texts.txt, read whole, written
// atomically and set aside when damaged (platform/win32/stored_file.h).

#include <windows.h>

#include <string>

#include "saved_texts/text_store.h"

namespace keyrelay::saved_texts::win32 {

class SavedFile : public TextStore {
 public:
  // `path` of the file; tests pass one of their own.
  explicit SavedFile(std::wstring path);
  // %LOCALAPPDATA%\keyrelay\saved-texts.txt; empty when the system names no such folder.
  static std::wstring default_path();

  Read read() override;
  Text write(const std::string& content) override;
  Text set_aside(Text& where) override;
  Text location() const override;

 private:
  std::wstring path_;
};

}  // namespace keyrelay::saved_texts::win32
