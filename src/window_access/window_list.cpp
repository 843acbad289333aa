#include "window_access/window_list.h"

#include <unordered_set>

#include "window_access/window.h"

namespace keyrelay::window_access {

TextView trim_spaces(TextView title) {
  const std::size_t first = title.find_first_not_of(u' ');
  if (first == TextView::npos) return {};
  const std::size_t last = title.find_last_not_of(u' ');
  return title.substr(first, last - first + 1);
}

std::vector<WindowEntry> list_windows(Window& walker) {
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
    if (title.empty()) continue;
    entries.push_back({h, Text(trim_spaces(title))});
  }
  return entries;
}

}  // namespace keyrelay::window_access
