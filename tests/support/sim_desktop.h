#pragma once
// A simulated desktop that answers the window system's calls as user32 does, for native tests.
//
// The model: a tree of windows under one desktop window. Each window has a handle, a parent,
// its children in Z order (index 0 is the top), a title, a class name, a rectangle in screen
// coordinates, a menu handle, visibility, a minimised state, the id of the process that owns it
// and what it does when asked to close. The desktop has one foreground window (or none) and
// knows which process is "ours".
//
// How the calls answer (the platform's rules that callers rely on):
// - A handle that names no live window (0, never created, or destroyed) is stale: reads give
//   0 / empty / false, changes fail with 0 and leave everything as it was.
// - get_window(Child) is the topmost child, get_window(Next) the sibling below; 0 if none.
// - window_text / class_name copy at most capacity - 1 units plus a terminator and return the
//   count copied; with a stale handle the buffer holds an empty string and the count is 0.
// - bring_to_top raises the window to the top of its siblings, then raises its top-level window
//   (the window itself for a top-level one) and makes that the foreground window, unless the
//   top-level window refuses activation. The call succeeds either way, as on Windows, where the
//   foreground lock only denies the activation.
// - set_foreground activates like bring_to_top; false when refused or stale.
// - minimize (CloseWindow) only minimises; if the foreground window is minimised, the next
//   eligible top-level window in Z order becomes the foreground (or none).
// - destroy_window only succeeds for windows of our own process, as DestroyWindow fails for
//   other threads' windows; it destroys the children too.
// - request_close (WM_CLOSE) does what the window is configured to do: close (destroyed, as
//   DefWindowProc does), refuse (stays open), or hang (no answer; request_close gives 0).
// - responds is false for a window marked hung (its thread answers no messages).
// - is_enabled is the window's own flag. enabled_popup is the topmost visible, enabled
//   top-level window owned by the window, directly or through a chain of owned windows (a
//   dialog that opened a dialog); 0 if none.
// - owner_of is the window's owner; own_program_file is "keyrelay.exe" unless a test sets it.
// - integrity_of is the level given to the window (empty: unreadable; also for a stale
//   handle); own_integrity is the desktop's (medium unless a test sets it).
// - window_from_point gives the deepest visible, not minimised window containing the point,
//   searched in Z order; the desktop if none.
// - set_parent with 0 means the desktop; it fails for a new parent that is stale, the window
//   itself or one of its descendants, and returns the previous parent. The window goes to the
//   top of its new siblings.
// - move_window takes a top-level window's position in screen coordinates and a child's
//   relative to its parent's top-left corner (the model has no non-client area).
//
// Test-side changes (create, destroy, set_*) are not calls of the window system: they are not
// logged and bypass the rules above (destroy works on any window). A hook runs at the start of
// each get_window call, so a test can reorder or destroy windows in the middle of a walk.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "window_access/window_system.h"

namespace keyrelay::testing {

using window_access::Rect;
using window_access::Relation;
using window_access::WindowSystem;

class SimDesktop : public WindowSystem {
 public:
  static constexpr std::uint32_t kOwnProcess = 1000;
  static constexpr std::uint32_t kOtherProcess = 2000;
  static constexpr std::uint32_t kMediumLevel = 0x2000;
  static constexpr std::uint32_t kHighLevel = 0x3000;

  enum class OnClose {
    Close,   // destroyed; answers 0
    Refuse,  // stays open; answers close_answer
    Hang,    // does not answer; stays open
  };

  // What a new window looks like; every field has a plain default, so tests name only what
  // matters: create({.title = u"Notepad"}).
  struct WindowSpec {
    Text title{};
    Text class_name = u"SimWindow";
    Rect rect{};
    bool visible = true;
    bool minimized = false;
    std::int32_t menu = 0;
    std::uint32_t process = kOtherProcess;
    bool refuses_activation = false;
    OnClose on_close = OnClose::Close;
    std::int32_t close_answer = 0;
    // Its thread has stopped answering messages: responds() is false.
    bool hung = false;
    // Its thread has not taken the keyboard focus yet although it may be in front:
    // has_focus_within() is false until a test clears this.
    bool focus_late = false;
    bool enabled = true;
    // The window that owns this top-level window (a dialog's owner); 0 for none.
    WindowHandle owner = 0;
    // The integrity level of its program; empty when it cannot be read.
    std::optional<std::uint32_t> integrity = kMediumLevel;
    // The file name of its program.
    Text program = u"program.exe";
    // Visible, but kept off the screen by the compositor.
    bool cloaked = false;
  };

  // The state of one live window; tests may read and change it through window().
  struct SimWindow : WindowSpec {
    WindowHandle handle = 0;
    WindowHandle parent = 0;  // 0 only for the desktop itself
    std::vector<WindowHandle> children;  // Z order, top first
    int flash_count = 0;
    int menu_bar_draws = 0;
    int close_requests = 0;
  };

  // One call of the window system, as a test may want to check it.
  struct Call {
    std::string name;  // the member's name, e.g. "get_window"
    WindowHandle window = 0;
  };

  SimDesktop();

  // --- Setting up (not calls of the window system) ---

  WindowHandle desktop() const { return desktop_; }
  // A new window under `parent` (0: the desktop, so a top-level window), with a fresh handle
  // that no window has had before. As on Windows, a top-level window goes on top of the others,
  // a child window below its siblings.
  WindowHandle create(const WindowSpec& description, WindowHandle parent = 0);
  // The same under a chosen handle, which may be one a destroyed window had (handle reuse) or
  // a negative value. Throws std::invalid_argument for 0 or a live handle.
  WindowHandle create_with_handle(WindowHandle handle, const WindowSpec& description,
                                  WindowHandle parent = 0);
  // Destroys a window of any process, with its children; no-op for a stale handle.
  void destroy(WindowHandle window);
  // The live window's state; throws std::out_of_range for a stale handle.
  SimWindow& window(WindowHandle handle);
  const SimWindow& window(WindowHandle handle) const;
  bool exists(WindowHandle handle) const { return windows_.count(handle) != 0; }
  // Children in Z order, top first; empty for a stale handle.
  std::vector<WindowHandle> children(WindowHandle parent = 0) const;

  // Z order among siblings.
  void raise(WindowHandle window);  // to the top
  void lower(WindowHandle window);  // to the bottom
  void place_below(WindowHandle window, WindowHandle sibling);

  void set_foreground_window(WindowHandle window) { foreground_ = window; }
  void set_own_process(std::uint32_t process) { own_process_ = process; }
  void set_own_integrity(std::optional<std::uint32_t> level) { own_integrity_ = level; }
  void set_own_program(Text program) { own_program_ = std::move(program); }

  // Runs at the start of every get_window call, before it answers.
  std::function<void(WindowHandle window, Relation relation)> on_get_window;

  // Every call of the window system, in order.
  std::vector<Call> calls;
  int count(std::string_view name) const;

  // --- The window system ---

  WindowHandle desktop_window() override;
  WindowHandle get_window(WindowHandle window, Relation relation) override;
  int window_text(WindowHandle window, char16_t* buffer, int capacity) override;
  int class_name(WindowHandle window, char16_t* buffer, int capacity) override;
  std::int32_t set_window_text(WindowHandle window, TextView text) override;
  bool window_rect(WindowHandle window, Rect& rect) override;
  WindowHandle window_from_point(std::int32_t x, std::int32_t y) override;
  std::int32_t menu(WindowHandle window) override;
  std::int32_t set_menu(WindowHandle window, std::int32_t menu) override;
  std::int32_t draw_menu_bar(WindowHandle window) override;
  WindowHandle set_parent(WindowHandle window, WindowHandle new_parent) override;
  std::int32_t flash_window(WindowHandle window, bool invert) override;
  std::int32_t bring_to_top(WindowHandle window) override;
  std::int32_t move_window(WindowHandle window, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, std::int32_t repaint) override;
  std::int32_t minimize(WindowHandle window) override;
  std::int32_t destroy_window(WindowHandle window) override;
  std::int32_t request_close(WindowHandle window) override;
  bool is_window(WindowHandle window) override;
  bool is_visible(WindowHandle window) override;
  bool is_cloaked(WindowHandle window) override;
  bool is_minimized(WindowHandle window) override;
  bool responds(WindowHandle window) override;
  WindowHandle root_of(WindowHandle window) override;
  WindowHandle foreground_window() override;
  bool set_foreground(WindowHandle window) override;
  bool has_focus_within(WindowHandle window) override;
  std::uint32_t process_of(WindowHandle window) override;
  std::uint32_t own_process() override;
  Text program_file(WindowHandle window) override;
  WindowHandle owner_of(WindowHandle window) override;
  Text own_program_file() override;
  bool is_enabled(WindowHandle window) override;
  WindowHandle enabled_popup(WindowHandle window) override;
  std::optional<std::uint32_t> integrity_of(WindowHandle window) override;
  std::optional<std::uint32_t> own_integrity() override;

 private:
  SimWindow* find(WindowHandle handle);
  void log(const char* name, WindowHandle window) { calls.push_back({name, window}); }
  void unlink(WindowHandle window);
  WindowHandle top_level_of(WindowHandle window) const;
  bool is_descendant(WindowHandle window, WindowHandle ancestor) const;
  bool activate(WindowHandle window);  // raises and activates its top-level window
  WindowHandle hit(WindowHandle parent, std::int32_t x, std::int32_t y) const;
  static int copy_text(const Text& text, char16_t* buffer, int capacity);

  std::map<WindowHandle, SimWindow> windows_;
  WindowHandle desktop_ = 0;
  WindowHandle next_handle_ = 0;
  WindowHandle foreground_ = 0;
  std::uint32_t own_process_ = kOwnProcess;
  std::optional<std::uint32_t> own_integrity_ = kMediumLevel;
  Text own_program_ = u"keyrelay.exe";
};

}  // namespace keyrelay::testing
