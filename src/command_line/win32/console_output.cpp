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

// One of the two streams: a file or pipe (written as UTF-8) or a console (written as UTF-16).
struct Stream {
  HANDLE file = nullptr;
  HANDLE console = nullptr;

  bool usable() const { return file != nullptr || console != nullptr; }

  // What the process was given as this standard handle, if it can be written to.
  static Stream standard(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
    const DWORD type = GetFileType(handle);
    DWORD mode = 0;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) return {handle, nullptr};
    if (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode)) return {nullptr, handle};
    return {};
  }

  void put(TextView text) const {
    DWORD written = 0;
    if (file != nullptr) {
      const std::string bytes = utf8_of(text);
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } else if (console != nullptr) {
      const std::wstring wide = to_wide(text);
      WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }
  }
};

// Results go to standard output and problems to standard error, each where the process was
// given one. A stream it was not given goes to the console it was started from. Where there
// is none, problems go where results go, so that a script that collects only standard output
// still reads why; with neither, each shows in a message box.
class ConsoleOutput : public Output {
 public:
  ConsoleOutput()
      : results_(Stream::standard(STD_OUTPUT_HANDLE)),
        problems_(Stream::standard(STD_ERROR_HANDLE)) {
    if (results_.usable() && problems_.usable()) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
      const HANDLE opened = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
      if (opened != INVALID_HANDLE_VALUE) {
        owned_console_.reset(opened);
        if (!results_.usable()) results_.console = opened;
        if (!problems_.usable()) problems_.console = opened;
      }
    }
    if (!problems_.usable()) problems_ = results_;
  }

  void write(TextView text) override {
    if (results_.usable()) {
      results_.put(text);
    } else {
      show(text, MB_ICONINFORMATION);
    }
  }

  void problem(TextView message) override {
    if (problems_.usable()) {
      problems_.put(Text(message) + u"\r\n");
    } else {
      show(message, MB_ICONWARNING);
    }
  }

 private:
  static void show(TextView text, UINT icon) {
    MessageBoxW(nullptr, to_wide(text).c_str(), L"keyrelay", MB_OK | icon | MB_SETFOREGROUND);
  }

  Stream results_;
  Stream problems_;
  OwnedKernelHandle owned_console_;
};

}  // namespace

std::unique_ptr<Output> make_output() { return std::make_unique<ConsoleOutput>(); }

std::vector<Text> own_arguments() {
  return split_arguments(platform::win32::from_wide(GetCommandLineW()));
}

}  // namespace keyrelay::command_line::win32
