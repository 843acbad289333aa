#include "delivery/win32/clipboard_win32.h"

#include <windows.h>

#include <cstring>

#include "main_window/win32/controls_win32.h"
#include "main_window/win32/win32_error.h"

namespace keyrelay::win32 {
namespace {

// Another program may hold the clipboard open for a moment (clipboard viewers and managers
// read every change); this many tries, this far apart, cover that without freezing the window.
constexpr int kOpenTries = 10;
constexpr DWORD kOpenRetryMs = 25;

// Frees the memory unless the clipboard has taken it over.
class GlobalText {
 public:
  explicit GlobalText(HGLOBAL memory) : memory_(memory) {}
  ~GlobalText() {
    if (memory_ != nullptr) GlobalFree(memory_);
  }
  GlobalText(const GlobalText&) = delete;
  GlobalText& operator=(const GlobalText&) = delete;
  HGLOBAL get() const { return memory_; }
  void release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

class OpenClipboardScope {
 public:
  OpenClipboardScope() = default;
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  void opened() { open_ = true; }

 private:
  bool open_ = false;
};

ClipboardResult failed(const wchar_t* call) {
  return {ClipboardResult::Status::Failed, from_wide(last_error_message(call) + L".")};
}

class SystemClipboard : public Clipboard {
 public:
  ~SystemClipboard() override {
    if (owner_ != nullptr) DestroyWindow(owner_);
  }

  ClipboardResult put_text(TextView text) override {
    // The clipboard needs an owner window: opened without one, EmptyClipboard leaves no owner
    // and SetClipboardData fails.
    if (owner_ == nullptr) {
      owner_ = CreateWindowExW(0, L"STATIC", L"keyrelay clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
      if (owner_ == nullptr) return failed(L"CreateWindowExW");
    }

    const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
    GlobalText memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (memory.get() == nullptr) return failed(L"GlobalAlloc");
    void* locked = GlobalLock(memory.get());
    if (locked == nullptr) return failed(L"GlobalLock");
    std::memcpy(locked, text.data(), text.size() * sizeof(char16_t));
    static_cast<char16_t*>(locked)[text.size()] = u'\0';
    GlobalUnlock(memory.get());

    OpenClipboardScope scope;
    bool open = false;
    for (int attempt = 0; attempt < kOpenTries && !open; ++attempt) {
      if (attempt > 0) Sleep(kOpenRetryMs);
      open = OpenClipboard(owner_) != FALSE;
    }
    if (!open) {
      return {ClipboardResult::Status::Busy, from_wide(last_error_message(L"OpenClipboard"))};
    }
    scope.opened();
    if (!EmptyClipboard()) return failed(L"EmptyClipboard");
    if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
      return failed(L"SetClipboardData");
    }
    memory.release();  // the system owns it now
    return {};
  }

 private:
  HWND owner_ = nullptr;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<SystemClipboard>(); }

}  // namespace keyrelay::win32
