// keyrelay_demo.exe: plays the program's main story against Wine's Notepad with real clicks,
// as `make demo` shows it. Notepad and keyrelay start side by side; the list is refreshed,
// Notepad's entry picked, SHIFT H I SPACE BAR clicked and the text sent. It prints what
// Notepad then holds.
//
// With a folder argument it pauses twice for screenshots taken from outside: it writes
// before.ready (everything composed, nothing sent yet) and waits for before.taken, then
// after.ready (the text arrived) and waits for after.taken.

#include <windows.h>

#include <cstdio>
#include <string>

#include "e2e/app_driver.h"

namespace {

using namespace keyrelay::e2e;

bool file_exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void pause_for_screenshot(const std::wstring& folder, const wchar_t* name) {
  if (folder.empty()) return;
  const std::wstring ready = folder + L"\\" + name + L".ready";
  HANDLE file = CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  const std::wstring taken = folder + L"\\" + name + L".taken";
  if (!wait_until([&] { return file_exists(taken); }, 60000)) {
    std::printf("no screenshot was taken (%ls)\n", taken.c_str());
  }
}

int fail(const char* what) {
  std::printf("demo failed: %s\n", what);
  std::fflush(stdout);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring folder = argc > 1 ? argv[1] : L"";

  std::printf("Starting Notepad and keyrelay...\n");
  std::fflush(stdout);
  Notepad notepad;
  if (!notepad.ready()) return fail("Notepad did not start");
  Keyrelay app;
  if (!app.ready()) return fail("keyrelay's window did not come up");
  app.place_beside(notepad.window());
  const std::wstring notepad_title = text_of(notepad.window());

  std::printf("Clicking \"Refresh List\" and picking \"%s\"...\n", narrow(notepad_title).c_str());
  std::fflush(stdout);
  if (!app.refresh_until_listed(notepad_title)) return fail("Notepad is not in the list");
  if (!app.click_list_entry(app.list_index_of(notepad_title))) {
    return fail("could not select Notepad's entry");
  }
  if (!wait_until([&] { return app.text("txtHwnd") == decimal(notepad.window()); })) {
    return fail("the handle box does not show Notepad's handle");
  }
  std::printf("Handle box: %s\n", narrow(app.text("txtHwnd")).c_str());

  std::printf("Clicking SHIFT, H, I, SPACE BAR...\n");
  std::fflush(stdout);
  if (!app.click_keys({key::kShift, key::letter('H'), key::letter('I'), key::kSpace})) {
    return fail("a key click was not taken");
  }
  if (!app.composed_becomes(L"Hi ")) return fail("the keys did not compose \"Hi \"");
  std::printf("Composed: \"%s\"\n", narrow(app.composed()).c_str());
  std::fflush(stdout);
  pause_for_screenshot(folder, L"before");

  std::printf("Clicking \"Send to Window with Listed Handle\"...\n");
  std::fflush(stdout);
  app.click("cmdSendKeys");
  const bool arrived = wait_until([&] { return notepad.text() == L"Hi "; });
  settle(300);  // let Notepad paint what it got before the picture
  std::printf("Notepad received: \"%s\"\n", narrow(notepad.text()).c_str());
  std::fflush(stdout);
  pause_for_screenshot(folder, L"after");
  return arrived ? 0 : fail("Notepad did not receive \"Hi \"");
}
