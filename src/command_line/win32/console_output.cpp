#include "command_line/win32/console_output.h"

#include <windows.h>

#include <string>

#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::command_line::win32 {
namespace {

using platform::win32::OwnedKernelHandle;
using platform::win32::to_wide;

std::string utf8_of(TextView text) {
  const std::wstring wide = to_wide(text);
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                        size, nullptr, nullptr);
  }
  return bytes;
}

class ConsoleOutput : public Output {
 public:
  ConsoleOutput() {
    const HANDLE standard = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type = standard != nullptr && standard != INVALID_HANDLE_VALUE
                           ? GetFileType(standard)
                           : FILE_TYPE_UNKNOWN;
    DWORD mode = 0;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
      file_ = standard;
    } else if (type == FILE_TYPE_CHAR && GetConsoleMode(standard, &mode)) {
      console_ = standard;
    } else if (AttachConsole(ATTACH_PARENT_PROCESS)) {
      const HANDLE opened = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
      if (opened != INVALID_HANDLE_VALUE) {
        owned_console_.reset(opened);
        console_ = opened;
      }
    }
  }

  void write(TextView text) override {
    if (!put(text)) show(text, MB_ICONINFORMATION);
  }

  void problem(TextView message) override {
    if (!put(Text(message) + u"\r\n")) show(message, MB_ICONWARNING);
  }

 private:
  bool put(TextView text) {
    if (file_ != nullptr) {
      const std::string bytes = utf8_of(text);
      DWORD written = 0;
      WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      return true;
    }
    if (console_ != nullptr) {
      const std::wstring wide = to_wide(text);
      DWORD written = 0;
      WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      return true;
    }
    return false;
  }

  static void show(TextView text, UINT icon) {
    MessageBoxW(nullptr, to_wide(text).c_str(), L"keyrelay", MB_OK | icon | MB_SETFOREGROUND);
  }

  HANDLE file_ = nullptr;
  HANDLE console_ = nullptr;
  OwnedKernelHandle owned_console_;
};

}  // namespace

std::unique_ptr<Output> make_output() { return std::make_unique<ConsoleOutput>(); }

std::vector<Text> own_arguments() {
  return split_arguments(platform::win32::from_wide(GetCommandLineW()));
}

}  // namespace keyrelay::command_line::win32
