#include "main_window/win32/form1_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "keyboard/key_rows.h"
#include "message_placement/placement.h"
#include "main_window/win32/control_classes.h"
#include "main_window/win32/window_metrics.h"
#include "platform/win32/input_read.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_binding.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::OwnedFont;
using platform::win32::to_wide;
using platform::win32::Win32Error;

constexpr wchar_t kClassName[] = L"keyrelay.Form1";

// A mouse button or key going down: the start of a new click, whatever it lands on.
bool is_input_down(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}
}  // namespace

std::unique_ptr<Form1Window> Form1Window::create(HINSTANCE instance, const Form1Services& services,
                                                 Win32Error* failure, const FontFaces& faces) {
  const auto fail = [failure](const Win32Error& error) -> std::unique_ptr<Form1Window> {
    if (failure != nullptr) *failure = error;
    return nullptr;
  };
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  if (!GetClassInfoExW(instance, kClassName, &window_class)) {
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &Form1Window::window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), 0));
    if (window_class.hIcon == nullptr) window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    if (RegisterClassExW(&window_class) == 0) return fail(Win32Error::last(L"RegisterClassExW"));
  }

  std::unique_ptr<Form1Window> window(new Form1Window(services));
  constexpr DWORD style = WS_OVERLAPPEDWINDOW;
  constexpr DWORD ex_style = WS_EX_CONTROLPARENT;
  const int dpi = system_dpi();
  window->row_room_ = services.word_suggestions;
  const RECT frame = window_rect_for_client(dpi, 100, style, ex_style, window->row_room_);
  const std::wstring title = to_wide(layout::kWindowTitle);
  HWND hwnd = CreateWindowExW(ex_style, kClassName, title.c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, instance, window.get());
  // The error is read before `window` goes: its destructor's DestroyWindow sets another one.
  if (hwnd == nullptr) return fail(Win32Error::last(L"CreateWindowExW"));

  // The window may sit on a monitor whose DPI differs from the system's. Sized, and its fonts
  // made, before the controls exist, so each control is created once in its place and font:
  // under Wine moving 59 controls afterwards costs a twentieth of the start-up.
  const int actual = window_dpi(hwnd);
  if (actual != dpi) {
    const RECT scaled = window_rect_for_client(actual, 100, style, ex_style, window->row_room_);
    SetWindowPos(hwnd, nullptr, 0, 0, scaled.right - scaled.left, scaled.bottom - scaled.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  window->dpi_ = actual;
  window->faces_ = faces;
  window->message_font_.reset(create_message_font(actual, faces.message));
  window->times_font_.reset(create_times_font(actual, faces.times));
  if (services.rooms.make_caption_fonts) window->caption_fonts_ = services.rooms.make_caption_fonts();
  if (const auto control_failed = window->create_controls()) return fail(*control_failed);

  Form1Window& self = *window;
  const Form1Rooms& rooms = services.rooms;
  if (!rooms.make_text_box || !rooms.make_list_box || !rooms.make_notifier) {
    return fail(Win32Error(L"Form1Window::create without its controls", ERROR_INVALID_PARAMETER));
  }
  self.text1_ = rooms.make_text_box(self.control("Text1"));
  self.txt_hwnd_ = rooms.make_text_box(self.control("txtHwnd"));
  self.lst_window_ = rooms.make_list_box(self.control("lstWindow"),
                                         [&self] {
    if (self.form_) self.form_->lstWindow_Click();
  });
  if (services.rooms.make_notice) self.notice_ = services.rooms.make_notice(hwnd);
  self.notifier_ = rooms.make_notifier(hwnd, [&self](TextView message) {
    // The one notice there is tells of a copy: it appears at the copy button.
    for (const layout::ControlSpec& entry : layout::controls()) {
      if (entry.action == layout::Action::CopyToClipboard) {
        if (!self.notice_) continue;
        self.notice_->show(message, self.control(entry.name), self.message_font_.get());
      }
    }
  });
  self.form_ = std::make_unique<Form1>(Form1Parts{*self.text1_, *self.txt_hwnd_, *self.lst_window_,
                                                  *self.notifier_, services.windows, services.keys,
                                                  services.clipboard});
  // A send made with the switch ends with keyrelay in front again, as it was, once the window
  // typed into has read its keys: the next press of the switch must reach keyrelay.
  self.form_->give_front_back = [&self](WindowHandle typed_into) {
    HWND target = reinterpret_cast<HWND>(static_cast<INT_PTR>(typed_into));
    if (typed_into != 0 && IsWindow(target)) platform::win32::wait_until_input_read(target);
    if (self.hwnd_ != nullptr) SetForegroundWindow(self.hwnd_);
  };
  self.form_->Form_Load();
  return window;
}

Form1Window::Form1Window(const Form1Services& services) : services_(services) {}

Form1Window::~Form1Window() {
  suggestion_row_.reset();
  if (hwnd_ != nullptr) {
    quit_on_close = false;
    DestroyWindow(hwnd_);
  }
}

std::optional<Win32Error> Form1Window::create_controls() {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  // Created in tab order: the dialog manager's Tab order follows creation order.
  for (const layout::ControlSpec& entry : layout::controls()) {
    const ControlClass kind = control_class(entry, services_.rooms.draw_key_face != nullptr);
    const std::wstring caption = to_wide(entry.caption);
    const RECT place = placement(entry, dpi_, row_room_);
    HWND control = CreateWindowExW(kind.ex_style, kind.class_name, caption.c_str(), kind.style,
                                   place.left, place.top, place.right - place.left,
                                   place.bottom - place.top, hwnd_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout::control_id(entry))),
                                   instance, nullptr);
    if (control == nullptr) return Win32Error::last(L"CreateWindowExW");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(entry, place)), FALSE);
    controls_[static_cast<std::size_t>(entry.tab_index)] = control;
  }
  // The edit control's default limit is 32K characters; lift it (0 = the largest it allows).
  SendMessageW(control("Text1"), EM_SETLIMITTEXT, 0, 0);
  return std::nullopt;
}

HFONT Form1Window::font_for(const layout::ControlSpec& entry, const RECT& place) {
  HFONT named = (entry.font == layout::FontRole::TimesNewRoman825 ? times_font_ : message_font_).get();
  const SIZE room = caption_room(entry, place);
  if (room.cx <= 0 || room.cy <= 0 || caption_fonts_ == nullptr) return named;
  return caption_fonts_->fitting(named, to_wide(entry.caption), room);
}

void Form1Window::apply_dpi(int monitor_dpi) {
  dpi_ = monitor_dpi;
  // A notice up now was placed, and is drawn, in the font that is about to go.
  if (notice_) notice_->hide();
  // Larger keys are laid out, and their fonts made, as at a higher DPI.
  const int dpi = layout::scaled_dpi(monitor_dpi, size_percent_);
  // The old fonts stay alive until every control has been given the new ones.
  OwnedFont old_message = std::move(message_font_);
  OwnedFont old_times = std::move(times_font_);
  const std::unique_ptr<CaptionFontsRoom> old_captions = std::move(caption_fonts_);
  if (services_.rooms.make_caption_fonts) caption_fonts_ = services_.rooms.make_caption_fonts();
  message_font_.reset(create_message_font(dpi, faces_.message));
  times_font_.reset(create_times_font(dpi, faces_.times));
  HDWP positions = BeginDeferWindowPos(static_cast<int>(controls_.size()));
  for (const layout::ControlSpec& entry : layout::controls()) {
    HWND control = controls_[static_cast<std::size_t>(entry.tab_index)];
    const RECT place = placement(entry, dpi, row_room_);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(entry, place)), FALSE);
    move_control(positions, control, place);
  }
  if (positions != nullptr) EndDeferWindowPos(positions);
  if (suggestion_row_ != nullptr) suggestion_row_->place(dpi, message_font_.get());
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form1Window::set_size_percent(int percent) {
  if (!layout::is_size_percent(percent) || percent == size_percent_) return;
  size_percent_ = percent;
  fit_to_layout();
}

Text Form1Window::set_word_suggestions(bool on) {
  if (on == (suggestion_row_ != nullptr)) return {};
  if (on && word_store == nullptr) {
    make_room_for_row(false);
    return u"keyrelay has nowhere to keep learned words";
  }
  if (on && !services_.rooms.make_suggestion_row) {
    make_room_for_row(false);
    return u"keyrelay cannot show word suggestions in this window";
  }
  if (on) {
    suggestion_row_ = services_.rooms.make_suggestion_row(hwnd_, *form_, *word_store);
  } else {
    suggestion_row_.reset();
  }
  make_room_for_row(on);
  if (suggestion_row_ != nullptr) {
    suggestion_row_->place(layout::scaled_dpi(dpi_, size_percent_), message_font_.get());
  }
  return {};
}

void Form1Window::make_room_for_row(bool on) {
  if (on == row_room_) return;
  row_room_ = on;
  // Only places change: the controls below the row move and the window grows or shrinks. The
  // fonts stay as they are.
  resize_frame();
  const int dpi = layout::scaled_dpi(dpi_, size_percent_);
  HDWP positions = BeginDeferWindowPos(static_cast<int>(controls_.size()));
  for (const layout::ControlSpec& entry : layout::controls()) {
    if (entry.top < layout::kSuggestionRowTop) continue;
    const RECT place = placement(entry, dpi, on);
    HWND control = controls_[static_cast<std::size_t>(entry.tab_index)];
    move_control(positions, control, place);
  }
  if (positions != nullptr) EndDeferWindowPos(positions);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

Text Form1Window::forget_learned_words() {
  if (word_store == nullptr || !services_.rooms.forget_learned_words) return {};
  return services_.rooms.forget_learned_words(hwnd_, suggestion_row_.get(), *word_store);
}

void Form1Window::fit_to_layout() {
  resize_frame();
  apply_dpi(dpi_);
}

void Form1Window::resize_frame() {
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  const RECT frame =
      window_rect_for_client(dpi_, size_percent_, style, ex_style, row_room_);
  RECT now{};
  GetWindowRect(hwnd_, &now);
  ScreenRect place{now.left, now.top, now.left + frame.right - frame.left,
                   now.top + frame.bottom - frame.top};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    place = kept_inside(place, {work.left, work.top, work.right, work.bottom});
  }
  SetWindowPos(hwnd_, nullptr, place.left, place.top, place.width(), place.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1Window::press(const layout::ControlSpec& entry) {
  form_->click(entry);
  // CAPS and SHIFT show their state: repaint them when it changed.
  const keyboard::ComposerState& state = form_->state();
  if (state.CAPS != shown_state_.CAPS) InvalidateRect(control("Command14"), nullptr, FALSE);
  if (state.SHFT != shown_state_.SHFT) InvalidateRect(control("Command27"), nullptr, FALSE);
  shown_state_ = state;
}

void Form1Window::draw_item(const DRAWITEMSTRUCT& item) {
  const layout::ControlSpec* entry = layout::find_by_id(static_cast<int>(item.CtlID));
  if (entry == nullptr || item.CtlType != ODT_BUTTON) return;
  bool latched = false;
  if (form_ != nullptr) {
    if (entry->command == 14) latched = form_->state().CAPS == 1;
    if (entry->command == 27) latched = form_->state().SHFT == 1;
  }
  if (services_.rooms.draw_key_face) services_.rooms.draw_key_face(item, *entry, latched);
}

HWND Form1Window::control(std::string_view name) const {
  const layout::ControlSpec* entry = layout::find(name);
  if (entry == nullptr) return nullptr;
  if (layout::suggestion_index(*entry) >= 0) return GetDlgItem(hwnd_, layout::control_id(*entry));
  return controls_[static_cast<std::size_t>(entry->tab_index)];
}

bool Form1Window::owns(HWND window) const {
  return window != nullptr && (window == hwnd_ || IsChild(hwnd_, window));
}

void Form1Window::show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  // A window shown without a window manager may become the foreground window without taking
  // the keyboard focus; activating it explicitly makes both agree.
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
  SetFocus(control("Text1"));
}

bool Form1Window::pre_translate(MSG& message) {
  const bool input_down = is_input_down(message.message);
  if (input_down && notice_) notice_->hide();
  if (!owns(message.hwnd)) return false;
  if (input_down) clicks_.input_down();
  if ((message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK) &&
      message.hwnd == control("cmdSendKeys")) {
    // The checks run while the button is held, so its release types at once.
    form_->cmdSendKeys_Press();
  }
  if (message.message == WM_LBUTTONUP && message.hwnd == control("cmdSendKeys")) {
    form_->cmdSendKeys_Release();
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    // Escape anywhere in the window clicks the cancel key, also in the multi-line box, which
    // would otherwise take Escape as a request to close the window.
    press(*layout::find_command(layout::kCancelCommand));
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
    // Tab moves on in tab order everywhere, also out of the multi-line box.
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), backwards ? TRUE : FALSE);
    if (next != nullptr) {
      SetFocus(next);
      if (next == control("txtHwnd")) SendMessageW(next, EM_SETSEL, 0, -1);
    }
    return true;
  }
  // A click that a mouse button's release reports is told from a press made another way.
  releasing_ = message.message == WM_LBUTTONUP;
  const bool used = IsDialogMessageW(hwnd_, &message) != FALSE;
  releasing_ = false;
  return used;
}

void Form1Window::on_command(int id, int code) {
  const layout::ControlSpec* entry = layout::find_by_id(id);
  if (entry == nullptr) return;
  if (entry->kind == layout::ControlKind::Button && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
    // The keys drawn here report the second click of a quick pair as a double click.
    const auto report = code == BN_DOUBLECLICKED ? ButtonClicks::Report::DoubleClick
                                                  : ButtonClicks::Report::Click;
    if (!clicks_.press(id, report, releasing_)) return;
    press(*entry);
  } else if (entry->kind == layout::ControlKind::List && code == LBN_SELCHANGE) {
    form_->lstWindow_Click();
  } else if (entry->kind == layout::ControlKind::MultiLineText && code == EN_CHANGE) {
    form_->Text1_Change();
  }
}

LRESULT CALLBACK Form1Window::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = platform::win32::bound_owner<Form1Window>(hwnd, message, lparam);
  if (message == WM_NCCREATE && self != nullptr) self->hwnd_ = hwnd;
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT Form1Window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (form_ != nullptr && lparam != 0) on_command(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_DRAWITEM:
      draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_GETMINMAXINFO: {
      // Larger keys may make the window larger than the screen; the system would otherwise
      // cut it down to the screen's size and cut off the keys on the right.
      DefWindowProcW(hwnd_, message, wparam, lparam);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      const auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
      const auto ex_style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
      const RECT needed = window_rect_for_client(dpi_, size_percent_, style, ex_style, row_room_);
      limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, needed.right - needed.left);
      limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, needed.bottom - needed.top);
      return 0;
    }
    case WM_NCACTIVATE:
      // The window mostly loses the front to a send raising its target, and drawing its frame
      // as inactive right then took over a millisecond of that raise under Wine, ahead of the
      // first key. The frame is only marked for redrawing, and drawn at the loop's next turn.
      if (wparam == FALSE) {
        const LRESULT allowed = DefWindowProcW(hwnd_, message, wparam, -1);
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return allowed;
      }
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_ACTIVATE:
      // Keep the focused control across switches to other programs, as a dialog does.
      if (LOWORD(wparam) == WA_INACTIVE) {
        if (notice_) notice_->hide();
        HWND focus = GetFocus();
        if (owns(focus) && focus != hwnd_) focus_before_deactivation_ = focus;
      } else {
        HWND target = focus_before_deactivation_ != nullptr && IsWindow(focus_before_deactivation_)
                          ? focus_before_deactivation_
                          : control("Text1");
        SetFocus(target);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The system keeps the low four bits of the command for itself.
      if (on_menu_command && on_menu_command(static_cast<int>(wparam & 0xFFF0))) return 0;
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_HOTKEY:
      // While one of keyrelay's message boxes is up (the window is disabled under it), that box
      // is the window in front, and a second refusal would only stack on the first.
      if (on_hotkey && IsWindowEnabled(hwnd_)) on_hotkey(static_cast<int>(wparam));
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      apply_dpi(HIWORD(wparam));
      return 0;
    }
    case WM_DESTROY:
      if (quit_on_close) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

int run_message_loop(Form1Window& window) {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    if (window.hwnd() != nullptr && window.pre_translate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace keyrelay::main_window::win32
