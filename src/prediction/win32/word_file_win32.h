#pragma once
// The learned words' store as a file: %LOCALAPPDATA%\keyrelay\words.txt, written whole to a
// temporary file beside it that is then renamed over the old, so a run that ends mid-write
// leaves the old file as it was. Two keyrelays change it in turn: an update holds words.txt.lock
// (open for no one else, gone when closed, also when the program holding it dies).

#include <windows.h>

#include <string>

#include "prediction/word_store.h"

namespace keyrelay::prediction::win32 {

class WordFile : public WordStore {
 public:
  // `path` of the file; tests pass one of their own.
  explicit WordFile(std::wstring path);
  // %LOCALAPPDATA%\keyrelay\words.txt; empty when the system names no such folder.
  static std::wstring default_path();

  Read read() override;
  Text write(const std::string& content) override;
  Text set_aside(Text& where) override;
  Text erase() override;
  Text location() const override;
  Text update(const Changer& change) override;
  std::unique_ptr<WordStore> another() const override;

 protected:
  // One step of writing the temporary file: as WriteFile, so that a test can make the write
  // fail part way, as a full disk would.
  virtual bool write_part(HANDLE file, const char* data, DWORD size, DWORD& wrote);

 private:
  std::wstring path_;
};

}  // namespace keyrelay::prediction::win32
