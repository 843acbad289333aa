#include "platform/win32/wait.h"

#include <windows.h>

namespace keyrelay::platform::win32 {

void wait_answering_sent_messages(int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const DWORD elapsed = GetTickCount() - start;
    if (milliseconds <= 0 || elapsed >= static_cast<DWORD>(milliseconds)) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds) - elapsed,
                              QS_SENDMESSAGE);
  }
}

}  // namespace keyrelay::platform::win32
