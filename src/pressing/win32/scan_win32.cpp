#include "pressing/win32/scan_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "platform/win32/wait.h"
#include "pressing/win32/press_win32.h"

namespace keyrelay::pressing::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x5343;
constexpr UINT_PTR kListSubclassId = 0x534C;

// The window that scans on this thread: the thread's message hook has no other way to it.
thread_local ScanWin32* scanning = nullptr;

ScanPress::Millis now_ms() { return static_cast<ScanPress::Millis>(GetTickCount64()); }

// The switch, taken in the hook, is carried out from the form's own queue: a press may run a
// send and show a message box, and a hook must not run a modal loop of its own.
UINT switch_message() {
  static const UINT message = RegisterWindowMessageW(L"keyrelay.ScanSwitch");
  return message;
}

bool is_switch_key(WPARAM key) { return key == VK_SPACE || key == VK_RETURN; }

RECT rect_in(HWND form, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct BoxSearch {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK find_box(HWND window, LPARAM search_value) {
  auto* search = reinterpret_cast<BoxSearch*>(search_value);
  wchar_t class_name[8]{};
  GetClassNameW(window, class_name, 8);
  if (lstrcmpW(class_name, L"#32770") == 0 && GetWindow(window, GW_OWNER) == search->owner &&
      IsWindowVisible(window) && IsWindowEnabled(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ScanWin32::ScanWin32(HWND form, PressTargets targets)
    : form_(form), targets_(std::move(targets)), frame_(form) {
  SetWindowSubclass(form_, &ScanWin32::form_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ScanWin32::~ScanWin32() {
  set_step(0);
  if (IsWindow(form_)) RemoveWindowSubclass(form_, &ScanWin32::form_proc, kSubclassId);
}

void ScanWin32::set_step(int step_ms) {
  const bool was_on = scan_.on();
  scan_.set_step(step_ms, now_ms());
  if (scan_.on() && !was_on) {
    if (scanning == nullptr) {
      hook_ = SetWindowsHookExW(WH_GETMESSAGE, &ScanWin32::message_hook, nullptr, GetCurrentThreadId());
      scanning = this;
    }
    SetTimer(form_, kTimerId, kTickMs, nullptr);
    space_list(true);
    refresh_groups();
    scan_.start_over(now_ms());
    draw();
  } else if (!scan_.on() && was_on) {
    if (scanning == this) {
      UnhookWindowsHookEx(hook_);
      hook_ = nullptr;
      scanning = nullptr;
    }
    if (IsWindow(form_)) KillTimer(form_, kTimerId);
    frame_.hide();
    drawn_.clear();
    space_list(false);
  }
}

int ScanWin32::frame_width() const {
  RECT client{};
  GetClientRect(form_, &client);
  return std::max(3, targets_.client_height > 0 ? MulDiv(targets_.frame_width, client.bottom, targets_.client_height)
                                                : 3);
}

void ScanWin32::space_list(bool on) {
  if (on) {
    HWND list = GetDlgItem(form_, list_id());
    if (list == nullptr || spaced_list_ != nullptr) return;
    spaced_list_ = list;
    list_plain_height_ = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    list_spaced_height_ = 0;
    SetWindowSubclass(list, &ScanWin32::list_proc, kListSubclassId, reinterpret_cast<DWORD_PTR>(this));
    keep_list_spaced();
    return;
  }
  if (spaced_list_ == nullptr) return;
  if (IsWindow(spaced_list_)) {
    RemoveWindowSubclass(spaced_list_, &ScanWin32::list_proc, kListSubclassId);
    if (static_cast<int>(SendMessageW(spaced_list_, LB_GETITEMHEIGHT, 0, 0)) == list_spaced_height_) {
      SendMessageW(spaced_list_, LB_SETITEMHEIGHT, 0, MAKELPARAM(list_plain_height_, 0));
    }
    InvalidateRect(spaced_list_, nullptr, TRUE);
  }
  spaced_list_ = nullptr;
}

void ScanWin32::keep_list_spaced() {
  if (spaced_list_ == nullptr || !IsWindow(spaced_list_)) return;
  const int now = static_cast<int>(SendMessageW(spaced_list_, LB_GETITEMHEIGHT, 0, 0));
  // A new font (the keys' size changed) sets the list's own height again: space from that one.
  if (now != list_spaced_height_) list_plain_height_ = now;
  const int gap = frame_width() + 1;
  const int spaced = list_plain_height_ + 2 * gap;
  if (now == spaced && gap == list_gap_) return;
  list_gap_ = gap;
  list_spaced_height_ = spaced;
  SendMessageW(spaced_list_, LB_SETITEMHEIGHT, 0, MAKELPARAM(spaced, 0));
  InvalidateRect(spaced_list_, nullptr, TRUE);
}

LRESULT CALLBACK ScanWin32::list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                      DWORD_PTR self_value) {
  auto* self = reinterpret_cast<ScanWin32*>(self_value);
  if (message == WM_ERASEBKGND) return 1;  // WM_PAINT below fills it
  if (message == WM_PAINT && wparam == 0) {
    // The list paints itself into a DC whose origin stands a gap in and down, on a background
    // filled first: its text comes out clear of the frame inside each entry.
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(list), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
    POINT before{};
    SetViewportOrgEx(dc, self->list_gap_, self->list_gap_, &before);
    DefSubclassProc(list, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
    EndPaint(list, &paint);
    return 0;
  }
  const LRESULT result = DefSubclassProc(list, message, wparam, lparam);
  switch (message) {
    // The list draws a change of its selection, focus or contents straight away, outside
    // WM_PAINT and so without the gap: it is drawn again at once, with it.
    case LB_SETCURSEL: case LB_SETTOPINDEX: case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING:
    case LB_RESETCONTENT: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_KEYDOWN: case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: case WM_MOUSEWHEEL: case WM_VSCROLL: case WM_SETFONT: case WM_SIZE:
      InvalidateRect(list, nullptr, FALSE);
      UpdateWindow(list);
      break;
    default:
      break;
  }
  return result;
}

void ScanWin32::set_order(ScanOrder order) {
  if (order == order_) return;
  order_ = order;
  if (!scan_.on()) return;
  refresh_groups();
  scan_.start_over(now_ms());
  draw();
}

int ScanWin32::list_id() const {
  for (const ScanGroup& group : targets_.groups) {
    if (group.list != 0) return group.list;
  }
  return 0;
}

bool ScanWin32::can_scan() const {
  // Paused during a press (a send runs inside it), while a message box of the window's own is
  // up, and while another window is in front: the switch reaches keyrelay only when it is.
  return !pressing_ && IsWindowEnabled(form_) && IsWindowVisible(form_) && !IsIconic(form_) &&
         GetForegroundWindow() == form_;
}

void ScanWin32::refresh_groups() {
  keep_list_spaced();
  std::vector<ScanPress::Group> groups;
  for (const ScanGroup& target : targets_.groups) {
    ScanPress::Group group;
    if (target.list != 0) {
      HWND list = GetDlgItem(form_, target.list);
      if (list == nullptr || !IsWindowVisible(list)) continue;
      const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
      const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
      group.key = target.list;
      for (int entry = std::max(selected, 0); entry < count; ++entry) group.items.push_back(entry);
    } else if (!target.buttons.empty()) {
      // A row the window does not show (the suggestions, when they are off) is no group.
      group.key = target.buttons.front();
      for (int id : target.buttons) {
        HWND button = GetDlgItem(form_, id);
        if (button != nullptr && IsWindowVisible(button)) group.items.push_back(id);
      }
    }
    groups.push_back(std::move(group));
  }
  if (order_ == ScanOrder::Likeliest && likely_) {
    groups = likeliest_first(std::move(groups), likely_(), targets_.suggestion_row);
  }
  scan_.set_groups(std::move(groups), now_ms());
}

void ScanWin32::tick() {
  if (!scan_.on() || !can_scan()) return;
  refresh_groups();
  scan_.tick(now_ms());
  draw();
}

void ScanWin32::on_switch() {
  if (!scan_.on() || pressing_) return;
  refresh_groups();
  const auto press = scan_.press(now_ms());
  if (press) carry_out(*press);
  if (IsWindow(form_)) draw();
}

void ScanWin32::carry_out(const ScanPress::Press& press) {
  frame_.hide();
  drawn_.clear();
  pressing_ = true;
  const bool is_entry = press.group == list_id();
  if (is_entry) {
    choose_list_entry(form_, press.group, press.item);
  } else {
    press_button(form_, press.item);
  }
  pressing_ = false;
  if (!IsWindow(form_) || !scan_.on()) return;
  const auto& again = targets_.start_over_after;
  if (!is_entry && std::find(again.begin(), again.end(), press.item) != again.end()) {
    // The send itself gave keyrelay the front back once its target had read the keys
    // (send_flow's after-send step): scanning starts from the top.
    scan_.start_over(now_ms());
  }
  refresh_groups();
}

void ScanWin32::draw() {
  const ScanPress::Highlight at = scan_.highlight();
  if (at.group < 0 || !IsWindowVisible(form_)) {
    frame_.hide();
    drawn_.clear();
    return;
  }
  const ScanPress::Group& group = scan_.groups()[static_cast<std::size_t>(at.group)];
  std::vector<RECT> around;
  bool inside = false;
  if (group.key == list_id()) {
    HWND list = GetDlgItem(form_, group.key);
    if (at.item < 0) {
      around.push_back(rect_in(form_, list));
    } else {
      const int entry = group.items[static_cast<std::size_t>(at.item)];
      // The highlighted entry is scrolled into sight.
      RECT client{};
      GetClientRect(list, &client);
      const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
      const auto height = std::max(1, static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)));
      const int shown = std::max(1, static_cast<int>(client.bottom / height));
      if (entry < top || entry >= top + shown) {
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, entry - shown + 1)), 0);
      }
      RECT item{};
      SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item));
      // The whole entry, from side to side of the list, inside its client area.
      item.left = client.left;
      item.right = client.right;
      item.bottom = std::min(item.bottom, client.bottom);
      MapWindowPoints(list, form_, reinterpret_cast<POINT*>(&item), 2);
      around.push_back(item);
      inside = true;
    }
  } else if (at.item >= 0) {
    around.push_back(rect_in(form_, GetDlgItem(form_, group.items[static_cast<std::size_t>(at.item)])));
  } else if (group.key <= kLikelyGroupKey) {
    // The likeliest keys are framed where they stand, each on its own.
    for (int id : group.items) around.push_back(rect_in(form_, GetDlgItem(form_, id)));
  } else {
    // A group is framed line by line: one frame round each line of its buttons.
    for (int id : group.items) {
      const RECT rect = rect_in(form_, GetDlgItem(form_, id));
      auto line = std::find_if(around.begin(), around.end(), [&](const RECT& r) { return r.top == rect.top; });
      if (line == around.end()) {
        around.push_back(rect);
      } else {
        UnionRect(&*line, &*line, &rect);
      }
    }
  }
  const int width = frame_width();
  const bool same = width == drawn_width_ && around.size() == drawn_.size() &&
                    std::equal(around.begin(), around.end(), drawn_.begin(), [](const RECT& a, const RECT& b) {
                      return EqualRect(&a, &b) != FALSE;
                    });
  if (same) return;
  if (inside) {
    frame_.show_inside(around.front(), width);
  } else {
    frame_.show(around, width);
  }
  drawn_ = around;
  drawn_width_ = width;
}

HWND ScanWin32::message_box() const {
  BoxSearch search{form_};
  EnumThreadWindows(GetCurrentThreadId(), &find_box, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ScanWin32::answer_message_box() {
  HWND box = message_box();
  if (box == nullptr || !scan_.take_switch(now_ms())) return;
  const auto default_id = static_cast<DWORD>(SendMessageW(box, DM_GETDEFID, 0, 0));
  const int id = HIWORD(default_id) == DC_HASDEFID ? LOWORD(default_id) : IDOK;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

bool ScanWin32::take(const MSG& message) {
  const bool key_down = message.message == WM_KEYDOWN && is_switch_key(message.wParam);
  const bool key_rest = (message.message == WM_KEYUP && is_switch_key(message.wParam)) ||
                        (message.message == WM_CHAR && (message.wParam == L' ' || message.wParam == L'\r'));
  const bool click = message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK;
  const bool click_up = message.message == WM_LBUTTONUP;
  if (message.hwnd == nullptr || !(key_down || key_rest || click || click_up)) return false;
  // A held key repeats its key-down; the switch presses once however long it is held.
  const bool repeat = key_down && (message.lParam & (1 << 30)) != 0;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (root != form_ && root == message_box()) {
    // Space and Enter press the box's default button by themselves; a tremor's do not.
    if (key_down) return repeat || !scan_.take_switch(now_ms());
    if (click) answer_message_box();
    return click || click_up;
  }
  // The window menu takes Enter and Space as it always does, so scanning can be turned off.
  if (root != form_ || pressing_ || in_menu_) return false;
  if ((key_down && !repeat) || click) {
    // The click that brought the window to the front only starts the scan from the top.
    constexpr ScanPress::Millis kActivatingClickMs = 500;
    if (click && activated_by_click_ && now_ms() - activated_at_ < kActivatingClickMs) {
      activated_by_click_ = false;
    } else {
      PostMessageW(form_, switch_message(), 0, 0);
    }
  }
  return true;
}

LRESULT CALLBACK ScanWin32::message_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && wparam == PM_REMOVE && scanning != nullptr) {
    auto* message = reinterpret_cast<MSG*>(lparam);
    if (scanning->take(*message)) message->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK ScanWin32::form_proc(HWND form, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR, DWORD_PTR self_value) {
  auto* self = reinterpret_cast<ScanWin32*>(self_value);
  if (message == WM_TIMER && wparam == kTimerId) {
    self->tick();
    return 0;
  }
  if (message == switch_message()) {
    self->on_switch();
    return 0;
  }
  if (message == WM_SETCURSOR && self->scan_.on() && LOWORD(lparam) == static_cast<WORD>(HTERROR) &&
      HIWORD(lparam) == WM_LBUTTONDOWN) {
    // A click on the window while its message box is up: the switch answers the box.
    self->answer_message_box();
    return TRUE;
  }
  if (message == WM_ENTERMENULOOP) self->in_menu_ = true;
  if (message == WM_EXITMENULOOP) self->in_menu_ = false;
  const LRESULT result = DefSubclassProc(form, message, wparam, lparam);
  if (message == WM_ACTIVATE && self->scan_.on() && LOWORD(wparam) != WA_INACTIVE) {
    self->activated_by_click_ = LOWORD(wparam) == WA_CLICKACTIVE;
    self->activated_at_ = now_ms();
    self->scan_.start_over(now_ms());
    self->refresh_groups();
    self->draw();
  }
  return result;
}

}  // namespace keyrelay::pressing::win32
