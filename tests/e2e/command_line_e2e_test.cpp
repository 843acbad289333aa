// keyrelay.exe started with a command line, as a script starts it: with its output going to a
// file, and from a batch file in a console. It types into the project's recording target and
// Wine's Notepad, and its exit code tells the script what happened. The saved texts it types
// are kept in the tests' private Wine prefix (%LOCALAPPDATA%\keyrelay\saved-texts.txt), written
// by the test as the window would have written them and removed after each test.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/app_driver.h"
#include "saved_texts/saved_texts.h"
#include "saved_texts/store_format.h"
#include "saved_texts/win32/protector_win32.h"
#include "target/target_client.h"

namespace keyrelay::e2e {
namespace {

using ::keyrelay::testing::TargetEvent;
using ::keyrelay::testing::TargetProcess;

// GetTempPathW ends the folder with a backslash, so the name is appended as it is. Each name is
// fixed, so one run finds the same path as the run before it and has to replace or delete what may
// lie there.
std::wstring temp_file(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// A file that cannot be opened and an empty file both give an empty string. Line ends are kept as
// they stand, so expected texts spell out \r\n.
std::wstring read_utf8(const std::wstring& path) {
  // Sharing for writing lets the file be opened even while another process still holds it open to
  // write.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  // MultiByteToWideChar treats a length of 0 as an error, so an empty text must not reach it.
  if (text.empty()) return {};
  // The first call only counts the UTF-16 units, the second fills a string of that size. The
  // length is passed explicitly, so no terminator is counted or written.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

struct Outcome {
  DWORD exit_code = 0xFFFFFFFF;
  std::wstring output;  // standard output
  std::wstring errors;  // standard error
  DWORD started_ms = 0;  // GetTickCount as the process was created
};

HANDLE inheritable_file(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs keyrelay.exe with `arguments`, its standard output and standard error each a file of
// its own, and waits for it to end, answering this thread's messages meanwhile (keyrelay asks
// the test's windows whether they respond).
Outcome run_keyrelay(const std::wstring& arguments) {
  const std::wstring out_path = temp_file(L"keyrelay-cli-out.txt");
  const std::wstring err_path = temp_file(L"keyrelay-cli-err.txt");
  HANDLE out = inheritable_file(out_path);
  HANDLE err = inheritable_file(err_path);
  Outcome run;
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return run;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::wstring line = L"\"" + build_folder() + L"keyrelay.exe\" " + arguments;
  PROCESS_INFORMATION process{};
  run.started_ms = GetTickCount();
  const BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  if (!created) return run;
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    pump(0);
  }
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  if (run.exit_code == STILL_ACTIVE) TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.output = read_utf8(out_path);
  run.errors = read_utf8(err_path);
  DeleteFileW(out_path.c_str());
  DeleteFileW(err_path.c_str());
  return run;
}

std::string both(const Outcome& run) {
  return "output: " + narrow(run.output) + "\nerrors: " + narrow(run.errors);
}

// The request to come to the front can be refused, so its result is ignored and the window
// actually in front decides.
bool bring_to_front(HWND window) {
  SetForegroundWindow(window);
  return wait_until([&] { return GetForegroundWindow() == window; });
}

class CommandLineE2eTest : public ::testing::Test {
 protected:
  // EXPECT_NE reports the problem but does not stop the test, so callers must check the pointer
  // themselves before using it.
  std::unique_ptr<TargetProcess> launch(const std::wstring& title, bool keys_only = false) {
    std::string problem;
    auto target = TargetProcess::launch({title, false, keys_only}, &problem);
    EXPECT_NE(target, nullptr) << problem;
    return target;
  }

  // What arrived in the target, once it has been quiet for a moment.
  static std::wstring arrived(TargetProcess& target, std::size_t count) {
    // The count only says what to wait for first. Waiting for quiet afterwards gives surplus
    // characters time to arrive, so a key typed twice shows up in the caller's comparison.
    target.wait_for_chars(count);
    target.wait_until_quiet();
    return target.chars();
  }
};

std::wstring own_program() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring program(path);
  return program.substr(program.find_last_of(L"\\/") + 1);
}

TEST_F(CommandLineE2eTest, ListShowsThisTestsWindowsWithTheirPrograms) {
  TestWindow own(L"keyrelay cli list test", true);
  TestWindow hidden(L"keyrelay cli hidden from the list", false);
  // A title that would break the lines and fields of the list, shown escaped on one line.
  TestWindow nasty(L"keyrelay cli\ttabbed\r\nand broken", true);
  auto target = launch(L"keyrelay cli listed target");
  ASSERT_NE(target, nullptr);
  const std::wstring listed =
      decimal(target->window()) + L"\tkeyrelay cli listed target\tkeyrelay_target.exe\r\n";
  const std::wstring escaped = decimal(nasty.hwnd()) +
                               L"\tkeyrelay cli\\ttabbed\\r\\nand broken\t" + own_program() +
                               L"\r\n";
  const std::wstring hidden_line =
      decimal(hidden.hwnd()) + L"\tkeyrelay cli hidden from the list\t";
  for (const std::wstring arguments : {L"/list", L"/list /all"}) {
    const Outcome run = run_keyrelay(arguments);
    EXPECT_EQ(run.exit_code, 0u) << both(run);
    EXPECT_EQ(run.errors, L"");
    for (const std::wstring& line :
         {decimal(own.hwnd()) + L"\tkeyrelay cli list test\t" + own_program() + L"\r\n", listed,
          escaped}) {
      EXPECT_NE(run.output.find(line), std::wstring::npos)
          << narrow(arguments) << ": no line \"" << narrow(line) << "\" in:\n"
          << both(run);
    }
    // Every line is a handle, a title and a program.
    std::size_t start = 0;
    for (std::size_t end; (end = run.output.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2) {
      const std::wstring line = run.output.substr(start, end - start);
      EXPECT_EQ(std::count(line.begin(), line.end(), L'\t'), 2) << narrow(line);
      EXPECT_NE(window_from_decimal(line.substr(0, line.find(L'\t'))), nullptr) << narrow(line);
    }
    EXPECT_EQ(start, run.output.size());
    const bool all = arguments.find(L"/all") != std::wstring::npos;
    EXPECT_EQ(run.output.find(hidden_line) != std::wstring::npos, all) << narrow(arguments);
    EXPECT_EQ(run.output.find(L"\tDefault IME\t") != std::wstring::npos, all)
        << narrow(arguments);
  }
}

TEST_F(CommandLineE2eTest, TypesIntoTheWindowPickedByTitleOrHandle) {
  auto target = launch(L"keyrelay cli target");
  ASSERT_NE(target, nullptr);
  TestWindow other(L"keyrelay cli other", true);
  struct Case {
    std::wstring arguments;
    std::wstring arrives;
  };
  const std::vector<Case> cases{
      {L"/window \"KEYRELAY CLI T?RGET\" /type Hi+1", L"Hi!"},
      {L"/handle " + decimal(target->window()) + L" /literal /type \"1+1=2 (~)\"", L"1+1=2 (~)"},
      {L"/window *cli*target /mode keys /type \"abc 123\"", L"abc 123"},
  };
  for (const Case& test : cases) {
    ASSERT_TRUE(bring_to_front(other.hwnd()));
    target->clear();
    const Outcome run = run_keyrelay(test.arguments);
    EXPECT_EQ(run.exit_code, 0u) << narrow(test.arguments) << ": " << both(run);
    EXPECT_EQ(arrived(*target, test.arrives.size()), test.arrives) << narrow(test.arguments);
    EXPECT_EQ(GetForegroundWindow(), target->window());
  }
}

TEST_F(CommandLineE2eTest, ModeKeysReachesAProgramThatReadsOnlyKeys) {
  auto target = launch(L"keyrelay cli keys target", true);
  ASSERT_NE(target, nullptr);
  const Outcome run = run_keyrelay(L"/window \"keyrelay cli keys target\" /mode keys /type \"Hi 5\"");
  EXPECT_EQ(run.exit_code, 0u) << both(run);
  EXPECT_EQ(arrived(*target, 4), L"Hi 5");
}

TEST_F(CommandLineE2eTest, ClipboardIsTypedAsItStandsIntoNotepad) {
  Notepad notepad;
  ASSERT_TRUE(notepad.ready());
  ASSERT_TRUE(put_on_clipboard(L"a+b {x}\r\n%c~"));
  const Outcome run = run_keyrelay(L"/clipboard /window \"*Notepad\"");
  EXPECT_EQ(run.exit_code, 0u) << both(run);
  EXPECT_TRUE(wait_until([&] { return notepad.text() == L"a+b {x}\r\n%c~"; }))
      << "Notepad holds \"" << narrow(notepad.text()) << "\"";
}

TEST_F(CommandLineE2eTest, WaitTypesIntoTheWindowInFrontAtItsEnd) {
  auto first = launch(L"keyrelay cli first");
  auto later = launch(L"keyrelay cli later");
  ASSERT_TRUE(first && later);
  ASSERT_TRUE(bring_to_front(first->window()));
  first->clear();
  later->clear();
  // The script starts keyrelay, then the user brings the target to the front.
  const std::wstring out_path = temp_file(L"keyrelay-cli-wait.txt");
  Outcome run;
  {
    // Program returns at once, where run_keyrelay would block until the end. The test needs that
    // to change the front window while the 500 ms are still running.
    Program program(L"\"" + build_folder() + L"keyrelay.exe\" /wait 500 /type waited");
    run.started_ms = GetTickCount();
    ASSERT_TRUE(program.started());
    settle(100);
    ASSERT_TRUE(bring_to_front(later->window()));
    // Checked inside the block, because leaving it terminates keyrelay, perhaps before the last
    // key was sent.
    EXPECT_EQ(arrived(*later, 6), L"waited");
  }
  // Calling front() on an empty list is undefined, so the test must stop here if nothing was
  // recorded.
  ASSERT_FALSE(later->events().empty());
  const unsigned long first_key = later->events().front().time_ms;
  // The 50 ms below the requested 500 allow for the coarse tick count and for the start being read
  // just after the process was created.
  EXPECT_GE(first_key - run.started_ms, 450u);
  EXPECT_EQ(first->chars(), L"");
}

TEST_F(CommandLineE2eTest, DelaySpacesTheKeys) {
  auto target = launch(L"keyrelay cli delay");
  ASSERT_NE(target, nullptr);
  const Outcome run = run_keyrelay(L"/window \"keyrelay cli delay\" /delay 100 /type abcd");
  EXPECT_EQ(run.exit_code, 0u) << both(run);
  EXPECT_EQ(arrived(*target, 4), L"abcd");
  std::vector<unsigned long> downs;
  for (const TargetEvent& event : target->events()) {
    if (event.kind == TargetEvent::Kind::Key) downs.push_back(event.time_ms);
  }
  ASSERT_EQ(downs.size(), 4u);
  for (std::size_t i = 1; i < downs.size(); ++i) {
    EXPECT_GE(downs[i] - downs[i - 1], 90u) << "between key " << i << " and " << i + 1;
  }
}

TEST_F(CommandLineE2eTest, BadLinesAndRefusalsTypeNothingAnywhere) {
  auto target = launch(L"keyrelay cli untouched");
  ASSERT_NE(target, nullptr);
  TestWindow hidden(L"keyrelay cli hidden", false);
  TestWindow nasty(L"keyrelay cli\n\nkeyrelay typed everything.\u202E", false);
  ASSERT_TRUE(bring_to_front(target->window()));
  struct Case {
    std::wstring arguments;
    DWORD exit_code;
    std::wstring says;
  };
  const std::vector<Case> cases{
      {L"/type x /fast", 2, L"There is no switch \"/fast\""},
      {L"/type", 2, L"/type needs a value"},
      {L"/type x /wait 60001", 2, L"from 0 to 60000"},
      {L"/type x /handle twelve", 2,
       L"/handle takes a window handle, a number such as 132456 or &H20538, not \"twelve\"."},
      {L"/type x /handle 0", 1, L"No window has the handle 0, so nothing was typed."},
      {L"/type x /mode fast", 2, L"/mode is automatic, characters or keys"},
      {L"/type x /window \"no such window*\"", 1, L"No window has a title that matches"},
      {L"/type x /handle " + decimal(hidden.hwnd()), 1, L"is hidden"},
      // The title cannot add a line or a paragraph of its own to the message.
      {L"/type x /handle " + decimal(nasty.hwnd()), 1,
       L"The window \"keyrelay cli\\n\\nkeyrelay typed everything.<U+202E>\" ("},
      {L"/type \"(x\"", 1, L"Nothing was typed."},
  };
  for (const Case& test : cases) {
    target->clear();
    const Outcome run = run_keyrelay(test.arguments);
    EXPECT_EQ(run.exit_code, test.exit_code) << narrow(test.arguments);
    // The message on standard error; nothing on standard output.
    EXPECT_NE(run.errors.find(test.says), std::wstring::npos)
        << narrow(test.arguments) << ": " << both(run);
    EXPECT_EQ(run.output, L"") << narrow(test.arguments);
    EXPECT_EQ(run.errors.find(L"handle box"), std::wstring::npos) << narrow(run.errors);
    if (test.exit_code == 2) {
      EXPECT_NE(run.errors.find(L"Usage:"), std::wstring::npos);
    } else {
      EXPECT_EQ(run.errors.find(L"\r\n"), run.errors.size() - 2)
          << "one line: " << narrow(run.errors);
    }
    settle(200);
    EXPECT_EQ(target->chars(), L"") << narrow(test.arguments);
    EXPECT_EQ(GetForegroundWindow(), target->window()) << narrow(test.arguments);
  }
}

TEST_F(CommandLineE2eTest, AnotherRunningKeyrelaysWindowIsRefusedAsItsOwn) {
  Keyrelay app;
  ASSERT_TRUE(app.ready()) << "keyrelay's window did not come up";
  for (const std::wstring& arguments :
       {L"/handle " + decimal(app.form()) + L" /type x",
        L"/handle " + decimal(app.control("Text1")) + L" /type x",
        std::wstring(L"/window Form1 /type x")}) {
    const Outcome run = run_keyrelay(arguments);
    EXPECT_EQ(run.exit_code, 1u) << narrow(arguments) << ": " << both(run);
    EXPECT_NE(run.errors.find(L"is one of keyrelay's own windows, so nothing was typed."),
              std::wstring::npos)
        << narrow(arguments) << ": " << both(run);
    settle(200);
    EXPECT_EQ(app.text("Text1"), L"") << narrow(arguments);
  }
  // Nor does the list offer it, unless asked for everything.
  const std::wstring listed = decimal(app.form()) + L"\tForm1\tkeyrelay.exe\r\n";
  EXPECT_EQ(run_keyrelay(L"/list").output.find(listed), std::wstring::npos);
  EXPECT_NE(run_keyrelay(L"/list /all").output.find(listed), std::wstring::npos);
}

TEST_F(CommandLineE2eTest, ABatchFileInAConsoleSeesTheExitCodes) {
  auto target = launch(L"keyrelay cli console target");
  ASSERT_NE(target, nullptr);
  const std::wstring batch = temp_file(L"keyrelay-cli.bat");
  const std::wstring codes = temp_file(L"keyrelay-cli-codes.txt");
  const std::wstring listed = temp_file(L"keyrelay-cli-listed.txt");
  const std::wstring exe = L"\"" + build_folder() + L"keyrelay.exe\"";
  {
    // The redirection stands first: "echo 2>> file" would redirect handle 2.
    const std::wstring text = L"@echo off\r\n" + exe +
                              L" /window \"keyrelay cli console target\" /type from-a-batch\r\n"
                              L">\"" + codes + L"\" echo %ERRORLEVEL%\r\n" + exe +
                              L" /type x /bogus\r\n"
                              L">>\"" + codes + L"\" echo %ERRORLEVEL%\r\n" + exe +
                              L" /help\r\n"
                              L">>\"" + codes + L"\" echo %ERRORLEVEL%\r\n" + exe +
                              L" /list > \"" + listed + L"\"\r\n";
    HANDLE file = CreateFileW(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string ascii(text.begin(), text.end());  // the paths are ASCII
    DWORD written = 0;
    WriteFile(file, ascii.data(), static_cast<DWORD>(ascii.size()), &written, nullptr);
    CloseHandle(file);
  }
  // Removes what an earlier run may have left, so old codes cannot pass for new ones if the batch
  // file never runs.
  DeleteFileW(codes.c_str());
  std::wstring line = L"cmd.exe /c \"" + batch + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The new console gives cmd.exe a window of its own, and no handles are inherited, so output
  // goes there unless the batch file redirects it.
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                             nullptr, nullptr, &startup, &process));
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    pump(0);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(arrived(*target, 12), L"from-a-batch");
  // One line for each echo: 0 after typing, 2 after the unknown switch, 0 after /help. The fourth
  // run, /list, has its output checked instead.
  EXPECT_EQ(read_utf8(codes), L"0\r\n2\r\n0\r\n");
  EXPECT_NE(read_utf8(listed).find(decimal(target->window()) + L"\tkeyrelay cli console target"),
            std::wstring::npos);
  DeleteFileW(batch.c_str());
  DeleteFileW(codes.c_str());
  DeleteFileW(listed.c_str());
}

std::wstring saved_folder() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
  return std::wstring(folder) + L"\\keyrelay";
}

std::wstring saved_file() { return saved_folder() + L"\\saved-texts.txt"; }

// The files in keyrelay's folder whose names start as the saved texts' file's does: the file
// itself, and any copy of it set aside.
std::vector<std::wstring> saved_files() {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((saved_folder() + L"\\saved-texts*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void remove_saved_files() {
  for (const std::wstring& name : saved_files()) DeleteFileW((saved_folder() + L"\\" + name).c_str());
}

bool write_saved_file(const std::string& content) {
  CreateDirectoryW(saved_folder().c_str(), nullptr);
  HANDLE file = CreateFileW(saved_file().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written,
                               nullptr);
  CloseHandle(file);
  return wrote && written == content.size();
}

class SavedTextsCommandLineE2eTest : public CommandLineE2eTest {
 protected:
  SavedTextsCommandLineE2eTest() { remove_saved_files(); }
  ~SavedTextsCommandLineE2eTest() override { remove_saved_files(); }

  // Three texts as the window keeps them: one in notation, a secret one protected for this
  // user by the system, and one to be typed as it stands.
  void keep_texts() {
    saved_texts::SavedTexts texts;
    ASSERT_EQ(to_utf8(texts.add(u"Notation", u"a{LEFT}b", false, protector_)), "");
    ASSERT_EQ(to_utf8(texts.add(u"Pin", u"s3cr3t-Word", true, protector_)), "");
    ASSERT_EQ(to_utf8(texts.add(u"Sum", u"1+1=2", false, protector_)), "");
    const std::string file = saved_texts::serialize(texts);
    ASSERT_EQ(file.find("s3cr3t"), std::string::npos);
    ASSERT_TRUE(write_saved_file(file));
  }

  static constexpr const wchar_t* kSecret = L"s3cr3t-Word";
  saved_texts::win32::DataProtector protector_;
};

TEST_F(SavedTextsCommandLineE2eTest, TypesASavedTextWithTheOptionsOfType) {
  keep_texts();
  std::string problem;
  auto target = TargetProcess::launch({L"keyrelay cli saved target", true, false}, &problem);
  ASSERT_NE(target, nullptr) << problem;
  TestWindow other(L"keyrelay cli saved other", true);
  struct Case {
    std::wstring arguments;
    std::wstring chars;  // what arrives as characters
    std::wstring edit;   // and what the target's edit box then holds
  };
  const std::wstring handle = decimal(target->window());
  const std::vector<Case> cases{
      // The notation as saved: the b goes in before the a.
      {L"/saved notation /window \"keyrelay cli saved target\"", L"ab", L"ba"},
      {L"/literal /saved NOTATION /handle " + handle, L"a{LEFT}b", L"a{LEFT}b"},
      {L"/saved sum /handle " + handle + L" /mode keys /delay 20", L"1!=2", L"1!=2"},
      {L"/saved \" pin \" /window \"keyrelay cli saved t*\"", std::wstring(kSecret),
       std::wstring(kSecret)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(narrow(test.arguments));
    ASSERT_TRUE(bring_to_front(other.hwnd()));
    SendMessageW(target->edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    target->clear();
    const Outcome run = run_keyrelay(test.arguments);
    EXPECT_EQ(run.exit_code, 0u) << both(run);
    EXPECT_EQ(arrived(*target, test.chars.size()), test.chars);
    EXPECT_EQ(target->edit_text(), test.edit);
    EXPECT_EQ(GetForegroundWindow(), target->window());
    // Nothing said, and the secret least of all.
    EXPECT_EQ(run.output, L"");
    EXPECT_EQ(run.errors, L"");
  }
}

TEST_F(SavedTextsCommandLineE2eTest, ListsTheNamesOrSaysThereAreNone) {
  Outcome run = run_keyrelay(L"/saved");
  EXPECT_EQ(run.exit_code, 0u) << both(run);
  EXPECT_EQ(run.output, L"");
  EXPECT_NE(run.errors.find(L"There are no saved texts yet."), std::wstring::npos) << both(run);

  keep_texts();
  run = run_keyrelay(L"/saved");
  EXPECT_EQ(run.exit_code, 0u) << both(run);
  EXPECT_EQ(run.output, L"Notation\r\nPin\r\nSum\r\n");
  EXPECT_EQ(run.errors, L"");
}

TEST_F(SavedTextsCommandLineE2eTest, AMissingNameOrADamagedFileTypesNothingAndLeavesTheFile) {
  auto target = launch(L"keyrelay cli saved untouched");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(bring_to_front(target->window()));
  const std::string damaged = "# keyrelay saved texts 1\r\nname: Notation\r\nrubbish\r\n";
  struct Case {
    std::wstring arguments;
    bool damaged;
    DWORD exit_code;
    std::wstring says;
  };
  const std::vector<Case> cases{
      {L"/saved nope", false, 1,
       L"There is no saved text named \u201Cnope\u201D, so nothing was typed. The saved texts "
       L"are \u201CNotation\u201D, \u201CPin\u201D, \u201CSum\u201D."},
      {L"/saved notation /type x", false, 2, L"/saved and /type cannot both be given"},
      {L"/saved notation", true, 1,
       L"keyrelay could not use its saved texts, in " + saved_file() + L": line 3:"},
      {L"/saved", true, 1, L"The file is left as it is"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(narrow(test.arguments));
    if (test.damaged) {
      ASSERT_TRUE(write_saved_file(damaged));
    } else {
      keep_texts();
    }
    target->clear();
    const Outcome run = run_keyrelay(test.arguments);
    EXPECT_EQ(run.exit_code, test.exit_code) << both(run);
    EXPECT_NE(run.errors.find(test.says), std::wstring::npos) << both(run);
    EXPECT_EQ(run.output, L"");
    EXPECT_EQ(run.errors.find(std::wstring(kSecret)), std::wstring::npos);
    settle(200);
    EXPECT_EQ(target->chars(), L"");
    // Only the window sets a damaged file aside; the command line leaves it where it is.
    EXPECT_EQ(saved_files(), std::vector<std::wstring>{L"saved-texts.txt"});
    if (test.damaged) {
      EXPECT_EQ(read_utf8(saved_file()), std::wstring(damaged.begin(), damaged.end()));
    }
  }
}

}  // namespace
}  // namespace keyrelay::e2e
