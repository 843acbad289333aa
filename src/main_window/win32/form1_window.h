#pragma once
// The Win32 window Form1: creates the controls from the layout table, routes their events to
// Form1's handlers, and keeps the keyboard behaviour of a dialog (Tab, Escape, Enter).

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "main_window/button_clicks.h"
#include "main_window/form1.h"
#include "layout/layout.h"
#include "controls/toolkit.h"
#include "platform/win32/error.h"
#include "platform/win32/owners.h"
#include "prediction/word_store.h"
#include "pressing/modes.h"

namespace keyrelay::main_window::win32 {

// The row of word suggestions as the window lays it out (suggestion_row/win32): made when the
// option goes on, shown by Form1 while it lives.
class SuggestionRowRoom {
 public:
  virtual ~SuggestionRowRoom() = default;
  // Places the row's buttons at `dpi` (the keys' size included) in the window's `font`.
  virtual void place(int dpi, HFONT font) = 0;
};

// The notice a copy shows on its button (copy_notice/win32).
class NoticeRoom {
 public:
  virtual ~NoticeRoom() = default;
  // Shows `text` in `font` over the middle of `anchor`, a control of the form, for a moment; a
  // notice already up gives way to it.
  virtual void show(TextView text, HWND anchor, HFONT font) = 0;
  // Ends it now: a key or mouse button went down, the form lost the front, or its font goes.
  virtual void hide() = 0;
};

// Fonts that keep every caption whole where a font the layout names is missing
// (keycaps/win32): made anew with the window's fonts, at each DPI.
class CaptionFontsRoom {
 public:
  virtual ~CaptionFontsRoom() = default;
  // The font for a control showing `caption` ("&&" for an ampersand) in `room` pixels: `font`
  // itself when the caption fits, else a smaller one kept by this object.
  virtual HFONT fitting(HFONT font, std::wstring_view caption, SIZE room) = 0;
};

// What the window's rooms do on Win32 where the window needs them, put together by the
// program (app/window_rooms), since one room's win32/ adapter does not include another's.
struct Form1Rooms {
  // The controls Form1 works through, over the window's own (controls/win32). Required.
  std::function<std::unique_ptr<TextBox>(HWND edit)> make_text_box;
  // `on_selection_change`: the user's selection, or the program's, changed.
  std::function<std::unique_ptr<ListBox>(HWND list, std::function<void()> on_selection_change)>
      make_list_box;
  // `show_notice`: where a notice shows, which the window knows.
  std::function<std::unique_ptr<Notifier>(HWND owner, std::function<void(TextView)> show_notice)>
      make_notifier;
  // Paints the face of a key the window draws itself (keycaps/keycaps.h says which);
  // `latched` shows CAPS on or a shift pending. Unset: every key is a plain button.
  std::function<void(const DRAWITEMSTRUCT& item, const layout::ControlSpec& entry, bool latched)>
      draw_key_face;
  // Makes an empty set of caption fonts. Unset: every caption in the font the layout names.
  std::function<std::unique_ptr<CaptionFontsRoom>()> make_caption_fonts;
  // Makes the notice of the form `form`. Unset: a copy says nothing.
  std::function<std::unique_ptr<NoticeRoom>(HWND form)> make_notice;
  // Makes the row in `form`, handed to `form1` until it goes away. Unset: no row.
  std::function<std::unique_ptr<SuggestionRowRoom>(HWND form, Form1& form1,
                                                   prediction::WordStore& store)>
      make_suggestion_row;
  // Asks, and on Yes forgets every learned word: in `row` while it is on, in `store` always.
  // Empty when done or answered No; otherwise the problem.
  std::function<Text(HWND owner, SuggestionRowRoom* row, prediction::WordStore& store)>
      forget_learned_words;
};

struct Form1Services {
  WindowSystem& windows;
  KeySink& keys;
  Clipboard& clipboard;
  // The stored options have the row of word suggestions on: the controls are made in their
  // places below it, which under Wine costs far less than moving them there afterwards.
  bool word_suggestions = false;
  Form1Rooms rooms;
};

// The faces of the layout's two fonts. Tests name faces that are missing, or wider than the
// named ones, to see each caption kept whole in whatever the system falls back to.
struct FontFaces {
  std::wstring message;  // empty: the system's message font
  std::wstring times = L"Times New Roman";
};

class Form1Window {
 public:
  // Creates the window hidden and runs its load event; nullptr if the window cannot be made,
  // and then `failure` (when given) names the call that failed and the system's reason, read
  // straight after that call.
  static std::unique_ptr<Form1Window> create(HINSTANCE instance, const Form1Services& services,
                                             platform::win32::Win32Error* failure = nullptr,
                                             const FontFaces& faces = {});
  ~Form1Window();
  Form1Window(const Form1Window&) = delete;
  Form1Window& operator=(const Form1Window&) = delete;

  // Shows the window, makes it the active one and puts the focus into Text1.
  void show(int show_command);

  // Keyboard handling that the window does before the focused control sees a key; true when
  // the message was used up. Call it for every message the loop takes.
  bool pre_translate(MSG& message);

  HWND hwnd() const { return hwnd_; }
  HWND control(std::string_view name) const;
  Form1& form() { return *form_; }
  int dpi() const { return dpi_; }

  // Keys and window at 100, 125, 150 or 200 % of their size, on top of the monitor's DPI: the
  // window rescales as it does for a DPI change, keeps its top-left corner and stays on the
  // monitor's work area. Other values are ignored.
  void set_size_percent(int percent);
  int size_percent() const { return size_percent_; }
  // The row of word suggestions above the keys: the window grows by its height and the keys
  // and everything below them move down (suggestion_row/win32). Empty when done.
  Text set_word_suggestions(bool on);
  bool word_suggestions() const { return suggestion_row_ != nullptr; }
  // Moves the controls below the row to where they stand with it `on`, and sizes the window.
  void make_room_for_row(bool on);
  // Asks the user, and on Yes forgets every learned word. Empty when done or not asked for.
  Text forget_learned_words();
  // Resting the pointer on a button for `period_ms` presses it; 0 turns this off. Carried out,
  // as scanning is, by `press_modes` (pressing/win32), which the program attaches once the
  // window exists.
  void set_hover_ms(int period_ms) {
    if (press_modes != nullptr) press_modes->set_hover_ms(period_ms);
  }
  int hover_ms() const { return press_modes != nullptr ? press_modes->hover_ms() : 0; }
  // Scanning with one switch, the highlight moving every `step_ms`; 0 turns this off.
  void set_scan_ms(int step_ms) {
    if (press_modes != nullptr) press_modes->set_scan_ms(step_ms);
    form_->set_scanning(scan_ms() > 0);
  }
  int scan_ms() const { return press_modes != nullptr ? press_modes->scan_ms() : 0; }
  pressing::PressModes* press_modes = nullptr;
  // Where the learned words of the word suggestions are kept; the program sets it (the file
  // adapter of prediction/win32) before the options take effect.
  prediction::WordStore* word_store = nullptr;

  // Commands of the window menu that are not the system's own (win32/window_menu); returns
  // true when it carried the command out.
  std::function<bool(int command)> on_menu_command;
  // A hotkey registered for this window was pressed (WM_HOTKEY), with its number.
  std::function<void(int id)> on_hotkey;

  // When set, closing the window ends the thread's message loop (the program's behaviour);
  // tests that create several windows turn it off.
  bool quit_on_close = true;

 private:
  explicit Form1Window(const Form1Services& services);
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  // The failed call, if a control could not be made.
  std::optional<platform::win32::Win32Error> create_controls();
  void apply_dpi(int dpi);
  // Sizes the window to the layout at the current size, DPI and row, on the monitor, and lays
  // the controls out anew.
  void fit_to_layout();
  // The same for the window's frame alone.
  void resize_frame();
  // The control's font at its place: the one the layout names, or a smaller one where the
  // caption would not fit in it.
  HFONT font_for(const layout::ControlSpec& entry, const RECT& place);
  void on_command(int id, int code);
  // Every press of a button, whether clicked, hovered or by Escape, goes through here.
  void press(const layout::ControlSpec& entry);
  void draw_item(const DRAWITEMSTRUCT& item);
  bool owns(HWND window) const;

  Form1Services services_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  int size_percent_ = 100;
  keyboard::ComposerState shown_state_;  // what CAPS and SHIFT show now
  std::array<HWND, 59> controls_{};
  platform::win32::OwnedFont message_font_;
  platform::win32::OwnedFont times_font_;
  FontFaces faces_;
  std::unique_ptr<CaptionFontsRoom> caption_fonts_;
  HWND focus_before_deactivation_ = nullptr;
  std::unique_ptr<TextBox> text1_;
  std::unique_ptr<TextBox> txt_hwnd_;
  std::unique_ptr<ListBox> lst_window_;
  std::unique_ptr<Notifier> notifier_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<NoticeRoom> notice_;
  ButtonClicks clicks_;
  bool releasing_ = false;  // a mouse button's release is being handled
  std::unique_ptr<SuggestionRowRoom> suggestion_row_;
  bool row_room_ = false;  // the layout leaves the row's room above the keys
};

// The program's message loop; returns the exit code of WM_QUIT.
int run_message_loop(Form1Window& window);

}  // namespace keyrelay::main_window::win32
