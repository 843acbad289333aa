// Window and the window list over user32, on real windows this test creates.

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "support/win32/desktop.h"
#include "support/win32/main_window.h"
#include "window_access/input_guard.h"
#include "window_access/win32/window_system_win32.h"
#include "window_access/window.h"
#include "window_access/window_name.h"
#include "platform/win32/wide_text.h"

namespace keyrelay::window_access::win32 {
namespace {

using keyrelay::testing::activate;
using keyrelay::testing::click;
using keyrelay::testing::pump_messages;
using keyrelay::testing::text_of;
using keyrelay::testing::wait_until;

// Creates real windows and checks Window, the window system behind it and the form's list against
// what user32 itself reports. TestWindow owns a window of the calling thread and decides how it
// answers WM_CLOSE; two thread functions supply windows on other threads, one that stops handling
// messages and one that keeps up. WindowWin32Test works on the window system directly, while
// Form1ListTest drives the list through the main window's controls. Shown and activated windows
// affect the real desktop, so some tests pump messages or wait for a state before checking it.
constexpr wchar_t kClassName[] = L"KeyrelayWindowAccessTest";
// What the test window answers to WM_CLOSE, kept in its user data: kCloses lets DefWindowProc
// destroy it; any other value is returned and the window stays.
constexpr LONG_PTR kCloses = -1;

// Reads the answer from the window's own user data, so windows of this one class can behave
// differently. Messages other than WM_CLOSE take the default path, as does WM_CLOSE while the
// value is kCloses.
LRESULT CALLBACK test_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    const LONG_PTR answer = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    if (answer != kCloses) return answer;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Runs in each TestWindow constructor, so a test works alone or in any order and needs no setup
// for the class.
void register_test_class() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = test_window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&window_class);  // fails harmlessly when already registered
}

// A top-level window of this thread, destroyed at the end of the test unless it already is.
class TestWindow {
 public:
  // The rectangle is given as edges and turned into a size for CreateWindowExW. What parent means
  // depends on the style: with WS_CHILD it is the real parent and the position is relative to its
  // client area; otherwise it becomes the owner, as for the dialog further down.
  explicit TestWindow(const std::wstring& title, DWORD style = WS_POPUP, RECT rect = {0, 0, 50, 50},
                      HWND parent = nullptr) {
    register_test_class();
    hwnd_ = CreateWindowExW(0, kClassName, title.c_str(), style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    // User data starts at 0, which the window procedure would return as an answer, leaving the
    // window open. Setting kCloses makes closing the default.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, kCloses);
  }
  ~TestWindow() {
    // Several tests destroy the window themselves or through its parent, hence the check.
    // DestroyWindow works only on the thread that created the window, so a TestWindow must end on
    // the thread it was made on.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  // A copy would make two owners of one handle, and both would try to destroy it.
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  WindowHandle handle() const { return from_hwnd(hwnd_); }
  // Passing -1 restores the closing behaviour, since that value is kCloses and cannot be given as
  // an answer.
  void answer_close_with(LONG_PTR answer) { SetWindowLongPtrW(hwnd_, GWLP_USERDATA, answer); }

 private:
  HWND hwnd_ = nullptr;
};

// The LPARAM carries the address of the caller's set, which must outlive the enumeration.
// Returning TRUE asks for the next window; FALSE would stop early.
BOOL CALLBACK collect_window(HWND hwnd, LPARAM into) {
  reinterpret_cast<std::set<WindowHandle>*>(into)->insert(from_hwnd(hwnd));
  return TRUE;
}

// A thread that makes a window and then stops pumping messages until released.
struct BusyThread {
  // Both events are manual-reset and start unset, so once set they stay set, and a wait that
  // begins late still succeeds.
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hwnd = nullptr;
};

// The argument lives on the starting test's stack, so that test has to wait for this thread before
// it returns.
DWORD WINAPI run_busy_thread(LPVOID argument) {
  auto& state = *static_cast<BusyThread*>(argument);
  TestWindow busy(L"busy");
  // The handle is stored before the event is set, because the other thread reads it as soon as its
  // wait ends.
  state.hwnd = busy.hwnd();
  SetEvent(state.created);
  // Waits without looking at messages, so a message sent from another thread stays unanswered. On
  // release the window is destroyed here, on its own thread.
  WaitForSingleObject(state.release, INFINITE);
  return 0;
}

class WindowWin32Test : public ::testing::Test {
 protected:
  std::unique_ptr<WindowSystem> system_ = make_window_system();
  // Refers to the object system_ owns, so it must be declared after system_, which also makes it
  // go first at destruction.
  Window window_{*system_};
};

TEST(HandleConversion, RoundTripsEverySignedValue) {
  // Includes negative values, where widening matters: on 64-bit, -2 has to become
  // 0xFFFFFFFFFFFFFFFE and not 0x00000000FFFFFFFE.
  for (const WindowHandle handle : {0, 1, 0x10010, -2, INT_MIN, INT_MAX}) {
    EXPECT_EQ(from_hwnd(to_hwnd(handle)), handle);
    // A 64-bit handle is the 32-bit value sign-extended.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(to_hwnd(handle)), static_cast<std::intptr_t>(handle));
  }
}

TEST_F(WindowWin32Test, RectangleFieldsAreEdges) {
  TestWindow target(L"rect", WS_POPUP, {100, 50, 300, 250});
  ASSERT_NE(target.hwnd(), nullptr);
  window_.hwnd = target.handle();
  EXPECT_EQ(window_.GetLeft(), 100);
  EXPECT_EQ(window_.GetTop(), 50);
  EXPECT_EQ(window_.GetWidth(), 300);
  EXPECT_EQ(window_.GetHeight(), 250);
  // Given as position and size but read back as edges: the bottom is 60+40=100.
  window_.Move(110, 60, 50, 40, 1);
  EXPECT_EQ(window_.GetLeft(), 110);
  EXPECT_EQ(window_.GetHeight(), 100);

  window_.hwnd = 0;
  EXPECT_EQ(window_.GetLeft(), 0);
  EXPECT_EQ(window_.GetWidth(), 0);
  EXPECT_EQ(window_.GetText(), u"");
}

TEST_F(WindowWin32Test, LongTitleArrivesAsItsFirst254Characters) {
  std::wstring title;
  for (int i = 0; i < 300; ++i) title.push_back(static_cast<wchar_t>(L'a' + i % 26));
  TestWindow target(title);
  // Confirms that the window really holds 300 characters, so the shorter text below was cut by the
  // read and not by the creation.
  ASSERT_EQ(text_of(target.hwnd()), title);
  window_.hwnd = target.handle();
  const Text read = window_.GetText();
  EXPECT_EQ(read.size(), 254u);
  EXPECT_EQ(read, Text(title.begin(), title.begin() + 254));
  EXPECT_EQ(window_.GetWindowClassName(), Text(kClassName, kClassName + wcslen(kClassName)));
}

TEST_F(WindowWin32Test, TitleOutsideTheAnsiCodePageReadsBackExactly) {
  TestWindow target(L"plain");
  window_.hwnd = target.handle();
  const Text title = u"\u65E5\u672C\u8A9E \u0416\u0418 \u20AC \u00E9 \U0001F600";
  EXPECT_NE(window_.SetText(title), 0);
  // Reads the title without going through Window, so a loss in SetText cannot be masked by the
  // same loss in GetText.
  EXPECT_EQ(text_of(target.hwnd()), std::wstring(title.begin(), title.end()));
  EXPECT_EQ(window_.GetText(), title);
}

TEST_F(WindowWin32Test, TreeWalkMeetsEveryTopLevelWindowOnceAndEndsInZero) {
  TestWindow parent(L"parent");
  TestWindow child(L"child", WS_CHILD, {0, 0, 10, 10}, parent.hwnd());
  std::set<WindowHandle> enumerated;
  // An independent list of the top-level windows, to compare the walk with. The child must be
  // missing from both.
  EnumWindows(collect_window, reinterpret_cast<LPARAM>(&enumerated));

  std::set<WindowHandle> walked;
  WindowHandle h = window_.GetChildWindow(window_.DesktopWindow());
  // The limit ends the loop even if the walk runs in circles; h is then not 0 and the check after
  // the loop fails.
  while (h != 0 && walked.size() < 100000) {
    EXPECT_TRUE(walked.insert(h).second) << "visited twice: " << h;
    h = window_.NextWindow(h);
  }
  EXPECT_EQ(h, 0);
  EXPECT_EQ(walked, enumerated);
  EXPECT_TRUE(walked.count(parent.handle()));
  EXPECT_FALSE(walked.count(child.handle())) << "a child window is not a top-level one";
  EXPECT_EQ(window_.GetChildWindow(parent.handle()), child.handle());
  EXPECT_EQ(window_.GetChildWindow(child.handle()), 0);
  EXPECT_EQ(window_.NextWindow(child.handle()), 0);
}

TEST_F(WindowWin32Test, MinimizeLeavesTheWindowOpen) {
  TestWindow target(L"to minimise", WS_OVERLAPPEDWINDOW, {0, 0, 200, 200});
  // Shows the window without activating it, so the test does not take the foreground.
  ShowWindow(target.hwnd(), SW_SHOWNOACTIVATE);
  window_.hwnd = target.handle();
  EXPECT_NE(window_.Minimize(), 0);
  // Lets the window handle what minimising has queued before its state is read.
  pump_messages(50);
  EXPECT_TRUE(IsWindow(target.hwnd()));
  EXPECT_TRUE(IsIconic(target.hwnd()));
  EXPECT_TRUE(system_->is_minimized(target.handle()));
}

TEST_F(WindowWin32Test, TerminateOnlyAsksToClose) {
  TestWindow stubborn(L"refuses");
  // Makes the window return 7 to WM_CLOSE instead of being destroyed, and Terminate hands that
  // number back.
  stubborn.answer_close_with(7);
  window_.hwnd = stubborn.handle();
  EXPECT_EQ(window_.Terminate(), 7);
  EXPECT_TRUE(IsWindow(stubborn.hwnd()));

  TestWindow polite(L"closes");
  window_.hwnd = polite.handle();
  EXPECT_EQ(window_.Terminate(), 0);
  // No messages are pumped in between: the window is already gone when Terminate returns. Its
  // result of 0 is the same as for the stale handle below.
  EXPECT_FALSE(IsWindow(polite.hwnd()));
  EXPECT_EQ(window_.GetText(), u"") << "a stale handle reads as empty";
  EXPECT_EQ(window_.Terminate(), 0);
}

// A window whose thread does not answer: the close request gives up instead of freezing.
TEST_F(WindowWin32Test, TerminateOfAWindowThatDoesNotAnswerReturns) {
  BusyThread shared;
  HANDLE thread = CreateThread(nullptr, 0, run_busy_thread, &shared, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The window handle in shared may be read only after this wait succeeds.
  ASSERT_EQ(WaitForSingleObject(shared.created, 5000), WAIT_OBJECT_0);
  window_.hwnd = from_hwnd(shared.hwnd);
  // The thread is blocked in its wait and cannot answer, so the request runs out and gives 0 while
  // the window stays open.
  EXPECT_EQ(window_.Terminate(), 0);
  EXPECT_TRUE(IsWindow(shared.hwnd));
  // The order matters: release the thread, wait until it has ended, and only then close the events
  // it uses.
  SetEvent(shared.release);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  CloseHandle(shared.created);
  CloseHandle(shared.release);
}

TEST_F(WindowWin32Test, DestroySetParentAndTheSendGuardsCalls) {
  TestWindow frame(L"frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  TestWindow pane(L"pane");
  window_.hwnd = pane.handle();
  // The pane was a top-level window, so the former parent reported is the desktop window.
  EXPECT_EQ(window_.SetWindowParent(frame.handle()), window_.DesktopWindow());
  // GetParent would give a pop-up's owner; the parent is what SetParent changed.
  EXPECT_EQ(GetAncestor(pane.hwnd(), GA_PARENT), frame.hwnd());
  EXPECT_EQ(system_->root_of(pane.handle()), frame.handle());
  EXPECT_EQ(system_->process_of(pane.handle()), system_->own_process());
  // The pane was created without WS_VISIBLE, and so was its new parent.
  EXPECT_FALSE(system_->is_visible(pane.handle()));
  EXPECT_TRUE(system_->is_window(pane.handle()));

  window_.hwnd = frame.handle();
  // Allowed because this thread created the frame. The pane, now its child, is destroyed too, and
  // both TestWindow destructors then find nothing left to do.
  EXPECT_NE(window_.Destroy(), 0);
  EXPECT_FALSE(system_->is_window(pane.handle())) << "the child went with its parent";
  EXPECT_EQ(system_->process_of(frame.handle()), 0u);
  EXPECT_EQ(system_->root_of(frame.handle()), 0);
}

TEST_F(WindowWin32Test, TheInputGuardsSeeAnOpenDialogAndThisProgramsLevel) {
  TestWindow owner(L"owner", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  TestWindow pane(L"pane", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, owner.hwnd());
  ShowWindow(owner.hwnd(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(system_->is_enabled(owner.handle()));
  // The platform answers with the window itself when it owns no pop-up window.
  EXPECT_EQ(system_->enabled_popup(owner.handle()), 0);

  // With WS_POPUP the last argument makes the owner window the dialog's owner, not its parent;
  // that is the relation enabled_popup looks for.
  TestWindow dialog(L"dialog", WS_POPUP | WS_CAPTION, {50, 50, 200, 150}, owner.hwnd());
  // Disabling the owner while the dialog shows is how a modal dialog looks from outside, without
  // running a dialog loop.
  EnableWindow(owner.hwnd(), FALSE);
  ShowWindow(dialog.hwnd(), SW_SHOWNOACTIVATE);
  EXPECT_FALSE(system_->is_enabled(owner.handle()));
  EXPECT_EQ(system_->enabled_popup(owner.handle()), dialog.handle());
  EXPECT_EQ(dialog_waited_for(owner.handle(), *system_), dialog.handle());
  // Asked about a child, the search has to go through its top-level window, since that is the one
  // that owns the dialog.
  EXPECT_EQ(dialog_waited_for(pane.handle(), *system_), dialog.handle());
  // Hiding is enough: the dialog still exists and the owner is still disabled, but a hidden pop-up
  // is not reported.
  ShowWindow(dialog.hwnd(), SW_HIDE);
  EXPECT_EQ(system_->enabled_popup(owner.handle()), 0);

  // Under Wine every program has the same level, so only this program's own is seen here.
  ASSERT_TRUE(system_->own_integrity().has_value());
  // Two empty optionals also compare equal, so the check above that this program's level can be
  // read gives this comparison its meaning.
  EXPECT_EQ(system_->integrity_of(owner.handle()), system_->own_integrity());
  EXPECT_EQ(system_->integrity_of(owner.handle(), system_->own_process()),
            system_->own_integrity());
  // The same level on both sides counts as NotHigher. This form takes a process already looked up;
  // the next call leaves it out.
  EXPECT_EQ(compare_level(pane.handle(), system_->own_process(), *system_), LevelCheck::NotHigher);
  EXPECT_EQ(compare_level(pane.handle(), *system_), LevelCheck::NotHigher);
  EXPECT_FALSE(system_->integrity_of(0).has_value());
}

// What a send reads of its target in one go is what the single calls say, for top-level windows
// (read from their style) and for child windows (read through their top-level window) alike.
TEST_F(WindowWin32Test, ShowingReadsWhatTheSingleCallsRead) {
  TestWindow shown(L"shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  TestWindow hidden(L"hidden", WS_OVERLAPPEDWINDOW, {0, 0, 200, 200});
  TestWindow minimized(L"minimized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  ShowWindow(minimized.hwnd(), SW_SHOWMINNOACTIVE);
  TestWindow disabled(L"disabled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  EnableWindow(disabled.hwnd(), FALSE);
  TestWindow in_shown(L"", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, shown.hwnd());
  // The child has WS_VISIBLE itself but is not visible, because its parent is hidden.
  TestWindow in_hidden(L"", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, hidden.hwnd());
  // The child itself is not disabled. Its top-level window is, and that is the one top_enabled
  // describes.
  TestWindow in_disabled(L"", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, disabled.hwnd());
  TestWindow gone(L"gone");
  // Keeps the number before the window is destroyed, for the stale case in the table.
  const WindowHandle stale = gone.handle();
  DestroyWindow(gone.hwnd());

  struct Case {
    const char* name;
    WindowHandle window;
    bool visible, minimized, enabled;
  };
  const Case cases[] = {
      {"shown", shown.handle(), true, false, true},
      {"hidden", hidden.handle(), false, false, true},
      {"minimized", minimized.handle(), true, true, true},
      {"disabled", disabled.handle(), true, false, false},
      {"child of shown", in_shown.handle(), true, false, true},
      {"child of hidden", in_hidden.handle(), false, false, true},
      {"child of disabled", in_disabled.handle(), true, false, false},
      {"stale", stale, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSystem::Showing showing = system_->showing(c.window);
    const WindowHandle root = system_->root_of(c.window);
    // A stale handle has no root, so the window itself stands in as top, and showing() must do the
    // same.
    const WindowHandle top = root != 0 ? root : c.window;
    EXPECT_EQ(showing.top, top);
    EXPECT_EQ(showing.visible, system_->is_visible(c.window));
    EXPECT_EQ(showing.top_minimized, system_->is_minimized(top));
    EXPECT_EQ(showing.top_enabled, system_->is_enabled(top));
    // The values are also compared with the table: the checks above would pass if showing() and
    // the single calls were wrong in the same way.
    EXPECT_EQ(showing.visible, c.visible);
    EXPECT_EQ(showing.top_minimized, c.minimized);
    EXPECT_EQ(showing.top_enabled, c.enabled);
  }
}

TEST_F(WindowWin32Test, TheFocusIsWithinTheActiveWindowAndItsChildrenOnly) {
  TestWindow frame(L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  TestWindow pane(L"", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, frame.hwnd());
  TestWindow other(L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {320, 0, 600, 300});
  // SetFocus moves the keyboard focus only when the window belongs to the active one of this
  // thread, so activation has to succeed first.
  ASSERT_TRUE(activate(frame.hwnd()));
  SetFocus(pane.hwnd());
  EXPECT_TRUE(system_->has_focus_within(frame.handle()));
  EXPECT_TRUE(system_->has_focus_within(pane.handle()));
  EXPECT_FALSE(system_->has_focus_within(other.handle()));
  SetFocus(frame.hwnd());
  EXPECT_TRUE(system_->has_focus_within(pane.handle())) << "the pane's top-level window has it";

  // Activating the other window takes the focus out of the frame, and both the frame and its pane
  // must then answer no.
  ASSERT_TRUE(activate(other.hwnd()));
  EXPECT_TRUE(system_->has_focus_within(other.handle()));
  EXPECT_FALSE(system_->has_focus_within(frame.handle()));
  EXPECT_FALSE(system_->has_focus_within(pane.handle()));
}

// A thread that makes a window and answers its messages until told to end.
DWORD WINAPI run_answering_thread(LPVOID argument) {
  // Uses the same structure as the blocked thread; the difference lies in the loop below, which
  // keeps handling messages.
  auto& state = *static_cast<BusyThread*>(argument);
  TestWindow answering(L"answering");
  state.hwnd = answering.hwnd();
  SetEvent(state.created);
  // With one handle, WAIT_OBJECT_0 means the release event was set and WAIT_OBJECT_0 + 1 means
  // input has arrived. The inner loop empties the queue because the next wait does not wake for
  // messages that were already seen there.
  while (MsgWaitForMultipleObjects(1, &state.release, FALSE, INFINITE, QS_ALLINPUT) !=
         WAIT_OBJECT_0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return 0;
}

// The question put ahead is answered by a thread that keeps up with its messages and not by one
// that has stopped; asked for another window than the one put to, the answer is asked for then.
TEST_F(WindowWin32Test, AWindowPutTheQuestionAheadRespondsOnlyIfItsThreadAnswers) {
  // One thread keeps handling messages, the other stops once its window exists. Both structures
  // must outlive their threads.
  BusyThread answering, busy;
  HANDLE threads[] = {CreateThread(nullptr, 0, run_answering_thread, &answering, 0, nullptr),
                      CreateThread(nullptr, 0, run_busy_thread, &busy, 0, nullptr)};
  ASSERT_NE(threads[0], nullptr);
  ASSERT_NE(threads[1], nullptr);
  // Each handle is read only after its thread has announced that the window exists.
  ASSERT_EQ(WaitForSingleObject(answering.created, 5000), WAIT_OBJECT_0);
  ASSERT_EQ(WaitForSingleObject(busy.created, 5000), WAIT_OBJECT_0);
  const WindowHandle answers = from_hwnd(answering.hwnd), stopped = from_hwnd(busy.hwnd);

  system_->ask_to_respond(answers);
  EXPECT_TRUE(system_->has_responded(answers));
  system_->ask_to_respond(stopped);
  // The stopped thread cannot answer, so this ends as no once the time for an answer has run out.
  EXPECT_FALSE(system_->has_responded(stopped));
  // The answer to the question put to the stopped one never counts for another window.
  system_->ask_to_respond(stopped);
  // The last question went to the stopped window, so this one has to be asked afresh, and its
  // thread answers.
  EXPECT_TRUE(system_->has_responded(answers));
  EXPECT_FALSE(system_->has_responded(stopped));
  // Nor does an answer given to another window system of this thread: a new one starts with
  // none of its own.
  const std::unique_ptr<WindowSystem> another = make_window_system();
  // The new object puts its own question to the stopped window; the yes that system_ has just
  // received must not leak into it.
  another->ask_to_respond(stopped);
  EXPECT_FALSE(another->has_responded(stopped));

  // An answer older than a wait for it may last says nothing of now: the window that gave it
  // has since gone, and the question is asked again.
  system_->ask_to_respond(answers);
  // Waits 100 ms beyond the timeout, so any answer to the question just put is too old to count.
  Sleep(kRespondTimeoutMs + 100);
  MSG message;
  // Lets this thread process pending sent messages without removing posted ones, so an answer
  // delivered that way is taken in while its window still exists.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  SetEvent(answering.release);
  // The window is destroyed as its thread ends, so after this wait the handle is certainly stale.
  // A remembered yes would make the next check fail.
  ASSERT_EQ(WaitForSingleObject(threads[0], 5000), WAIT_OBJECT_0);
  EXPECT_FALSE(system_->has_responded(answers));

  // The answering thread was released earlier; setting a manual-reset event a second time changes
  // nothing.
  for (BusyThread* state : {&answering, &busy}) SetEvent(state->release);
  // Both threads have to be finished before their events are closed and the structures leave the
  // stack.
  WaitForMultipleObjects(2, threads, TRUE, 5000);
  for (BusyThread* state : {&answering, &busy}) {
    CloseHandle(state->created);
    CloseHandle(state->release);
  }
  for (HANDLE thread : threads) CloseHandle(thread);
}

// Messages name a window by its title and the file name of its program, read from the process;
// a window that has gone has no program to read.
TEST_F(WindowWin32Test, AWindowIsNamedByItsTitleAndItsProgramsFileName) {
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring file = std::wstring(path).substr(std::wstring(path).find_last_of(L"\\/") + 1);
  TestWindow window(L"  Untitled - Notepad ");
  TestWindow untitled(L"");
  const Text program = system_->program_file(window.handle());
  EXPECT_EQ(CompareStringOrdinal(platform::win32::to_wide(program).c_str(), -1, file.c_str(), -1,
                                 TRUE),
            CSTR_EQUAL)
      << to_utf8(program);
  EXPECT_EQ(window_name(window.handle(), *system_),
            u"\"Untitled - Notepad\" (" + program + u")");
  EXPECT_EQ(window_name(untitled.handle(), *system_, WithHandle::Yes),
            u"without a title (" + program + u", class \"KeyrelayWindowAccessTest\", handle " +
                decimal(untitled.handle()) + u")");

  // Read by the window's process, which keyrelay has already looked up, the same.
  EXPECT_EQ(system_->program_file(window.handle(), system_->process_of(window.handle())),
            program);

  const WindowHandle gone = window.handle();
  DestroyWindow(window.hwnd());
  EXPECT_EQ(system_->program_file(gone), Text());
  EXPECT_EQ(system_->program_file(0), Text());
  // What tells another keyrelay's windows: this program's own name, and a box's owner.
  EXPECT_EQ(system_->own_program_file(), program);
  TestWindow owner(L"owner");
  TestWindow owned(L"owned", WS_POPUP, {0, 0, 50, 50}, owner.hwnd());
  EXPECT_EQ(system_->owner_of(owned.handle()), owner.handle());
  EXPECT_EQ(system_->owner_of(owner.handle()), 0);
  EXPECT_FALSE(system_->is_cloaked(owner.handle())) << "a window of this desktop is on screen";
}

TEST_F(WindowWin32Test, BringToTopRaisesAndActivatesATopLevelWindow) {
  TestWindow target(L"target", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  TestWindow other(L"other", WS_OVERLAPPEDWINDOW, {50, 50, 350, 350});
  ShowWindow(target.hwnd(), SW_SHOWNORMAL);
  ShowWindow(other.hwnd(), SW_SHOWNORMAL);
  // The other window must be active first, or the target could already be in front and BringToTop
  // would have nothing to change.
  ASSERT_TRUE(activate(other.hwnd()));
  window_.hwnd = target.handle();
  EXPECT_NE(window_.BringToTop(), 0);
  // Waits for the foreground to change instead of reading it once, as the switch may not be
  // complete when the call returns.
  EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == target.hwnd(); }));
  EXPECT_EQ(system_->foreground_window(), target.handle());
  EXPECT_EQ(window_.GetChildWindow(window_.DesktopWindow()), target.handle());
}

// Wine's ntdll exports wine_get_version and the one in Windows does not, so finding the function
// tells the two apart.
bool running_under_wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST_F(WindowWin32Test, BringToTopOfAChildRaisesItAndActivatesItsTopLevelWindow) {
  TestWindow frame(L"frame", WS_OVERLAPPEDWINDOW, {0, 0, 300, 300});
  TestWindow upper_first(L"upper", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame.hwnd());
  TestWindow lower_second(L"lower", WS_CHILD | WS_VISIBLE, {20, 20, 70, 70}, frame.hwnd());
  TestWindow other(L"other", WS_OVERLAPPEDWINDOW, {50, 50, 350, 350});
  ShowWindow(frame.hwnd(), SW_SHOWNORMAL);
  ShowWindow(other.hwnd(), SW_SHOWNORMAL);
  ASSERT_TRUE(activate(other.hwnd()));
  // A new child window goes below its siblings, so the one created first is on top.
  ASSERT_EQ(window_.GetChildWindow(frame.handle()), upper_first.handle());
  window_.hwnd = lower_second.handle();
  EXPECT_NE(window_.BringToTop(), 0);
  // Checked before the Wine branch, so the raising among siblings is tested on both platforms and
  // only the activation is skipped.
  EXPECT_EQ(window_.GetChildWindow(frame.handle()), lower_second.handle());
  if (running_under_wine()) {
    // Wine 8.0 raises the child but leaves the activation where it was; Windows documents that
    // the child's top-level window is activated.
    GTEST_SKIP() << "Wine does not activate a child's top-level window";
  }
  EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == frame.hwnd(); }));
}

// Tests the list on the real main window, reading it with list box messages so that what is
// checked is what the control holds. A failed assertion in SetUp keeps the test body from running.
class Form1ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<keyrelay::testing::MainWindowUnderTest>();
    ASSERT_TRUE(window_->ready());
  }

  HWND list() const { return window_->control("lstWindow"); }
  std::wstring entry(int index) const {
    // LB_GETTEXTLEN leaves out the final null, which LB_GETTEXT then writes over the string's own
    // terminator. The index must name an existing entry: otherwise the answer is LB_ERR, -1, which
    // is no usable length.
    std::wstring text(static_cast<std::size_t>(SendMessageW(list(), LB_GETTEXTLEN, index, 0)), L'\0');
    SendMessageW(list(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text;
  }

  std::unique_ptr<keyrelay::testing::MainWindowUnderTest> window_;
};

TEST_F(Form1ListTest, RefreshListsTheProgramsOwnWindowFirstAndSelectsIt) {
  // Empties the list and puts a foreign number in the handle box, so what is found afterwards can
  // only come from the click.
  SendMessageW(list(), LB_RESETCONTENT, 0, 0);
  SetWindowTextW(window_->control("txtHwnd"), L"123");
  click(window_->control("cmdListWindows"));
  ASSERT_TRUE(wait_until([&] { return SendMessageW(list(), LB_GETCOUNT, 0, 0) > 0; }));
  pump_messages(50);
  EXPECT_EQ(entry(0), L"Form1");
  // The handle is kept as the entry's item data. The message result is wider on 64-bit and is
  // narrowed back to the 32-bit handle.
  EXPECT_EQ(static_cast<WindowHandle>(SendMessageW(list(), LB_GETITEMDATA, 0, 0)),
            from_hwnd(window_->hwnd()));
  EXPECT_EQ(SendMessageW(list(), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(text_of(window_->control("txtHwnd")), std::to_wstring(from_hwnd(window_->hwnd())));
  EXPECT_EQ(window_->form().hwndSelected(), from_hwnd(window_->hwnd()));
}

TEST_F(Form1ListTest, ChoosingAnEntryWritesItsHandle) {
  TestWindow target(L"  padded target  ");
  // The list is a snapshot, so it has to be refreshed after the target window exists.
  window_->form().cmdListWindows_Click();
  // Searches from the start (-1) for the trimmed title, as entries lose their outer blanks. A miss
  // gives LB_ERR, which is -1, hence the test for at least 0.
  const int found = static_cast<int>(
      SendMessageW(list(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(L"padded target")));
  ASSERT_GE(found, 0);
  // Selecting by message does not make the list box notify its parent, so the notification a
  // user's click would cause is sent by hand next.
  SendMessageW(list(), LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  // The list tells its parent of a user's choice with LBN_SELCHANGE.
  SendMessageW(window_->hwnd(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list()), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list()));
  EXPECT_EQ(text_of(window_->control("txtHwnd")), std::to_wstring(target.handle()));
  EXPECT_EQ(window_->form().hwndSelected(), target.handle());
}

}  // namespace
}  // namespace keyrelay::window_access::win32
