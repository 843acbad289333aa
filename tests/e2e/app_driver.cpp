/*
 * Drives programs from outside for the tests: it starts them, finds their windows, reads controls
 * through window messages and acts on them with mouse and key events from SendInput. SendInput
 * aims at the screen and the focus, not at a window, so the steps that build on each other confirm
 * the focus, selection or text through wait_until before going on. wait_until polls its condition
 * and lets pump answer the test thread's own messages in between. Keyrelay and Notepad each start
 * a Program and store their window handles only once the expected windows are there.
 */
#include "e2e/app_driver.h"

#include <algorithm>
#include <cwchar>

#include "layout/layout.h"
#include "support/win32/desktop.h"

namespace keyrelay::e2e {

namespace layout = main_window::layout;
namespace {

// Every program a test starts joins this job; closing the last handle to it (also when the test
// program itself dies) ends them all, so nothing outlives the test run.
HANDLE test_job() {
  // Created at the first call and shared by every Program. Nothing here closes the handle, so the
  // system does when the test process ends, and that sets off the kill-on-close limit.
  static HANDLE job = [] {
    HANDLE created = CreateJobObjectW(nullptr, nullptr);
    if (created != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    // May be null; the Program constructor then starts its process outside any job.
    return created;
  }();
  return job;
}

// Input and result of one EnumWindows pass. An empty title or class name matches any window, and
// `found` stays null when nothing fits. The views are only borrowed, so their text must outlive
// the pass.
struct WindowQuery {
  DWORD process;
  std::wstring_view title;
  std::wstring_view class_name;
  HWND found;
};

// Returning TRUE goes on to the next window, FALSE ends the enumeration with the match stored.
BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
  auto& query = *reinterpret_cast<WindowQuery*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // The process is checked first: text_of sends messages that can wait on a hung program, so only
  // windows of the wanted process should ever get that far.
  if (process != query.process || !IsWindowVisible(window)) return TRUE;
  if (!query.class_name.empty() && class_of(window) != query.class_name) return TRUE;
  if (!query.title.empty() && text_of(window) != query.title) return TRUE;
  query.found = window;
  return FALSE;
}

struct OwnedQuery {
  HWND owner;
  HWND found;
};

// A message box is a top-level window of the system's dialog class #32770, tied to its form by
// ownership and not as a child, hence the test of GW_OWNER.
BOOL CALLBACK match_message_box(HWND window, LPARAM parameter) {
  auto& query = *reinterpret_cast<OwnedQuery*>(parameter);
  if (GetWindow(window, GW_OWNER) == query.owner && IsWindowVisible(window) &&
      class_of(window) == L"#32770") {
    query.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

INPUT key_input(WORD virtual_key, bool up) { return testing::key_event(virtual_key, up); }

// CF_UNICODETEXT wants movable global memory ending in a null, so "abc" takes four wchar_t.
// Returns false without a second try if another program holds the clipboard open.
bool put_on_clipboard(const std::wstring& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return false;
  auto* locked = static_cast<wchar_t*>(GlobalLock(memory));
  if (locked == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::copy(text.begin(), text.end(), locked);
  locked[text.size()] = L'\0';
  GlobalUnlock(memory);
  bool put = false;
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    // The clipboard owns the memory only once it has taken it.
    put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
  }
  // After a successful SetClipboardData the system owns the block and it must not be freed here;
  // in the other cases it is still ours.
  if (!put) GlobalFree(memory);
  return put;
}

namespace key {
// Key number of a capital letter: its place in kRows plus one, so Q is 1, A is 15 and Z is 28. The
// underscores hold the places of keys that are not letters, so '_' itself must be turned away.
// Returns 0 for no such key, lower-case letters included.
int letter(char letter) {
  static constexpr std::string_view kRows = "QWERTYUIOP____ASDFGHJKL____ZXCVBNM";
  const std::size_t at = kRows.find(letter);
  return at == std::string_view::npos || letter == '_' ? 0 : static_cast<int>(at) + 1;
}
// Key number of a key with two characters, looked up by the one typed without Shift. The top row
// runs on from 39: '1' is 39, '0' is 48 and '=' is 50. The other keys fall into gaps that letter()
// leaves, such as 11 to 13 after P. Returns 0 for no such key.
int two_character(char unshifted) {
  static constexpr std::string_view kKeys = "1234567890-=";
  if (const std::size_t at = kKeys.find(unshifted); at != std::string_view::npos) {
    return 39 + static_cast<int>(at);
  }
  switch (unshifted) {
    case '[': return 11;
    case ']': return 12;
    case '\\': return 13;
    case ';': return 24;
    case '\'': return 25;
    case ',': return 35;
    case '.': return 36;
    case '/': return 37;
    default: return 0;
  }
}
}  // namespace key

void pump(DWORD milliseconds) {
  // Windows of the test's own (stand-in targets) must answer what other programs send them.
  const DWORD start = GetTickCount();
  // Empties the queue, then sleeps until a new message or the end of the time. The queue is
  // emptied at least once, even for 0 milliseconds.
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The unsigned difference stays right when the tick count wraps round to zero.
    const DWORD passed = GetTickCount() - start;
    if (passed >= milliseconds) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
  }
}

// Checks the condition at least once, even with a timeout of 0. Time spent inside the condition
// counts too, so a slow one can overrun the timeout.
bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    // One last look when the time is up, so a state reached since the check above still counts.
    if (GetTickCount() - start >= timeout_ms) return condition();
    pump(10);
  }
  return true;
}

void settle(DWORD milliseconds) { pump(milliseconds); }

std::wstring build_folder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // The test program sits in tests/e2e below the build folder.
  for (int up = 0; up < 3; ++up) folder = folder.substr(0, folder.find_last_of(L"\\/"));
  return folder + L"\\";
}

// Starts the program suspended, so that it is in the job before it runs any code or starts a
// process of its own.
Program::Program(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, so it gets a copy.
  std::wstring mutable_line = command_line;
  if (!CreateProcessW(nullptr, mutable_line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &info_)) {
    // A null process handle marks a failed start; running() and the destructor test for it.
    info_ = {};
    return;
  }
  if (test_job() != nullptr) AssignProcessToJobObject(test_job(), info_.hProcess);
  ResumeThread(info_.hThread);
}

// TerminateProcess returns before the process is gone, so wait up to five seconds for its end;
// otherwise its windows could still be there for the next test.
Program::~Program() {
  if (info_.hProcess == nullptr) return;
  TerminateProcess(info_.hProcess, 1);
  WaitForSingleObject(info_.hProcess, 5000);
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

// A process handle is signalled once the process ends, so a wait of zero that times out means it
// is still alive.
bool Program::running() const {
  return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Program::find_window(std::wstring_view title, std::wstring_view class_name) const {
  WindowQuery query{info_.dwProcessId, title, class_name, nullptr};
  EnumWindows(&match_window, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Returns null if no visible window fits in time. A program that has already ended does not cut
// the wait short: the condition just stays false until the timeout.
HWND Program::wait_for_window(std::wstring_view title, std::wstring_view class_name,
                              DWORD timeout_ms) const {
  HWND found = nullptr;
  wait_until([&] { return running() && (found = find_window(title, class_name)) != nullptr; },
             timeout_ms);
  return found;
}

// Sends the messages itself because GetWindowTextW does not fetch the text of a control in another
// process. The timeout keeps a hung program from hanging the test, and "<no answer>" then shows up
// in the failed comparison.
std::wstring text_of(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kPatienceMs, &length)) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, kPatienceMs, &copied);
  // Cut to what was really copied: this drops the room for the null and allows for text that got
  // shorter between the two messages.
  text.resize(copied);
  return text;
}

std::wstring class_of(HWND window) {
  wchar_t name[256]{};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

// GetFocus would only tell about the calling thread, so the focus is asked for by the thread that
// owns `window`.
HWND focus_in_thread_of(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Start and end of the selection. A result of 0x00050002 means from 2 to 5. Each end has only 16
// bits, so this holds for positions up to 65535.
std::pair<DWORD, DWORD> edit_selection(HWND edit) {
  // Both ends in the result itself: pointers into this process would mean nothing there.
  const auto both = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
  return {LOWORD(both), HIWORD(both)};
}

// LB_ERR is negative: as a count it gives an empty list, as a length or copy result an empty
// entry, so the positions still match those of the list box.
std::vector<std::wstring> list_entries(HWND list) {
  std::vector<std::wstring> entries;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring entry(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const auto copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i),
                                     reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    entries.push_back(entry);
  }
  return entries;
}

// Gives -1 (LB_ERR) when no entry is selected.
int list_selection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

namespace {

// SendInput's absolute coordinates run from 0 to 65535 across the primary screen. Adding half the
// divisor rounds to the nearest step instead of down: on a screen 1024 wide, x = 512 becomes 32800
// and the last pixel, 1023, becomes exactly 65535.
INPUT pointer_move(POINT point) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((point.x * 65535 + (width - 1) / 2) / (width - 1));
  input.mi.dy = static_cast<LONG>((point.y * 65535 + (height - 1) / 2) / (height - 1));
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

}  // namespace

void move_pointer_to(POINT point) {
  INPUT input = pointer_move(point);
  SendInput(1, &input, sizeof(INPUT));
}

POINT centre_of(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Press and release each carry the position as well, and one SendInput call keeps other input from
// slipping in between, so both land on the same point.
void click_at(POINT point) {
  INPUT inputs[3]{pointer_move(point), pointer_move(point), pointer_move(point)};
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

// Sends half a click: `button` is the mouse event flag for the press or the release. The caller
// has to send the matching other half, or the button stays down.
void left_button_at(POINT point, DWORD button) {
  INPUT inputs[2]{pointer_move(point), pointer_move(point)};
  inputs[1].mi.dwFlags |= button;
  SendInput(2, inputs, sizeof(INPUT));
}

void click(HWND window) { click_at(centre_of(window)); }

// Sent as one batch, so no other input gets between Shift and the key; Shift goes down first and
// comes up last.
void press_key(WORD virtual_key, bool shift) {
  std::vector<INPUT> inputs;
  if (shift) inputs.push_back(key_input(VK_SHIFT, false));
  inputs.push_back(key_input(virtual_key, false));
  inputs.push_back(key_input(virtual_key, true));
  if (shift) inputs.push_back(key_input(VK_SHIFT, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void press_chord(WORD modifier, WORD virtual_key) {
  const INPUT inputs[] = {key_input(modifier, false), key_input(virtual_key, false),
                          key_input(virtual_key, true), key_input(modifier, true)};
  SendInput(4, const_cast<INPUT*>(inputs), sizeof(INPUT));
}

// Only for lower-case letters, digits and spaces. Shift is not pressed, so a capital is typed like
// its small letter, and other characters are taken as key codes they don't stand for: '.' is 0x2E,
// the code of Delete.
void type_keys(std::wstring_view text) {
  for (wchar_t c : text) {
    if (c >= L'a' && c <= L'z') {
      press_key(static_cast<WORD>(c - L'a' + 'A'));
    } else {
      press_key(static_cast<WORD>(c));  // digits and space share their virtual-key codes
    }
  }
}

namespace {

struct MenuQuery {
  DWORD thread;
  HWND found;
};

// An open popup menu is a window of the system class #32768. It is matched by the thread that
// shows it.
BOOL CALLBACK match_menu(HWND window, LPARAM parameter) {
  auto& query = *reinterpret_cast<MenuQuery*>(parameter);
  if (GetWindowThreadProcessId(window, nullptr) == query.thread && IsWindowVisible(window) &&
      class_of(window) == L"#32768") {
    query.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND open_menu_of(HWND owner) {
  MenuQuery query{GetWindowThreadProcessId(owner, nullptr), nullptr};
  EnumWindows(&match_menu, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Looks once and returns null if no box is open; waiting for one to appear is up to the caller.
HWND message_box_of(HWND owner) {
  OwnedQuery query{owner, nullptr};
  EnumWindows(&match_message_box, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// Returns the first Static child that has text. An icon in the box is a Static too, but its text
// is empty, so it is passed over.
std::wstring message_box_text(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (class_of(child) != L"Static") continue;
    std::wstring text = text_of(child);
    if (!text.empty()) return text;
  }
  return {};
}

// Clicks the last button among the box's children, which is OK in a box with just that button.
// Returns true only once the box is gone or hidden.
bool dismiss_message_box(HWND box) {
  HWND ok = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (class_of(child) == L"Button") ok = child;
  }
  if (ok == nullptr) return false;
  click(ok);
  return wait_until([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

TestWindow::TestWindow(const std::wstring& title, bool visible) {
  // Registered once for the process, since a second registration under the same name would fail.
  static const ATOM window_class = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = DefWindowProcW;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    description.lpszClassName = L"keyrelay.e2e.TestWindow";
    return RegisterClassExW(&description);
  }();
  hwnd_ = CreateWindowExW(0, MAKEINTATOM(window_class), title.c_str(), WS_OVERLAPPEDWINDOW, 20, 700,
                          300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Shown without activation, so the window in front keeps the focus.
  if (hwnd_ != nullptr && visible) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  pump(50);
}

// Must run on the thread that made the window; DestroyWindow refuses any other.
TestWindow::~TestWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void move_window(HWND window, int left, int top, int width, int height) {
  SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores the form only once it is in front with the focus in Text1, so that no input goes out
// while the program is still starting. Otherwise form_ is not set here.
Keyrelay::Keyrelay() : program_(L"\"" + build_folder() + L"keyrelay.exe\"") {
  HWND form = program_.wait_for_window(L"Form1");
  if (form == nullptr) return;
  HWND text1 = GetDlgItem(form, layout::control_id(*layout::find("Text1")));
  const bool settled = wait_until(
      [&] { return GetForegroundWindow() == form && focus_in_thread_of(form) == text1; });
  if (settled) form_ = form;
}

// Null for a name the layout does not have.
HWND Keyrelay::control(std::string_view name) const {
  const layout::ControlSpec* layout_entry = layout::find(name);
  return layout_entry != nullptr ? GetDlgItem(form_, layout::control_id(*layout_entry)) : nullptr;
}

void Keyrelay::click_control(HWND target) const {
  RECT rect{};
  GetWindowRect(target, &rect);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  // A person who finds keyrelay covered by some other window brings it forward first.
  auto uncovered = [&] {
    HWND hit = WindowFromPoint(centre);
    // The point may belong to a child window inside the control; that counts as uncovered too.
    return hit == target || IsChild(target, hit);
  };
  if (!uncovered()) {
    SetForegroundWindow(form_);
    wait_until(uncovered, 2000);
  }
  // Clicks even if the control is still covered after the wait; callers find out from the effect
  // that fails to come.
  click_at(centre);
}

void Keyrelay::click(std::string_view name) const { click_control(control(name)); }

// A command the layout lacks clicks nothing. In click_keys the focus then stays in txtHwnd, and
// the wait for Text1 fails.
void Keyrelay::click_key(int command) const {
  const layout::ControlSpec* layout_entry = layout::find_command(command);
  if (layout_entry != nullptr) click_control(GetDlgItem(form_, layout::control_id(*layout_entry)));
}

bool Keyrelay::click_keys(std::initializer_list<int> commands) const {
  // A key's click leaves nothing to see but the focus coming back into Text1, and for many
  // keys the text. Clicking into the handle box first moves the focus away, so the return of
  // the focus shows that this key's click has been handled before the next one is made.
  for (int command : commands) {
    click("txtHwnd");
    if (!focus_becomes("txtHwnd")) return false;
    click_key(command);
    if (!focus_becomes("Text1")) return false;
  }
  return true;
}

bool Keyrelay::composed_becomes(std::wstring_view expected) const {
  return wait_until([&] { return composed() == expected; });
}

bool Keyrelay::focus_becomes(std::string_view name) const {
  return wait_until([&] { return focus() == control(name); });
}

// Position of the first entry with exactly this title, or -1, which click_list_entry refuses.
int Keyrelay::list_index_of(std::wstring_view title) const {
  const std::vector<std::wstring> entries = list_entries(control("lstWindow"));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == title) return static_cast<int>(i);
  }
  return -1;
}

bool Keyrelay::refresh_until_listed(std::wstring_view title) const {
  HWND list = control("lstWindow");
  // Mark the list so the refill is seen even when it comes back with the same entries: a
  // refresh selects entry 0, so move the selection off it first if there is more than one.
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (count > 1 && list_selection(list) == 0) click_list_entry(1);
  const bool marked = count <= 1 || list_selection(list) != 0;
  click("cmdListWindows");
  // With the selection still on entry 0, the wait below could succeed on the old entries at once,
  // so the refill is given a fixed time instead.
  if (!marked) settle(300);
  return wait_until([&] {
    return list_selection(list) == 0 && (title.empty() || list_index_of(title) >= 0);
  });
}

// Scrolls with the scroll bar's arrows until the entry is fully in view, then clicks it and waits
// for the list to report it as selected.
bool Keyrelay::click_list_entry(int index) const {
  HWND list = control("lstWindow");
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (index < 0 || index >= count) return false;
  RECT client{};
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  // The vertical scroll bar stands right of the client area; its arrows at its two ends.
  const int arrow_x = origin.x + client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
  const POINT up_arrow{arrow_x, origin.y + GetSystemMetrics(SM_CYVSCROLL) / 2};
  const POINT down_arrow{arrow_x, origin.y + client.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
  RECT item{};
  auto item_shows = [&] {
    // LB_GETITEMRECT fills a rectangle in the list's process; Wine and Windows carry it back.
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
      return false;
    }
    // An entry cut off at an edge does not count as shown, so the click on its middle stays inside
    // the list.
    return item.top >= client.top && item.bottom <= client.bottom;
  };
  // `count` steps are enough to get from one end of the list to the other, and the limit ends the
  // loop if the list does not scroll.
  for (int step = 0; step < count && !item_shows(); ++step) {
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    click_at(index < top ? up_arrow : down_arrow);
    // The next step reads the top entry again, so this click must have taken effect first;
    // otherwise the loop could scroll past the entry.
    wait_until([&] { return SendMessageW(list, LB_GETTOPINDEX, 0, 0) != top; }, 2000);
  }
  if (!item_shows()) return false;
  // `item` holds the rectangle from the last item_shows call, in client coordinates; adding the
  // origin turns it into a point on the screen.
  click_at({origin.x + (item.left + item.right) / 2, origin.y + (item.top + item.bottom) / 2});
  return wait_until([&] { return list_selection(list) == index; });
}

bool Keyrelay::type_handle(std::wstring_view text) const {
  click("txtHwnd");
  // Without the focus in the box, the keys below would go to some other control.
  if (!focus_becomes("txtHwnd")) return false;
  // Select all the box holds and type over it, as a person replaces a number.
  press_key(VK_END);
  press_key(VK_HOME, true);
  // Typing nothing would leave the selected text standing, so an empty handle needs Delete.
  if (text.empty()) {
    press_key(VK_DELETE);
  } else {
    type_keys(text);
  }
  return wait_until([&] { return this->text("txtHwnd") == text; });
}

bool Keyrelay::choose_in_list(std::wstring_view title) const {
  if (!refresh_until_listed(title)) return false;
  // The position is looked up after the refresh, since the refill can move entries.
  return click_list_entry(list_index_of(title));
}

// Puts the window where it does not overlap keyrelay, so that clicks reach both. With a screen
// 1024 wide and keyrelay's right edge at 480, 480 + 16 + 520 = 1016 fits beside it; with the edge
// at 500 it would be 1036, so the window goes below.
void Keyrelay::place_beside(HWND window) const {
  RECT frame{};
  GetWindowRect(form_, &frame);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int width = 520;
  const int height = frame.bottom - frame.top;
  if (frame.right + 16 + width <= screen_width) {
    move_window(window, frame.right + 16, frame.top, width, height);
  } else {
    move_window(window, frame.left, frame.bottom + 16, width, height);
  }
}

bool Keyrelay::bring_to_front() const {
  // The label takes no focus and does nothing when clicked: a click there only activates.
  click("lblHandle");
  return wait_until([&] { return GetForegroundWindow() == form_; });
}

// Looks for the window by class, as the title changes with the open document. Both handles are
// stored together, and only when the Edit child exists as well.
Notepad::Notepad() : program_(L"notepad.exe") {
  HWND window = program_.wait_for_window({}, L"Notepad");
  if (window == nullptr) return;
  HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
  if (edit == nullptr) return;
  window_ = window;
  edit_ = edit;
}

// Makes text readable in failure messages; not for comparing. Each UTF-16 unit outside ASCII
// becomes one '?', so an emoji made of a surrogate pair shows as two.
std::string narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) {
    if (c == L'\r') {
      out += "\\r";
    } else if (c == L'\n') {
      out += "\\n";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "?";
    }
  }
  return out;
}

// Window handles have 32 significant bits and are written as a signed number: 0x00010234 gives
// 66100, 0xFFFF0012 gives -65518.
std::wstring decimal(HWND window) {
  return std::to_wstring(static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(window)));
}

}  // namespace keyrelay::e2e

namespace keyrelay::e2e {

// Reverse of decimal(): a negative number is sign-extended back to the full handle. The number
// must reach to the end of the text, so "12x" and an empty text give null.
HWND window_from_decimal(const std::wstring& text) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != L'\0') return nullptr;
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
}

// For a top-level window of another process GetWindowTextW reads the stored caption without
// sending a message, so unlike text_of it does not wait on a hung program. Titles are cut at 511
// characters.
std::wstring title_of(HWND window) {
  wchar_t title[512]{};
  const int length = GetWindowTextW(window, title, 512);
  return std::wstring(title, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace keyrelay::e2e
