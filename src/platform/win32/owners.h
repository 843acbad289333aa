#pragma once
// Scoped owners for the handles the program holds: each gives its handle back on every path
// out, so no early return can leak a window, a font, a screen DC, memory, a registry key or an open
// clipboard.

#include <windows.h>

#include <utility>

namespace keyrelay::platform::win32 {

// A handle and the call that gives it back; move-only.
template <typename Handle, typename Traits>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  // Hands the handle over to whoever takes it (the clipboard takes its memory).
  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Traits::free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

struct WindowTraits {
  static void free(HWND window) { DestroyWindow(window); }
};
struct FontTraits {
  // The stock GUI font stands in when no font can be made; it is the system's, never deleted.
  static void free(HFONT font) {
    if (font != static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) DeleteObject(font);
  }
};
struct GlobalMemoryTraits {
  static void free(HGLOBAL memory) { GlobalFree(memory); }
};
// Memory the system handed over for LocalFree (the data protection calls' output).
struct LocalMemoryTraits {
  static void free(void* memory) { LocalFree(memory); }
};
// Kernel objects that fail as a null handle (processes, tokens), not INVALID_HANDLE_VALUE.
struct KernelHandleTraits {
  static void free(HANDLE handle) { CloseHandle(handle); }
};
struct RegistryKeyTraits {
  static void free(HKEY key) { RegCloseKey(key); }
};

using OwnedWindow = Owned<HWND, WindowTraits>;
using OwnedFont = Owned<HFONT, FontTraits>;
using OwnedGlobalMemory = Owned<HGLOBAL, GlobalMemoryTraits>;
using OwnedLocalMemory = Owned<void*, LocalMemoryTraits>;
using OwnedKernelHandle = Owned<HANDLE, KernelHandleTraits>;
using OwnedRegistryKey = Owned<HKEY, RegistryKeyTraits>;

// A window's device context, for drawing on it outside its paint; null when none is to be had.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The screen's device context, for reading its capabilities.
class ScreenDC : public WindowDC {
 public:
  ScreenDC() : WindowDC(nullptr) {}
};

// The clipboard, open from a successful OpenClipboard until the scope ends.
class ClipboardOpen {
 public:
  ClipboardOpen() = default;
  ~ClipboardOpen() {
    if (open_) CloseClipboard();
  }
  ClipboardOpen(const ClipboardOpen&) = delete;
  ClipboardOpen& operator=(const ClipboardOpen&) = delete;
  // Tries once; true when the clipboard is now open (and will be closed by this scope).
  bool open(HWND owner) {
    if (!open_) open_ = OpenClipboard(owner) != FALSE;
    return open_;
  }

 private:
  bool open_ = false;
};

}  // namespace keyrelay::platform::win32
