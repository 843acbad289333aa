#include <string>
#include <unordered_set>

#include "main_window/form1.h"
#include "window_access/window.h"

namespace keyrelay {
namespace {

// Only the space character is trimmed: a title's tabs or other blanks are part of it.
TextView trim_spaces(TextView title) {
  const std::size_t first = title.find_first_not_of(u' ');
  if (first == TextView::npos) return {};
  const std::size_t last = title.find_last_not_of(u' ');
  return title.substr(first, last - first + 1);
}

// Plain decimal with a leading "-" for negatives: the form the send reads back.
Text decimal(WindowHandle handle) {
  const std::string digits = std::to_string(handle);
  return Text(digits.begin(), digits.end());
}

// Keeps the list from redrawing entry by entry, and always lets it redraw again.
class UpdateScope {
 public:
  explicit UpdateScope(ListBox& list) : list_(list) { list_.begin_update(); }
  ~UpdateScope() { list_.end_update(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  ListBox& list_;
};

}  // namespace

void Form1::cmdListWindows_Click() {
  ListBox& list = parts_.lstWindow;
  Window& window = objWindow();
  {
    const UpdateScope no_redraw(list);
    list.clear();
    const WindowHandle parent = window.DesktopWindow();
    // Windows that are reordered while we walk can lead the walk back to a window it has
    // passed; it ends there instead of going round for ever.
    std::unordered_set<WindowHandle> visited;
    for (WindowHandle h = window.GetChildWindow(parent); h != 0 && visited.insert(h).second;
         h = window.NextWindow(h)) {
      window.hwnd = h;
      const Text title = window.GetText();
      // Emptiness is judged before trimming: a title of blanks only is listed, blank.
      if (title.empty()) continue;
      const int index = list.add(trim_spaces(title));
      list.set_value(index, h);
    }
  }
  if (list.count() > 0) {
    list.set_selected(0);  // its selection-change event adopts the first window
    return;
  }
  // Nothing to list: no target either, rather than the last window the walk looked at.
  list.set_selected(-1);
  hwndSelected_ = 0;
  picked_ = {};
  window.hwnd = 0;
  parts_.txtHwnd.set_text(u"");
}

void Form1::lstWindow_Click() {
  const ListBox& list = parts_.lstWindow;
  const int index = list.selected();
  // A change that leaves nothing selected names no window; the target stays as it was.
  if (index < 0 || index >= list.count()) return;
  HwndProp(list.value(index));
}

void Form1::HwndProp(WindowHandle lWindow) {
  hwndSelected_ = lWindow;
  picked_ = delivery::identify(lWindow, parts_.windows);
  objWindow().hwnd = lWindow;
  parts_.txtHwnd.set_text(decimal(lWindow));
}

}  // namespace keyrelay
