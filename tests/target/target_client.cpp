/*
 * Starts the recording program and turns the log it writes into events. launch creates an empty
 * log, passes its path on the command line and polls until the READY line brings the window
 * handles. Later queries go through events(), which first reads what was appended since the last
 * read. The read offset, the unfinished line and the events carry over between reads and are
 * mutable, so const queries can refresh them.
 */
#include "target/target_client.h"

#include <cstdlib>

#include "support/win32/desktop.h"

namespace keyrelay::testing {

std::wstring find_in_build_folder(const wchar_t* file_name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Tries at most five folders, the program's own first. From C:\b\tests\x.exe it looks in
  // C:\b\tests, then C:\b, then C:, and stops when no slash is left.
  for (int up = 0; up < 5; ++up) {
    const std::size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) break;
    folder.resize(slash);
    const std::wstring candidate = folder + L"\\" + file_name;
    if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
  }
  return {};
}

std::unique_ptr<TargetProcess> TargetProcess::launch(const Options& options,
                                                     std::string* problem) {
  auto fail = [&](const char* why) -> std::unique_ptr<TargetProcess> {
    if (problem != nullptr) *problem = why;
    return nullptr;
  };
  const std::wstring exe = find_in_build_folder(target::kExecutable);
  if (exe.empty()) return fail("keyrelay_target.exe not found in the build folder");

  // From here on, a failed return destroys target, and its destructor ends the process if there is
  // one and deletes the log if it was made.
  std::unique_ptr<TargetProcess> target(new TargetProcess);
  wchar_t folder[MAX_PATH];
  wchar_t file[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // With 0 as the number the call also creates the file under a unique name, so read_new can open
  // it before the program has written anything, and two runs do not share a log.
  if (GetTempFileNameW(folder, L"krt", 0, file) == 0) return fail("no temporary file");
  target->log_path_ = file;

  // The quotes keep a path or title with spaces together as one argument.
  std::wstring command = L"\"" + exe + L"\" --log \"" + target->log_path_ + L"\" --title \"" +
                         options.title + L"\"";
  if (options.edit) command += L" --edit";
  if (options.keys_only) command += L" --keys-only";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, so it gets the string's own modifiable buffer.
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &target->process_)) {
    return fail("CreateProcessW failed for keyrelay_target.exe");
  }
  if (!wait_until([&] {
        target->read_new();
        return target->ready_;
      }, 15000)) {
    return fail("keyrelay_target.exe did not report READY");
  }
  return target;
}

TargetProcess::~TargetProcess() {
  if (process_.hProcess != nullptr) {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  // Comes after the process has ended: the program holds the log open without sharing deletion, so
  // an earlier delete would fail.
  if (!log_path_.empty()) DeleteFileW(log_path_.c_str());
}

void TargetProcess::read_new() const {
  // The program keeps the log open for writing, so this open must allow shared writing or it would
  // fail.
  HANDLE file = CreateFileW(log_path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER start;
  start.QuadPart = offset_;
  SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    // The offset counts every byte read, including those of an unfinished line, which wait in
    // pending_ and are not read again.
    offset_ += got;
    pending_.append(buffer, got);
  }
  CloseHandle(file);

  std::size_t begin = 0;
  // Only lines closed by a newline are parsed. From "UP 41 @5 #9\nCHA" one event is made and "CHA"
  // stays for the next read.
  for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = pending_.substr(begin, end - begin);
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const char* rest = space == std::string::npos ? "" : line.c_str() + space + 1;
    if (word == "READY") {
      char* after = nullptr;
      auto* self = const_cast<TargetProcess*>(this);
      // The handles come as decimal numbers, and an edit handle of 0 becomes nullptr. Window
      // handles have only 32 significant bits, so they survive the trip through long in a 64-bit
      // process. The cast is needed because these two fields are not mutable. READY itself adds no
      // event.
      self->window_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtol(rest, &after, 10)));
      self->edit_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtol(after, nullptr, 10)));
      ready_ = true;
      continue;
    }
    TargetEvent event;
    char* after = nullptr;
    event.value = static_cast<unsigned>(std::strtoul(rest, &after, 16));
    if (word == "CHAR") {
      event.kind = TargetEvent::Kind::Char;
    } else if (word == "SYSCHAR") {
      event.kind = TargetEvent::Kind::SysChar;
    } else if (word == "UP") {
      event.kind = TargetEvent::Kind::Up;
    } else if (word == "KEY") {
      event.kind = TargetEvent::Kind::Key;
      // The flags have fixed places: "KEY 41 SC- @7 #9" gives value 0x41 with shift and ctrl true
      // and alt false.
      const std::string flags = after != nullptr && *after == ' ' ? after + 1 : "";
      event.shift = flags.size() > 0 && flags[0] == 'S';
      event.ctrl = flags.size() > 1 && flags[1] == 'C';
      event.alt = flags.size() > 2 && flags[2] == 'A';
    } else {
      continue;
    }
    // The two time tags are found by their marks, whatever the line's kind; a line without them
    // keeps zeros.
    if (const std::size_t at = line.rfind(" @"); at != std::string::npos) {
      event.time_ms = std::strtoul(line.c_str() + at + 2, nullptr, 10);
    }
    if (const std::size_t at = line.rfind(" #"); at != std::string::npos) {
      event.seen_us = std::strtoull(line.c_str() + at + 2, nullptr, 10);
    }
    events_.push_back(event);
  }
  pending_.erase(0, begin);
}

// The reference is to the live list: a later query may add to it and clear() empties it, so a
// caller that needs a snapshot has to copy.
const std::vector<TargetEvent>& TargetProcess::events() const {
  read_new();
  return events_;
}

std::wstring TargetProcess::chars() const {
  std::wstring out;
  for (const TargetEvent& event : events()) {
    if (event.kind == TargetEvent::Kind::Char) out.push_back(static_cast<wchar_t>(event.value));
  }
  return out;
}

std::size_t TargetProcess::char_count() const {
  std::size_t count = 0;
  for (const TargetEvent& event : events()) count += event.kind == TargetEvent::Kind::Char;
  return count;
}

bool TargetProcess::wait_for_chars(std::size_t count, DWORD timeout_ms) const {
  // Counting only the new lines keeps the polling cheap while a long text arrives.
  std::size_t seen = 0;
  // Both counters start at zero, so characters recorded before the call count towards the goal
  // too.
  std::size_t counted = 0;
  return wait_until(
      [&] {
        const std::vector<TargetEvent>& all = events();
        for (; seen < all.size(); ++seen) counted += all[seen].kind == TargetEvent::Kind::Char;
        return counted >= count;
      },
      timeout_ms);
}

void TargetProcess::wait_until_quiet(DWORD quiet_ms, DWORD timeout_ms) const {
  const DWORD start = GetTickCount();
  std::size_t last = events().size();
  // Quiet is measured from the call at the earliest, so a target that is already silent still
  // takes quiet_ms. Events of every kind restart the time, and a timeout returns in the same way
  // as quiet.
  DWORD last_change = GetTickCount();
  while (GetTickCount() - start < timeout_ms) {
    pump_messages(20);
    const std::size_t now = events().size();
    if (now != last) {
      last = now;
      last_change = GetTickCount();
    } else if (GetTickCount() - last_change >= quiet_ms) {
      return;
    }
  }
}

void TargetProcess::clear() {
  // Takes in the lines already in the log before dropping them; otherwise the next query would
  // report them as new.
  read_new();
  events_.clear();
}

std::wstring TargetProcess::edit_text() const {
  if (edit_ == nullptr) return {};
  // The length leaves out the terminating null but the buffer size of WM_GETTEXT includes it. For
  // "abc" the length is 3, the buffer 4 and the copied count 3, to which the text is cut.
  const LRESULT length = SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(edit_, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

}  // namespace keyrelay::testing
