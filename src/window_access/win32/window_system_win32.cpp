#include "window_access/win32/window_system_win32.h"

#include <algorithm>
#include <array>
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

// The file name of the process's program, without its folder; empty when it cannot be read.
Text read_program_file(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
      path.resize(size);
      break;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return platform::win32::from_wide(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// Each member is the one user32 call it names, with the handles converted; what the call
// answers is passed back untouched (the portable side decides what it means). The reads of
// another program's process are the exception: what cannot change is kept (KnownProcess).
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

  void ask_to_respond(WindowHandle window) override {
    question_ = ++questions_put_;
    asked_ = window;
    asked_at_ = GetTickCount();
    asked_ok_ = SendMessageCallbackW(to_hwnd(window), WM_NULL, 0, 0, &on_answer, question_) != 0;
  }

  // The answer comes back as a call of on_answer, which the system makes only while this
  // thread looks at its messages; the look takes sent messages alone, so the user's own input
  // stays queued. A thread the system already counts as hung is not waited for, as responds()
  // does not wait for it either.
  bool has_responded(WindowHandle window) override {
    // A question asked longer ago than a wait for its answer may last says nothing of now.
    if (window != asked_ || !asked_ok_ || GetTickCount() - asked_at_ >= kRespondTimeoutMs) {
      asked_ = 0;
      return responds(window);
    }
    asked_ = 0;
    bool hung_looked_at = false;
    for (;;) {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      if (std::find(answers_.begin(), answers_.end(), question_) != answers_.end()) return true;
      if (!hung_looked_at) {
        if (IsHungAppWindow(to_hwnd(window))) return false;
        hung_looked_at = true;
      }
      const DWORD elapsed = GetTickCount() - asked_at_;
      if (elapsed >= kRespondTimeoutMs) return false;
      // The answer's arrival wakes the wait; the cap only bounds how late it is seen if it
      // ever did not.
      const DWORD left = kRespondTimeoutMs - elapsed;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, left < kAnswerLookMs ? left : kAnswerLookMs,
                                QS_SENDMESSAGE);
    }
  }

  // A window that is not a child is its own top-level window, and its style alone says all
  // four: under Wine each of the single calls is a trip to the window server.
  Showing showing(WindowHandle window) override {
    SetLastError(ERROR_SUCCESS);
    const LONG style = GetWindowLongW(to_hwnd(window), GWL_STYLE);
    if ((style == 0 && GetLastError() != ERROR_SUCCESS) || (style & WS_CHILD) != 0) {
      return WindowSystem::showing(window);
    }
    Showing result;
    result.visible = (style & WS_VISIBLE) != 0;
    result.top = window;
    result.top_minimized = (style & WS_MINIMIZE) != 0;
    result.top_enabled = (style & WS_DISABLED) == 0;
    return result;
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
    // The focus always lies inside its thread's active window: when that is the window
    // itself, no further trip to the window manager is needed.
    if (info.hwndActive == hwnd) return true;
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

  // dwmapi is looked up the first time only, from the system's folder: most runs never ask,
  // and a program that links it loads it at every start.
  bool is_cloaked(WindowHandle window) override {
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const GetAttribute get_attribute = [] {
      const HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
      return dwm != nullptr ? reinterpret_cast<GetAttribute>(
                                  reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                            : nullptr;
    }();
    constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED, Windows 8 and later
    DWORD cloaked = 0;
    return get_attribute != nullptr &&
           SUCCEEDED(get_attribute(to_hwnd(window), kCloaked, &cloaked, sizeof(cloaked))) &&
           cloaked != 0;
  }

  WindowHandle owner_of(WindowHandle window) override {
    return from_hwnd(GetWindow(to_hwnd(window), GW_OWNER));
  }

  Text program_file(WindowHandle window) override {
    DWORD id = 0;
    if (GetWindowThreadProcessId(to_hwnd(window), &id) == 0) return {};
    return program_file(window, id);
  }

  Text program_file(WindowHandle, std::uint32_t id) override {
    KnownProcess* process = known_process(id);
    if (process == nullptr) return {};
    if (!process->program) process->program = read_program_file(process->handle.get());
    return *process->program;
  }

  Text own_program_file() override {
    if (!own_program_) own_program_ = read_program_file(GetCurrentProcess());
    return *own_program_;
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

  std::optional<std::uint32_t> integrity_of(WindowHandle window) override {
    DWORD id = 0;
    if (GetWindowThreadProcessId(to_hwnd(window), &id) == 0) return std::nullopt;
    return integrity_of(window, id);
  }

  std::optional<std::uint32_t> integrity_of(WindowHandle, std::uint32_t id) override {
    KnownProcess* process = known_process(id);
    if (process == nullptr) return std::nullopt;
    if (process->integrity) return process->integrity;
    const std::optional<std::uint32_t> level = token_integrity(process->handle.get());
    // A program can lower its own level but never raise it: a level no higher than keyrelay's
    // stays so, while a higher one may come down and is read again next time.
    const std::optional<std::uint32_t> ours = own_integrity();
    if (level && ours && *level <= *ours) process->integrity = level;
    return level;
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
  static constexpr DWORD kAnswerLookMs = 5;

  // The answers come back on the thread that asked, which is the one that waits for them: the
  // questions are numbered per thread, for every window system on it, and the numbers of the
  // answers last come back are kept. Only the answer to the very question counts: an answer
  // to an older one (a window that stopped answering may still answer much later) says
  // nothing of the window asked now.
  static void CALLBACK on_answer(HWND, UINT, ULONG_PTR question, LRESULT) {
    answers_[answers_next_] = question;
    answers_next_ = (answers_next_ + 1) % answers_.size();
  }
  static thread_local ULONG_PTR questions_put_;
  static thread_local std::array<ULONG_PTR, 8> answers_;
  static thread_local std::size_t answers_next_;

  ULONG_PTR question_ = 0;  // the last this one put; 0 is never a question's number
  WindowHandle asked_ = 0;
  DWORD asked_at_ = 0;
  bool asked_ok_ = false;

  // What keyrelay has read of the program that owns the window it typed into last. The
  // process stays open while it is kept, and the system gives no other process its id while
  // a handle to it is open: a window that names that id belongs to that same program, so what
  // was read of it holds without reading it again (every read is a round trip to the window
  // server, and a user types into the same window time after time).
  struct KnownProcess {
    DWORD id = 0;
    OwnedKernelHandle handle;
    std::optional<Text> program;
    std::optional<std::uint32_t> integrity;  // kept only while no higher than keyrelay's
  };

  // The known process with this id, opened now if it is another; null for one that cannot be
  // opened. PROCESS_QUERY_LIMITED_INFORMATION is the least a process can be opened with, and
  // is granted for most programs at a higher level too; their tokens are not.
  KnownProcess* known_process(DWORD id) {
    if (id == 0) return nullptr;
    if (known_.handle && known_.id == id) return &known_;
    OwnedKernelHandle opened(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!opened) return nullptr;
    known_ = KnownProcess{id, std::move(opened), std::nullopt, std::nullopt};
    return &known_;
  }

  KnownProcess known_;
  std::optional<Text> own_program_;
  bool own_integrity_read_ = false;
  std::optional<std::uint32_t> own_integrity_;
};

thread_local ULONG_PTR User32WindowSystem::questions_put_ = 0;
thread_local std::array<ULONG_PTR, 8> User32WindowSystem::answers_{};
thread_local std::size_t User32WindowSystem::answers_next_ = 0;

}  // namespace

std::unique_ptr<WindowSystem> make_window_system() { return std::make_unique<User32WindowSystem>(); }

}  // namespace keyrelay::window_access::win32
