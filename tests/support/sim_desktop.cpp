/*
 * Keeps windows in a map keyed by handle and answers window-system calls from that map, so callers
 * can run without real windows. A link between two windows is stored twice, as the child's parent
 * and in the parent's children list, and both must change together. Position in that list is the Z
 * order that raising, hit testing and the choice of the next foreground window work on. Test-side
 * methods such as raise() look windows up with window(), which throws for a stale handle;
 * window-system calls log themselves first, then use find() and answer with a failure value. The
 * foreground is a separate handle that has to follow when its window is destroyed, minimised or
 * made a child.
 */
#include "support/sim_desktop.h"

#include <algorithm>
#include <stdexcept>

namespace keyrelay::testing {
namespace {

// Handles as Windows hands them out: even values, the desktop first.
constexpr WindowHandle kDesktopHandle = 0x00010010;
constexpr WindowHandle kHandleStep = 2;
// The desktop belongs to neither our process nor the usual other one.
constexpr std::uint32_t kSystemProcess = 4;

// The right and bottom edges are outside: a rectangle 0, 0, 10, 10 holds the point 9, 9 but not
// 10, 9. Windows that touch therefore share no point, and an empty rectangle holds none.
bool contains(const Rect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

// The desktop is entered directly because create() needs a parent that already exists. Its parent
// stays 0, which is what ends the walks up the tree.
SimDesktop::SimDesktop() {
  SimWindow root;
  root.handle = kDesktopHandle;
  root.class_name = u"#32769";
  root.rect = Rect{0, 0, 1024, 768};
  root.process = kSystemProcess;
  root.on_close = OnClose::Refuse;
  windows_.emplace(kDesktopHandle, root);
  desktop_ = kDesktopHandle;
  // The first window made by create() gets 0x00010020, the second 0x00010022.
  next_handle_ = kDesktopHandle + 0x10;
}

// A test may have used create_with_handle() to put a live window on the coming number, so the loop
// steps past handles in use and past 0. The counter moves on before the window is made, so
// destroying the window later does not bring its number round again.
WindowHandle SimDesktop::create(const WindowSpec& description, WindowHandle parent) {
  while (exists(next_handle_) || next_handle_ == 0) next_handle_ += kHandleStep;
  const WindowHandle handle = next_handle_;
  next_handle_ += kHandleStep;
  return create_with_handle(handle, description, parent);
}

WindowHandle SimDesktop::create_with_handle(WindowHandle handle, const WindowSpec& description,
                                            WindowHandle parent) {
  if (handle == 0 || exists(handle)) {
    throw std::invalid_argument("SimDesktop: the handle is 0 or names a live window");
  }
  if (parent == 0) parent = desktop_;
  // Looking up the parent first means a stale parent throws std::out_of_range before anything has
  // changed. The reference stays good through the emplace below, since std::map does not move its
  // elements.
  SimWindow& parent_window = window(parent);
  SimWindow created;
  // Copies only the WindowSpec part; the handle, parent, children and counters keep the defaults
  // of a new SimWindow.
  static_cast<WindowSpec&>(created) = description;
  created.handle = handle;
  created.parent = parent;
  // As CreateWindow does: a top-level window goes on top, a child below its siblings (which
  // is why a dialog's tab order is its creation order).
  auto& siblings = parent_window.children;
  // Creating A and then B gives the order B, A under the desktop, but A, B under any other parent.
  siblings.insert(parent == desktop_ ? siblings.begin() : siblings.end(), handle);
  windows_.emplace(handle, std::move(created));
  return handle;
}

void SimDesktop::destroy(WindowHandle handle) {
  SimWindow* target = find(handle);
  if (target == nullptr || handle == desktop_) return;
  // A copy, because each destroyed child unlinks itself from target->children and would upset a
  // loop over the list itself.
  const std::vector<WindowHandle> children = target->children;
  for (WindowHandle child : children) destroy(child);
  // Must come before the erase: unlink() finds the parent through this window's own entry.
  unlink(handle);
  windows_.erase(handle);
  // No other window takes the foreground here, unlike in minimize(). A child that was recorded as
  // foreground has been cleared by its own recursive call.
  if (foreground_ == handle) foreground_ = 0;
}

// For callers that require a live window: a wrong handle in a test fails at once instead of
// reading as empty. The reference holds until that window is destroyed, even if others come and
// go.
SimDesktop::SimWindow& SimDesktop::window(WindowHandle handle) {
  SimWindow* found = find(handle);
  if (found == nullptr) throw std::out_of_range("SimDesktop: no live window has this handle");
  return *found;
}

const SimDesktop::SimWindow& SimDesktop::window(WindowHandle handle) const {
  const auto found = windows_.find(handle);
  if (found == windows_.end()) throw std::out_of_range("SimDesktop: no live window has this handle");
  return found->second;
}

// The list is a copy, so a test can create or destroy windows while it walks the result.
std::vector<WindowHandle> SimDesktop::children(WindowHandle parent) const {
  if (parent == 0) parent = desktop_;
  const auto found = windows_.find(parent);
  return found == windows_.end() ? std::vector<WindowHandle>{} : found->second.children;
}

void SimDesktop::raise(WindowHandle handle) {
  SimWindow& target = window(handle);
  if (handle == desktop_) return;
  std::vector<WindowHandle>& siblings = window(target.parent).children;
  const auto at = std::find(siblings.begin(), siblings.end(), handle);
  // Moves one window to the front and keeps the order of the rest: raising C in A, B, C gives C,
  // A, B.
  std::rotate(siblings.begin(), at, at + 1);
}

void SimDesktop::lower(WindowHandle handle) {
  SimWindow& target = window(handle);
  if (handle == desktop_) return;
  std::vector<WindowHandle>& siblings = window(target.parent).children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), handle));
  siblings.push_back(handle);
}

void SimDesktop::place_below(WindowHandle handle, WindowHandle sibling) {
  SimWindow& target = window(handle);
  if (handle == sibling || window(sibling).parent != target.parent || handle == desktop_) {
    throw std::invalid_argument("SimDesktop: place_below needs two different siblings");
  }
  std::vector<WindowHandle>& siblings = window(target.parent).children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), handle));
  // The sibling is looked up only after the erase, which may have shifted it. Placing A below C in
  // A, B, C first leaves B, C and then gives B, C, A.
  siblings.insert(std::find(siblings.begin(), siblings.end(), sibling) + 1, handle);
}

int SimDesktop::count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& call) { return call.name == name; }));
}

// The lookup for calls that must tolerate stale handles: it gives nullptr where window() would
// throw.
SimDesktop::SimWindow* SimDesktop::find(WindowHandle handle) {
  const auto found = windows_.find(handle);
  return found == windows_.end() ? nullptr : &found->second;
}

// Removes the window only from its parent's list. Its own parent field still names the old parent,
// so the caller must then overwrite that field or erase the window. For the desktop no parent is
// found and nothing happens.
void SimDesktop::unlink(WindowHandle handle) {
  SimWindow& target = window(handle);
  if (SimWindow* parent = find(target.parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  }
}

// Climbs until the parent is the desktop, so a button in a panel in a dialog gives the dialog. The
// desktop and stale handles give 0. The climb ends because set_parent() refuses to make a loop.
WindowHandle SimDesktop::top_level_of(WindowHandle handle) const {
  const auto found = windows_.find(handle);
  if (found == windows_.end() || handle == desktop_) return 0;
  WindowHandle current = handle;
  while (window(current).parent != desktop_) current = window(current).parent;
  return current;
}

// A window counts as its own descendant, which is how set_parent() also refuses a window as its
// own parent. The handle must be live, or window() throws.
bool SimDesktop::is_descendant(WindowHandle handle, WindowHandle ancestor) const {
  for (WindowHandle current = handle; current != 0; current = window(current).parent) {
    if (current == ancestor) return true;
  }
  return false;
}

// A refusal leaves both the Z order and the foreground as they were. For a child only the
// top-level window is raised; the child keeps its place among its siblings.
bool SimDesktop::activate(WindowHandle handle) {
  const WindowHandle top = top_level_of(handle);
  if (top == 0 || window(top).refuses_activation) return false;
  raise(top);
  foreground_ = top;
  return true;
}

// The first child from the top that contains the point decides, and the search goes on only inside
// it. A child is thus never found where its parent does not reach, or while its parent is hidden
// or minimised. The point is passed down unchanged because all rectangles are in screen
// coordinates.
WindowHandle SimDesktop::hit(WindowHandle parent, std::int32_t x, std::int32_t y) const {
  for (WindowHandle child : window(parent).children) {
    const SimWindow& candidate = window(child);
    if (!candidate.visible || candidate.minimized || !contains(candidate.rect, x, y)) continue;
    const WindowHandle deeper = hit(child, x, y);
    return deeper != 0 ? deeper : child;
  }
  return 0;
}

int SimDesktop::copy_text(const Text& text, char16_t* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  // One unit is kept for the terminator: "Notepad" with a capacity of 5 gives "Note", a 0 and the
  // count 4.
  const int count = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return count;
}

// --- The window system ---

WindowHandle SimDesktop::desktop_window() {
  log("desktop_window", 0);
  return desktop_;
}

WindowHandle SimDesktop::get_window(WindowHandle handle, Relation relation) {
  log("get_window", handle);
  // The hook must run before the lookup. It may destroy this very window, and a pointer taken
  // earlier would then dangle; this way the answer is simply 0.
  if (on_get_window) on_get_window(handle, relation);
  SimWindow* target = find(handle);
  if (target == nullptr) return 0;
  switch (relation) {
    case Relation::Child:
      return target->children.empty() ? 0 : target->children.front();
    case Relation::Next: {
      SimWindow* parent = find(target->parent);
      if (parent == nullptr) return 0;  // the desktop has no siblings
      const auto& siblings = parent->children;
      const auto at = std::find(siblings.begin(), siblings.end(), handle);
      return at + 1 == siblings.end() ? 0 : *(at + 1);
    }
  }
  return 0;
}

int SimDesktop::window_text(WindowHandle handle, char16_t* buffer, int capacity) {
  log("window_text", handle);
  const SimWindow* target = find(handle);
  return copy_text(target != nullptr ? target->title : Text{}, buffer, capacity);
}

int SimDesktop::class_name(WindowHandle handle, char16_t* buffer, int capacity) {
  log("class_name", handle);
  const SimWindow* target = find(handle);
  return copy_text(target != nullptr ? target->class_name : Text{}, buffer, capacity);
}

std::int32_t SimDesktop::set_window_text(WindowHandle handle, TextView text) {
  log("set_window_text", handle);
  SimWindow* target = find(handle);
  if (target == nullptr) return 0;
  target->title = Text(text);
  return 1;
}

bool SimDesktop::window_rect(WindowHandle handle, Rect& rect) {
  log("window_rect", handle);
  const SimWindow* target = find(handle);
  if (target == nullptr) return false;
  rect = target->rect;
  return true;
}

WindowHandle SimDesktop::window_from_point(std::int32_t x, std::int32_t y) {
  log("window_from_point", 0);
  const WindowHandle found = hit(desktop_, x, y);
  // The desktop's own rectangle is not tested, so a point beyond its 1024 by 768 also gives the
  // desktop.
  return found != 0 ? found : desktop_;
}

std::int32_t SimDesktop::menu(WindowHandle handle) {
  log("menu", handle);
  const SimWindow* target = find(handle);
  return target != nullptr ? target->menu : 0;
}

std::int32_t SimDesktop::set_menu(WindowHandle handle, std::int32_t new_menu) {
  log("set_menu", handle);
  SimWindow* target = find(handle);
  // Only top-level windows have a menu bar.
  if (target == nullptr || handle == desktop_ || target->parent != desktop_) return 0;
  target->menu = new_menu;
  return 1;
}

std::int32_t SimDesktop::draw_menu_bar(WindowHandle handle) {
  log("draw_menu_bar", handle);
  SimWindow* target = find(handle);
  if (target == nullptr) return 0;
  ++target->menu_bar_draws;
  return 1;
}

WindowHandle SimDesktop::set_parent(WindowHandle handle, WindowHandle new_parent) {
  log("set_parent", handle);
  SimWindow* target = find(handle);
  if (new_parent == 0) new_parent = desktop_;
  // The existence check has to precede is_descendant(), which throws for a stale handle.
  if (target == nullptr || handle == desktop_ || !exists(new_parent) ||
      is_descendant(new_parent, handle)) {
    return 0;
  }
  const WindowHandle previous = target->parent;
  // unlink() reads target->parent, so it must run before the new parent is stored. The rectangle
  // needs no change, being in screen coordinates under either parent.
  unlink(handle);
  target->parent = new_parent;
  auto& siblings = window(new_parent).children;
  siblings.insert(siblings.begin(), handle);
  // Only a top-level window can be the foreground, so a window that becomes a child gives it up
  // and nothing replaces it.
  if (foreground_ == handle && new_parent != desktop_) foreground_ = 0;
  return previous;
}

std::int32_t SimDesktop::flash_window(WindowHandle handle, bool) {
  log("flash_window", handle);
  SimWindow* target = find(handle);
  if (target == nullptr) return 0;
  ++target->flash_count;
  // The answer is whether the caption was drawn active before the call.
  return foreground_ != 0 && foreground_ == top_level_of(handle) ? 1 : 0;
}

std::int32_t SimDesktop::bring_to_top(WindowHandle handle) {
  log("bring_to_top", handle);
  if (find(handle) == nullptr || handle == desktop_) return 0;
  // This raise does not depend on activation: a top-level window that refuses activation still
  // comes to the top here, although activate() then changes nothing.
  raise(handle);
  activate(handle);
  return 1;
}

std::int32_t SimDesktop::move_window(WindowHandle handle, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height, std::int32_t) {
  log("move_window", handle);
  SimWindow* target = find(handle);
  if (target == nullptr || handle == desktop_) return 0;
  if (target->parent != desktop_) {
    // With the parent's corner at 100, 50, moving a child to 10, 20 with size 30 by 40 stores the
    // rectangle 110, 70, 140, 110.
    const Rect& origin = window(target->parent).rect;
    left += origin.left;
    top += origin.top;
  }
  target->rect = Rect{left, top, left + width, top + height};
  return 1;
}

std::int32_t SimDesktop::minimize(WindowHandle handle) {
  log("minimize", handle);
  SimWindow* target = find(handle);
  if (target == nullptr || handle == desktop_) return 0;
  target->minimized = true;
  if (foreground_ != 0 && foreground_ == top_level_of(handle)) {
    // The window is already marked minimised, so the search below cannot choose it again. The
    // first eligible window from the top becomes the foreground without being raised; if there is
    // none, the foreground stays 0.
    foreground_ = 0;
    for (WindowHandle candidate : window(desktop_).children) {
      const SimWindow& next = window(candidate);
      if (next.visible && !next.minimized && !next.refuses_activation) {
        foreground_ = candidate;
        break;
      }
    }
  }
  return 1;
}

std::int32_t SimDesktop::destroy_window(WindowHandle handle) {
  log("destroy_window", handle);
  SimWindow* target = find(handle);
  // A window's process defaults to kOtherProcess, so a test must set it to the own process for
  // this to succeed. Only the window named is checked; its children go with it whatever their
  // process.
  if (target == nullptr || handle == desktop_ || target->process != own_process_) return 0;
  destroy(handle);
  return 1;
}

std::int32_t SimDesktop::request_close(WindowHandle handle) {
  log("request_close", handle);
  SimWindow* target = find(handle);
  if (target == nullptr) return 0;
  // Counted before the switch because destroy() leaves target dangling. After a successful close
  // the counter is gone with the window, and only the call log still shows the request.
  ++target->close_requests;
  switch (target->on_close) {
    case OnClose::Close:
      destroy(handle);
      return 0;
    case OnClose::Refuse:
      return target->close_answer;
    case OnClose::Hang:
      return 0;
  }
  return 0;
}

bool SimDesktop::has_focus_within(WindowHandle handle) {
  // The simulated threads take the focus together with the activation, unless told otherwise.
  log("has_focus_within", handle);
  // The test for 0 matters: a stale handle or the desktop also has top level 0, and with no
  // foreground window the two would match and window(0) would throw.
  if (foreground_ == 0 || foreground_ != top_level_of(handle)) return false;
  return !window(foreground_).focus_late;
}

bool SimDesktop::responds(WindowHandle handle) {
  log("responds", handle);
  const SimWindow* found = find(handle);
  return found != nullptr && !found->hung;
}

bool SimDesktop::is_window(WindowHandle handle) {
  log("is_window", handle);
  return find(handle) != nullptr;
}

// Every ancestor up to the desktop must be visible too, so a visible button in a hidden dialog
// gives false. Being minimised or cloaked makes no difference here.
bool SimDesktop::is_visible(WindowHandle handle) {
  log("is_visible", handle);
  if (find(handle) == nullptr) return false;
  for (WindowHandle current = handle; current != 0; current = window(current).parent) {
    if (!window(current).visible) return false;
  }
  return true;
}

bool SimDesktop::is_minimized(WindowHandle handle) {
  log("is_minimized", handle);
  const SimWindow* target = find(handle);
  return target != nullptr && target->minimized;
}

WindowHandle SimDesktop::root_of(WindowHandle handle) {
  log("root_of", handle);
  return top_level_of(handle);
}

WindowHandle SimDesktop::foreground_window() {
  log("foreground_window", 0);
  // set_foreground_window() stores whatever handle a test gives it, so one that names no live
  // window is reported as 0.
  return exists(foreground_) ? foreground_ : 0;
}

bool SimDesktop::set_foreground(WindowHandle handle) {
  log("set_foreground", handle);
  if (find(handle) == nullptr || handle == desktop_) return false;
  // For a child this activates its top-level window but, unlike bring_to_top(), leaves the child's
  // place among its siblings alone.
  return activate(handle);
}

std::uint32_t SimDesktop::process_of(WindowHandle handle) {
  log("process_of", handle);
  const SimWindow* target = find(handle);
  return target != nullptr ? target->process : 0;
}

std::uint32_t SimDesktop::own_process() {
  log("own_process", 0);
  return own_process_;
}

bool SimDesktop::is_cloaked(WindowHandle handle) {
  log("is_cloaked", handle);
  const SimWindow* target = find(handle);
  return target != nullptr && target->cloaked;
}

WindowHandle SimDesktop::owner_of(WindowHandle handle) {
  log("owner_of", handle);
  const SimWindow* target = find(handle);
  return target != nullptr ? target->owner : 0;
}

Text SimDesktop::own_program_file() {
  log("own_program_file", 0);
  return own_program_;
}

bool SimDesktop::is_enabled(WindowHandle handle) {
  log("is_enabled", handle);
  const SimWindow* target = find(handle);
  return target != nullptr && target->enabled;
}

// If a main window owns dialog A and A owns dialog B, asking for the main window while A is
// disabled gives B: the windows between may be disabled, only the one returned must be visible and
// enabled.
WindowHandle SimDesktop::enabled_popup(WindowHandle handle) {
  log("enabled_popup", handle);
  if (find(handle) == nullptr) return 0;
  const auto owned_by = [&](WindowHandle popup) {
    // Bounded: a test may build an ownership loop.
    std::size_t steps = windows_.size();
    // A chain without a loop has no more links than there are windows, so the bound never cuts a
    // real one short. An owner that has been destroyed ends the chain with no match.
    for (WindowHandle current = window(popup).owner; current != 0 && steps > 0; --steps) {
      if (current == handle) return true;
      const SimWindow* next = find(current);
      if (next == nullptr) return false;
      current = next->owner;
    }
    return false;
  };
  for (const WindowHandle popup : window(desktop_).children) {
    const SimWindow& candidate = window(popup);
    if (candidate.visible && candidate.enabled && owned_by(popup)) return popup;
  }
  return 0;
}

Text SimDesktop::program_file(WindowHandle handle) {
  log("program_file", handle);
  const SimWindow* target = find(handle);
  return target != nullptr ? target->program : Text();
}

std::optional<std::uint32_t> SimDesktop::integrity_of(WindowHandle handle) {
  log("integrity_of", handle);
  const SimWindow* target = find(handle);
  return target != nullptr ? target->integrity : std::nullopt;
}

std::optional<std::uint32_t> SimDesktop::own_integrity() {
  log("own_integrity", 0);
  return own_integrity_;
}

}  // namespace keyrelay::testing
