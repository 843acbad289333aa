#include "delivery/win32/clipboard_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wait.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::delivery::win32 {
namespace {

using platform::win32::ClipboardOpen;
using platform::win32::OwnedGlobalMemory;
using platform::win32::OwnedWindow;
using platform::win32::Win32Error;

// Another program may hold the clipboard open for a moment (clipboard viewers and managers
// read every change); this many tries, this far apart, cover that without freezing the window.
constexpr int kOpenTries = 10;
constexpr int kOpenRetryMs = 25;

ClipboardResult failed(const Win32Error& error) {
  return {ClipboardResult::Status::Failed, error.text() + u"."};
}

class SystemClipboard : public Clipboard {
 public:
  ClipboardResult put_text(TextView text) override {
    // The clipboard needs an owner window: opened without one, EmptyClipboard leaves no owner
    // and SetClipboardData fails.
    if (!owner_) {
      owner_.reset(CreateWindowExW(0, L"STATIC", L"keyrelay clipboard", 0, 0, 0, 0, 0,
                                   HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
      if (!owner_) return failed(Win32Error::last(L"CreateWindowExW"));
    }

    const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
    OwnedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return failed(Win32Error::last(L"GlobalAlloc"));
    void* locked = GlobalLock(memory.get());
    if (locked == nullptr) return failed(Win32Error::last(L"GlobalLock"));
    std::memcpy(locked, text.data(), text.size() * sizeof(char16_t));
    static_cast<char16_t*>(locked)[text.size()] = u'\0';
    GlobalUnlock(memory.get());

    ClipboardOpen clipboard;
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
      if (attempt > 0) platform::win32::wait_answering_sent_messages(kOpenRetryMs);
      if (clipboard.open(owner_.get())) break;
      if (attempt + 1 == kOpenTries) {
        return {ClipboardResult::Status::Busy, Win32Error::last(L"OpenClipboard").text()};
      }
    }
    if (!EmptyClipboard()) return failed(Win32Error::last(L"EmptyClipboard"));
    if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
      return failed(Win32Error::last(L"SetClipboardData"));
    }
    memory.release();  // the system owns it now
    return {};
  }

 private:
  OwnedWindow owner_;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<SystemClipboard>(); }

}  // namespace keyrelay::delivery::win32
