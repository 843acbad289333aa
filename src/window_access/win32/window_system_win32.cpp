#include "window_access/win32/window_system_win32.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::window_access::win32 {
namespace {

using platform::win32::as_wide;
using platform::win32::OwnedKernelHandle;
using platform::win32::to_wide;

// The last part of the token's mandatory label, which is its integrity level; empty when the
// token cannot be read or the system has no such label (before Vista).
std::optional<std::uint32_t> token_integrity(HANDLE process) {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
  const OwnedKernelHandle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) {
    return std::nullopt;
  }
  const PSID label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  if (label == nullptr || !IsValidSid(label)) return std::nullopt;
  const UCHAR parts = *GetSidSubAuthorityCount(label);
  if (parts == 0) return std::nullopt;
  return static_cast<std::uint32_t>(*GetSidSubAuthority(label, parts - 1U));
}

// Each member is the one user32 call it names, with the handles converted; what the call
// answers is passed back untouched (the portable side decides what it means).
class User32WindowSystem : public WindowSystem {
 public:
  WindowHandle desktop_window() override { return from_hwnd(GetDesktopWindow()); }

  WindowHandle get_window(WindowHandle window, Relation relation) override {
    return from_hwnd(GetWindow(to_hwnd(window), static_cast<UINT>(relation)));
  }

  // The wide forms: the narrow ones turn every character outside the system code page into "?".
  int window_text(WindowHandle window, char16_t* buffer, int capacity) override {
    return GetWindowTextW(to_hwnd(window), as_wide(buffer), capacity);
  }

  int class_name(WindowHandle window, char16_t* buffer, int capacity) override {
    return GetClassNameW(to_hwnd(window), as_wide(buffer), capacity);
  }

  std::int32_t set_window_text(WindowHandle window, TextView text) override {
    return SetWindowTextW(to_hwnd(window), to_wide(text).c_str());
  }

  bool window_rect(WindowHandle window, Rect& rect) override {
    RECT platform{};
    if (!GetWindowRect(to_hwnd(window), &platform)) return false;
    rect = Rect{platform.left, platform.top, platform.right, platform.bottom};
    return true;
  }

  WindowHandle window_from_point(std::int32_t x, std::int32_t y) override {
    return from_hwnd(WindowFromPoint(POINT{x, y}));
  }

  std::int32_t menu(WindowHandle window) override { return from_hmenu(GetMenu(to_hwnd(window))); }

  std::int32_t set_menu(WindowHandle window, std::int32_t new_menu) override {
    return SetMenu(to_hwnd(window), to_hmenu(new_menu));
  }

  std::int32_t draw_menu_bar(WindowHandle window) override { return DrawMenuBar(to_hwnd(window)); }

  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent) override {
    return from_hwnd(SetParent(to_hwnd(window), to_hwnd(new_parent)));
  }

  std::int32_t flash_window(WindowHandle window, bool invert) override {
    return FlashWindow(to_hwnd(window), invert ? TRUE : FALSE);
  }

  std::int32_t bring_to_top(WindowHandle window) override {
    return BringWindowToTop(to_hwnd(window));
  }

  std::int32_t move_window(WindowHandle window, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height,
                           std::int32_t repaint) override {
    return MoveWindow(to_hwnd(window), left, top, width, height, repaint);
  }

  std::int32_t minimize(WindowHandle window) override { return CloseWindow(to_hwnd(window)); }

  std::int32_t destroy_window(WindowHandle window) override {
    return DestroyWindow(to_hwnd(window));
  }

  // A plain SendMessage to a hung window never returns, and keyrelay would hang with it; a
  // window that does not answer in time is taken as having answered 0. WM_CLOSE reads neither
  // parameter, so both are 0.
  std::int32_t request_close(WindowHandle window) override {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(to_hwnd(window), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                            kCloseRequestTimeoutMs, &answer) == 0) {
      return 0;
    }
    return static_cast<std::int32_t>(answer);
  }

  bool is_window(WindowHandle window) override { return IsWindow(to_hwnd(window)) != FALSE; }

  bool is_visible(WindowHandle window) override {
    return IsWindowVisible(to_hwnd(window)) != FALSE;
  }

  bool is_minimized(WindowHandle window) override { return IsIconic(to_hwnd(window)) != FALSE; }

  // WM_NULL does nothing but come back. Our own thread's windows answer at once.
  bool responds(WindowHandle window) override {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(to_hwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                               kRespondTimeoutMs, &answer) != 0;
  }

  WindowHandle root_of(WindowHandle window) override {
    return from_hwnd(GetAncestor(to_hwnd(window), GA_ROOT));
  }

  WindowHandle foreground_window() override { return from_hwnd(GetForegroundWindow()); }

  bool has_focus_within(WindowHandle window) override {
    const HWND hwnd = to_hwnd(window);
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    if (thread == 0) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) return false;
    return GetAncestor(info.hwndFocus, GA_ROOT) == GetAncestor(hwnd, GA_ROOT);
  }

  bool focus_is_password(WindowHandle window) override {
    const DWORD thread = GetWindowThreadProcessId(to_hwnd(window), nullptr);
    if (thread == 0) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) return false;
    // ES_PASSWORD means something else to other classes; edit controls of every kind
    // ("Edit", "RichEdit20W", a framework's "...EDIT...") carry "edit" in their class name.
    wchar_t name[64] = {};
    if (GetClassNameW(info.hwndFocus, name, 64) == 0) return false;
    CharLowerW(name);
    if (std::wstring_view(name).find(L"edit") == std::wstring_view::npos) return false;
    return (GetWindowLongW(info.hwndFocus, GWL_STYLE) & ES_PASSWORD) != 0;
  }

  bool set_foreground(WindowHandle window) override {
    return SetForegroundWindow(to_hwnd(window)) != FALSE;
  }

  std::uint32_t process_of(WindowHandle window) override {
    DWORD process = 0;
    if (GetWindowThreadProcessId(to_hwnd(window), &process) == 0) return 0;
    return process;
  }

  std::uint32_t own_process() override { return GetCurrentProcessId(); }

  Text program_file(WindowHandle window) override {
    DWORD id = 0;
    if (GetWindowThreadProcessId(to_hwnd(window), &id) == 0) return {};
    const OwnedKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process) return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      DWORD size = static_cast<DWORD>(path.size());
      if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
        path.resize(size);
        break;
      }
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return {};
      path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return platform::win32::from_wide(slash == std::wstring::npos ? path : path.substr(slash + 1));
  }

  bool is_enabled(WindowHandle window) override {
    return IsWindowEnabled(to_hwnd(window)) != FALSE;
  }

  // The popup last active for the window is the dialog it opened, also where that dialog has
  // opened one of its own (the last one opened is the one that is enabled). GW_ENABLEDPOPUP
  // finds a dialog that was never activated; Wine does not implement it, so the windows of the
  // owner's thread are looked through as well. The first two answer with the window itself
  // when there is none.
  WindowHandle enabled_popup(WindowHandle window) override {
    struct Search {
      HWND owner;
      HWND found = nullptr;
      static bool usable(HWND popup, HWND owner) {
        return popup != nullptr && popup != owner && IsWindowVisible(popup) &&
               IsWindowEnabled(popup);
      }
      static BOOL CALLBACK visit(HWND candidate, LPARAM context) {
        auto& search = *reinterpret_cast<Search*>(context);
        if (GetWindow(candidate, GW_OWNER) != search.owner || !usable(candidate, search.owner)) {
          return TRUE;
        }
        search.found = candidate;
        return FALSE;
      }
    };
    Search search{to_hwnd(window)};
    if (const HWND popup = GetLastActivePopup(search.owner); Search::usable(popup, search.owner)) {
      return from_hwnd(popup);
    }
    if (const HWND popup = GetWindow(search.owner, GW_ENABLEDPOPUP);
        Search::usable(popup, search.owner)) {
      return from_hwnd(popup);
    }
    const DWORD thread = GetWindowThreadProcessId(search.owner, nullptr);
    if (thread != 0) EnumThreadWindows(thread, &Search::visit, reinterpret_cast<LPARAM>(&search));
    return from_hwnd(search.found);
  }

  // PROCESS_QUERY_LIMITED_INFORMATION is the least a process can be opened with, and is
  // granted for most programs at a higher level too; their tokens are not.
  std::optional<std::uint32_t> integrity_of(WindowHandle window) override {
    DWORD id = 0;
    if (GetWindowThreadProcessId(to_hwnd(window), &id) == 0) return std::nullopt;
    const OwnedKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process) return std::nullopt;
    return token_integrity(process.get());
  }

  // keyrelay's own level is that of the token it started with, which it never changes: read
  // once rather than on every send.
  std::optional<std::uint32_t> own_integrity() override {
    if (!own_integrity_read_) {
      own_integrity_ = token_integrity(GetCurrentProcess());
      own_integrity_read_ = true;
    }
    return own_integrity_;
  }

 private:
  bool own_integrity_read_ = false;
  std::optional<std::uint32_t> own_integrity_;
};

}  // namespace

std::unique_ptr<WindowSystem> make_window_system() { return std::make_unique<User32WindowSystem>(); }

}  // namespace keyrelay::window_access::win32
