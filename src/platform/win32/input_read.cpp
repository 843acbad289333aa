#include "platform/win32/input_read.h"

#include "platform/win32/wait.h"

namespace keyrelay::platform::win32 {

void wait_until_input_read(HWND target) {
  constexpr ULONGLONG kQuietMs = 300;
  constexpr ULONGLONG kLongestMs = 10000;
  constexpr int kPollMs = 25;
  DWORD process_id = 0;
  GetWindowThreadProcessId(target, &process_id);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer);
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  auto busy_time = [process] {
    FILETIME created{}, ended{}, kernel{}, user{};
    if (process == nullptr || !GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0ULL;
    return (ULARGE_INTEGER{{kernel.dwLowDateTime, kernel.dwHighDateTime}}.QuadPart +
            ULARGE_INTEGER{{user.dwLowDateTime, user.dwHighDateTime}}.QuadPart);
  };
  const ULONGLONG start = GetTickCount64();
  ULONGLONG quiet_since = start;
  ULONGLONG last = busy_time();
  while (GetTickCount64() - quiet_since < kQuietMs && GetTickCount64() - start < kLongestMs) {
    wait_answering_sent_messages(kPollMs);
    const ULONGLONG now = busy_time();
    if (now != last) {
      last = now;
      quiet_since = GetTickCount64();
    }
  }
  if (process != nullptr) CloseHandle(process);
}

}  // namespace keyrelay::platform::win32
