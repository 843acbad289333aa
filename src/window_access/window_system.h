#pragma once
// The window manager as the program uses it: one member a platform call. The Win32 adapter
// (win32/) passes each straight through; the simulated desktop in tests answers the same way,
// also for stale and zero handles.

#include <cstdint>
#include <optional>

#include "core/types.h"

namespace keyrelay::window_access {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The platform's relation codes, kept so a recorded call reads like the real one.
enum class Relation : std::int32_t { Next = 2, Child = 5 };

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  WindowSystem() = default;
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // The calls behind the operations of Window.
  virtual WindowHandle desktop_window() = 0;
  virtual WindowHandle get_window(WindowHandle window, Relation relation) = 0;  // 0 if none
  // Copies at most capacity - 1 units and a terminator; returns the count copied.
  virtual int window_text(WindowHandle window, char16_t* buffer, int capacity) = 0;
  virtual int class_name(WindowHandle window, char16_t* buffer, int capacity) = 0;
  virtual std::int32_t set_window_text(WindowHandle window, TextView text) = 0;
  virtual bool window_rect(WindowHandle window, Rect& rect) = 0;
  virtual WindowHandle window_from_point(std::int32_t x, std::int32_t y) = 0;
  virtual std::int32_t menu(WindowHandle window) = 0;
  virtual std::int32_t set_menu(WindowHandle window, std::int32_t menu) = 0;
  virtual std::int32_t draw_menu_bar(WindowHandle window) = 0;
  virtual WindowHandle set_parent(WindowHandle window, WindowHandle new_parent) = 0;
  virtual std::int32_t flash_window(WindowHandle window, bool invert) = 0;
  virtual std::int32_t bring_to_top(WindowHandle window) = 0;
  virtual std::int32_t move_window(WindowHandle window, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height,
                                   std::int32_t repaint) = 0;
  virtual std::int32_t minimize(WindowHandle window) = 0;  // CloseWindow: minimises only
  virtual std::int32_t destroy_window(WindowHandle window) = 0;
  // Asks the window to close (WM_CLOSE); returns what the window answered.
  virtual std::int32_t request_close(WindowHandle window) = 0;

  // What the send checks before anything is typed.
  virtual bool is_window(WindowHandle window) = 0;
  virtual bool is_visible(WindowHandle window) = 0;
  // Whether the desktop's compositor keeps a visible window off the screen ("cloaked", as a
  // suspended app's frame or a window on another virtual desktop); false where there is none.
  virtual bool is_cloaked(WindowHandle /*window*/) { return false; }
  virtual bool is_minimized(WindowHandle window) = 0;
  // Whether the window's thread answers a message within a moment. Raising a window waits for
  // its thread, so one that has stopped answering would hang the caller with it.
  virtual bool responds(WindowHandle window) = 0;
  // responds() in two halves: ask_to_respond puts the question to the window's thread and
  // returns at once, so that the caller's other reads go on while that thread answers;
  // has_responded then waits for the answer as responds() would, within the same limit. Where
  // the question cannot be put ahead, or was put longer ago than that limit, has_responded
  // asks it then.
  virtual void ask_to_respond(WindowHandle /*window*/) {}
  virtual bool has_responded(WindowHandle window) { return responds(window); }
  virtual WindowHandle root_of(WindowHandle window) = 0;  // its top-level window; 0 if none
  virtual WindowHandle foreground_window() = 0;
  // Whether the keyboard focus of the window's thread lies inside the window's top-level
  // window: keys typed now would reach it. A window can be the foreground window a moment
  // before its thread has taken the focus.
  virtual bool has_focus_within(WindowHandle window) = 0;
  // Whether the focused control of the window's thread is a password box (an edit control
  // that shows its text hidden): what was typed into it must not be learned. False when that
  // cannot be told.
  virtual bool focus_is_password(WindowHandle /*window*/) { return false; }
  virtual bool set_foreground(WindowHandle window) = 0;
  virtual std::uint32_t process_of(WindowHandle window) = 0;  // 0 for a stale handle
  virtual std::uint32_t own_process() = 0;
  // The window that owns a top-level window, as a program's window owns its dialogs and
  // message boxes; 0 if none.
  virtual WindowHandle owner_of(WindowHandle window) = 0;
  // The file name of the program that owns the window ("notepad.exe"), without its folder;
  // empty when it cannot be read.
  virtual Text program_file(WindowHandle window) = 0;
  // The same, for a window whose process (process_of) the caller has just read: a platform
  // that can look the program up by its process skips reading that again.
  virtual Text program_file(WindowHandle window, std::uint32_t /*process*/) {
    return program_file(window);
  }
  // The same for keyrelay's own program.
  virtual Text own_program_file() = 0;

  // What the send reads of a window it is about to raise, in one go: whether it shows, and its
  // top-level window with whether that is minimised and enabled. The same as the calls it is
  // made of; a platform that can read it in fewer trips to the window manager does so.
  struct Showing {
    bool visible = false;
    WindowHandle top = 0;  // the window itself when it is a top-level window
    bool top_minimized = false;
    bool top_enabled = false;
  };
  virtual Showing showing(WindowHandle window) {
    Showing result;
    result.visible = is_visible(window);
    const WindowHandle root = root_of(window);
    result.top = root != 0 ? root : window;
    result.top_minimized = is_minimized(result.top);
    result.top_enabled = is_enabled(result.top);
    return result;
  }

  // What decides whether the window can take keys at all once it is in front.
  // False while the window is disabled, as a window is while a dialog of its own is open.
  virtual bool is_enabled(WindowHandle window) = 0;
  // The enabled, visible pop-up window (typically a dialog) that the window owns and waits
  // for; 0 if it has none.
  virtual WindowHandle enabled_popup(WindowHandle window) = 0;
  // The integrity level of the program that owns the window, as the last part of its token's
  // mandatory label (0x1000 low, 0x2000 medium, 0x3000 high, 0x4000 system); empty when it
  // cannot be read (the program's process or token cannot be opened).
  virtual std::optional<std::uint32_t> integrity_of(WindowHandle window) = 0;
  // The same, for a window whose process the caller has just read (as program_file).
  virtual std::optional<std::uint32_t> integrity_of(WindowHandle window,
                                                    std::uint32_t /*process*/) {
    return integrity_of(window);
  }
  // keyrelay's own level; empty on a system without integrity levels.
  virtual std::optional<std::uint32_t> own_integrity() = 0;
};

}  // namespace keyrelay::window_access
