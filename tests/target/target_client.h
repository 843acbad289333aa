#pragma once
// Launching keyrelay_target.exe from a test and reading what arrived in it; the protocol is in
// target_protocol.h.

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "target/target_protocol.h"

namespace keyrelay::testing {

struct TargetEvent {
  enum class Kind { Char, SysChar, Key, Up };
  Kind kind = Kind::Char;
  unsigned value = 0;  // the UTF-16 unit, or the virtual key
  bool shift = false, ctrl = false, alt = false;  // for Key: held at that moment
  unsigned long time_ms = 0;  // when the key event entered the system
  unsigned long long seen_us = 0;  // when the window got it: QueryPerformanceCounter, microseconds
};

class TargetProcess {
 public:
  struct Options {
    std::wstring title = target::kDefaultTitle;
    bool edit = false;
    bool keys_only = false;  // drops Unicode packets and keys without a scan code
  };

  // Starts the target and waits until its window is shown; nullptr if that does not happen
  // within a few seconds (why is in `problem`).
  static std::unique_ptr<TargetProcess> launch(const Options& options, std::string* problem);
  // Asks the window to close and ends the process if it does not.
  ~TargetProcess();
  TargetProcess(const TargetProcess&) = delete;
  TargetProcess& operator=(const TargetProcess&) = delete;

  HWND window() const { return window_; }
  HWND edit() const { return edit_; }  // nullptr without Options::edit
  DWORD process_id() const { return process_.dwProcessId; }

  // Everything recorded so far, after the READY line.
  const std::vector<TargetEvent>& events() const;
  // The CHAR units recorded so far, as one text.
  std::wstring chars() const;
  std::size_t char_count() const;
  // Pumps this thread's messages until at least `count` CHAR lines have arrived; false on
  // timeout.
  bool wait_for_chars(std::size_t count, DWORD timeout_ms = 10000) const;
  // Pumps this thread's messages until nothing new has arrived for `quiet_ms`.
  void wait_until_quiet(DWORD quiet_ms = 300, DWORD timeout_ms = 10000) const;
  // Forgets what was recorded so far: later calls see only what arrives from now on.
  void clear();
  // The edit box's text (WM_GETTEXT works across processes).
  std::wstring edit_text() const;

 private:
  TargetProcess() = default;
  void read_new() const;

  PROCESS_INFORMATION process_{};
  std::wstring log_path_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  mutable std::string pending_;  // a line not yet complete
  mutable LONGLONG offset_ = 0;
  mutable bool ready_ = false;
  mutable std::vector<TargetEvent> events_;
};

// The full path of a file that lies in the folder of the running program or one above it
// (tests and benchmarks sit below the build folder that holds the programs); empty if none.
std::wstring find_in_build_folder(const wchar_t* file_name);

}  // namespace keyrelay::testing
