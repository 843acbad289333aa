#include "main_window/form1.h"
#include "window_access/window.h"
#include "window_access/window_identity.h"
#include "window_access/window_list.h"
#include "window_access/window_name.h"

namespace keyrelay::main_window {
namespace {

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
    const auto listing = list_only_to_type_into_ ? window_access::Listing::ToTypeInto
                                                 : window_access::Listing::Titled;
    for (const auto& entry : window_access::list_windows(window, parts_.windows, listing)) {
      const int index = list.add(window_access::escaped(entry.title));
      // A list box takes a value for index -1 as every entry's: one entry the list could not
      // hold would make every title listed so far name that entry's window.
      if (index < 0) continue;
      list.set_value(index, entry.handle);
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

void Form1::set_list_only_to_type_into(bool on) {
  if (on == list_only_to_type_into_) return;
  list_only_to_type_into_ = on;
  cmdListWindows_Click();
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
  picked_ = window_access::identify(lWindow, parts_.windows);
  objWindow().hwnd = lWindow;
  parts_.txtHwnd.set_text(decimal(lWindow));
}

}  // namespace keyrelay::main_window
