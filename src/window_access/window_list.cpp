#include "window_access/window_list.h"

#include <unordered_set>

#include "window_access/keyrelay_windows.h"
#include "window_access/window.h"
#include "window_access/window_system.h"

namespace keyrelay::window_access {
namespace {

// The windows an input method keeps for itself: the system's own ("Default IME") and those of
// the text services. They are hidden as a rule; the class says what they are either way.
bool is_input_method_class(TextView class_name) {
  return class_name == u"IME" || class_name == u"MSCTFIME UI";
}

// Read in the order that rules out most windows with the fewest reads: most top-level windows
// are hidden.
bool is_to_type_into(Window& window, WindowSystem& windows) {
  const WindowHandle handle = window.hwnd;
  if (!windows.is_visible(handle) || windows.is_cloaked(handle)) return false;
  const Text class_name = window.GetWindowClassName();
  if (is_input_method_class(class_name)) return false;
  return !is_keyrelay_top_window(handle, windows.process_of(handle), class_name, windows);
}

// The desktop's titled children, topmost first, that `keep` keeps; `keep` reads the window
// the walker stands on.
template <typename Keep>
std::vector<WindowEntry> walk(Window& walker, Keep keep) {
  std::vector<WindowEntry> entries;
  const WindowHandle parent = walker.DesktopWindow();
  // Windows that are reordered while we walk can lead the walk back to a window it has
  // passed; it ends there instead of going round for ever.
  std::unordered_set<WindowHandle> visited;
  for (WindowHandle h = walker.GetChildWindow(parent); h != 0 && visited.insert(h).second;
       h = walker.NextWindow(h)) {
    walker.hwnd = h;
    const Text title = walker.GetText();
    // Emptiness is judged before trimming: a title of blanks only is listed, blank.
    if (title.empty() || !keep(walker)) continue;
    entries.push_back({h, Text(trim_spaces(title))});
  }
  return entries;
}

}  // namespace

TextView trim_spaces(TextView title) {
  const std::size_t first = title.find_first_not_of(u' ');
  if (first == TextView::npos) return {};
  const std::size_t last = title.find_last_not_of(u' ');
  return title.substr(first, last - first + 1);
}

std::vector<WindowEntry> list_windows(Window& walker) {
  return walk(walker, [](Window&) { return true; });
}

std::vector<WindowEntry> list_windows(Window& walker, WindowSystem& windows, Listing listing) {
  if (listing == Listing::Titled) return list_windows(walker);
  return walk(walker, [&](Window& window) { return is_to_type_into(window, windows); });
}

}  // namespace keyrelay::window_access
