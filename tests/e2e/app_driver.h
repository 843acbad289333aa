#pragma once
// Drives keyrelay.exe and the programs it types into from outside, as a person does: real mouse
// clicks at the controls' places on the screen and real key presses, both through SendInput.
// Results are read only where a person (or the target) could see them: control texts, list
// entries, the focus and caret, message boxes, the target's own record.

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyrelay::e2e {

// The on-screen keys by their command numbers, as a person knows them: by their captions.
namespace key {
inline constexpr int kCaps = 14, kBackspace = 26, kShift = 27, kSpace = 38, kCopy = 51,
                     kEnter = 52, kClear = 53;
// The letter key with caption `letter` ('A' to 'Z').
int letter(char letter);
// The two-character key that types `unshifted` ("1", "-", "[", ...) without a shift.
int two_character(char unshifted);
}  // namespace key

// How long to wait for something that should happen at once. Generous: a loaded two-core CI
// machine under Wine can stall for seconds; a test only waits this long when it is failing.
inline constexpr DWORD kPatienceMs = 10000;

// Polls `condition` every few milliseconds until it holds or `timeout_ms` passes.
bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms = kPatienceMs);
// Lets a moment pass, for the checks that something did NOT happen.
void settle(DWORD milliseconds);
// Answers this thread's messages for `milliseconds` (both waits above do so as they wait).
void pump(DWORD milliseconds);

// The folder that holds keyrelay.exe (the top of the build folder), with a trailing backslash.
std::wstring build_folder();

// A started program; ended (TerminateProcess) when this goes away, whatever the test's outcome.
// All programs a test starts also sit in one job that ends them if the test program dies.
class Program {
 public:
  // `command_line` is the whole command line, the program's path quoted first.
  explicit Program(const std::wstring& command_line);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  DWORD id() const { return info_.dwProcessId; }
  bool running() const;
  // A visible top-level window of this program whose title and class match (empty = any).
  HWND find_window(std::wstring_view title, std::wstring_view class_name = {}) const;
  HWND wait_for_window(std::wstring_view title, std::wstring_view class_name = {},
                       DWORD timeout_ms = kPatienceMs) const;

 private:
  PROCESS_INFORMATION info_{};
};

// Text and state of another program's windows, by message (GetWindowText would only give the
// caption the system keeps for a window of another process, not an edit control's content).
std::wstring text_of(HWND window);
std::wstring class_of(HWND window);
// The window with the keyboard focus in `window`'s thread, nullptr if none.
HWND focus_in_thread_of(HWND window);
// The selection of an edit control as [start, end).
std::pair<DWORD, DWORD> edit_selection(HWND edit);
std::vector<std::wstring> list_entries(HWND list);
int list_selection(HWND list);

// Real input, all through SendInput. Mouse events carry absolute positions, down and up in
// one call: under Wine clicks without a position get lost now and then.
void click_at(POINT screen_point);
void click(HWND window);
// The left button alone going down or up at `screen_point` (`button` is MOUSEEVENTF_LEFTDOWN
// or MOUSEEVENTF_LEFTUP), for a press held a while before its release; it too carries its
// position.
void left_button_at(POINT screen_point, DWORD button);
// A real pointer move, no button pressed (hover to press is driven this way).
void move_pointer_to(POINT screen_point);
POINT centre_of(HWND window);
// A key press; `shift` holds Shift around it.
void press_key(WORD virtual_key, bool shift = false);
// A key pressed while `modifier` (VK_CONTROL, VK_SHIFT, VK_MENU) is held.
void press_chord(WORD modifier, WORD virtual_key);
// Types digits, letters (lower case) and spaces with the keys that make them.
void type_keys(std::wstring_view text);

// The popup menu open in `owner`'s thread (class #32768), nullptr if none.
HWND open_menu_of(HWND owner);

// A message box that `owner` owns (class #32770), or nullptr.
HWND message_box_of(HWND owner);
// The message text of a message box: its one static control that holds text.
// A key press or release as the keyboard sends it, with its scan code.
INPUT key_input(WORD virtual_key, bool up);
// Puts `text` on the clipboard as Unicode text; false when the clipboard could not be had.
bool put_on_clipboard(const std::wstring& text);

std::wstring message_box_text(HWND box);
// Clicks the box's OK button and waits for it to close; false if it does not.
bool dismiss_message_box(HWND box);

// A top-level window of the test program itself: a window for the list to show, with a title
// of the test's choosing, out of keyrelay's way at the bottom left. Destroyed with the object.
class TestWindow {
 public:
  TestWindow(const std::wstring& title, bool visible);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Moves a window out of keyrelay's way, as a person arranges windows, so clicks meant for
// keyrelay never land on the target.
void move_window(HWND window, int left, int top, int width, int height);

// keyrelay.exe, started fresh: its window found by title and process, its controls by the
// identifiers the program gives them.
class Keyrelay {
 public:
  Keyrelay();
  // Ready once the window shows, is the foreground window and has the focus in Text1.
  bool ready() const { return form_ != nullptr; }
  const Program& program() const { return program_; }

  HWND form() const { return form_; }
  HWND control(std::string_view name) const;
  std::wstring text(std::string_view name) const { return text_of(control(name)); }
  std::wstring composed() const { return text("Text1"); }
  HWND focus() const { return focus_in_thread_of(form_); }

  // Clicks a control of keyrelay's window (keys by their number: click_key(20) is H).
  void click(std::string_view name) const;
  void click_key(int command) const;
  // Clicks keys in order, waiting after each until the program has taken it; false if the
  // focus did not come back into Text1 after one of them.
  bool click_keys(std::initializer_list<int> commands) const;
  // Waits until Text1 holds `expected`; true if it does.
  bool composed_becomes(std::wstring_view expected) const;
  // Scrolls the window list with its scroll arrows until entry `index` shows, and clicks it;
  // false if the entry cannot be brought into view or the click does not select it.
  bool click_list_entry(int index) const;
  // The first entry that reads `title`, -1 if none.
  int list_index_of(std::wstring_view title) const;
  // Clicks "Refresh List" and waits for the list to show an entry reading `title` (empty:
  // any list at all after the refresh).
  bool refresh_until_listed(std::wstring_view title) const;

  // Replaces what the handle box holds by typing `text` into it (digits and spaces).
  bool type_handle(std::wstring_view text) const;
  // Refreshes the list and clicks the entry that reads `title`.
  bool choose_in_list(std::wstring_view title) const;

  // Moves `window` next to keyrelay's, as a person arranges windows, so that clicks meant for
  // keyrelay never land on it when it comes to the front.
  void place_beside(HWND window) const;

  // Brings keyrelay to the front by clicking its window where no control is, as a person does.
  bool bring_to_front() const;
  // Waits until the focus is on `name`.
  bool focus_becomes(std::string_view name) const;

 private:
  void click_control(HWND control) const;

  Program program_;
  HWND form_ = nullptr;
};

// Wine's Notepad, started fresh; its text is what arrived.
class Notepad {
 public:
  Notepad();
  bool ready() const { return edit_ != nullptr; }
  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  std::wstring text() const { return text_of(edit_); }

 private:
  Program program_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

std::string narrow(std::wstring_view text);
// The handle as keyrelay shows it: decimal, signed 32-bit; and back (nullptr if not a number).
std::wstring decimal(HWND window);
HWND window_from_decimal(const std::wstring& text);
// A top-level window's title as the window system keeps it.
std::wstring title_of(HWND window);

}  // namespace keyrelay::e2e
