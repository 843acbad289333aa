#include "delivery/win32/clipboard_win32.h"

#include <windows.h>

#include <cstring>
#include <optional>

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

// Opens the clipboard, trying again while another program holds it; the reason when it stays
// held.
std::optional<Text> open_with_retries(ClipboardOpen& clipboard, HWND owner) {
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    if (attempt > 0) platform::win32::wait_answering_sent_messages(kOpenRetryMs);
    if (clipboard.open(owner)) return std::nullopt;
  }
  return Win32Error::last(L"OpenClipboard").text();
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
    if (auto busy = open_with_retries(clipboard, owner_.get())) {
      return {ClipboardResult::Status::Busy, std::move(*busy)};
    }
    if (!EmptyClipboard()) return failed(Win32Error::last(L"EmptyClipboard"));
    if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
      return failed(Win32Error::last(L"SetClipboardData"));
    }
    memory.release();  // the system owns it now
    return {};
  }

  ClipboardContent get_text() override {
    using Status = ClipboardContent::Status;
    if (CountClipboardFormats() == 0) return {Status::Empty, {}, {}};
    // The system offers Unicode text made from the older text formats too.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {Status::NotText, {}, {}};
    ClipboardOpen clipboard;
    // Reading needs no owner window.
    if (auto busy = open_with_retries(clipboard, nullptr)) return {Status::Busy, {}, std::move(*busy)};
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
      return {Status::Failed, {}, Win32Error::last(L"GetClipboardData").text() + u"."};
    }
    const auto* locked = static_cast<const char16_t*>(GlobalLock(data));
    if (locked == nullptr) return {Status::Failed, {}, Win32Error::last(L"GlobalLock").text() + u"."};
    // The text ends at its terminator, or at the end of its memory if a program left it out.
    const std::size_t capacity = GlobalSize(data) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < capacity && locked[length] != u'\0') ++length;
    Text text(locked, length);
    GlobalUnlock(data);
    return {Status::Text, std::move(text), {}};
  }

 private:
  OwnedWindow owner_;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<SystemClipboard>(); }

}  // namespace keyrelay::delivery::win32
