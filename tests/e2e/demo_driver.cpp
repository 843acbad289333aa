// keyrelay_demo.exe: plays the program's main story against Wine's Notepad with real clicks,
// as `make demo` shows it. Notepad and keyrelay start side by side; the list is refreshed,
// Notepad's entry picked, SHIFT H I SPACE BAR clicked and the text sent. It prints what
// Notepad then holds.
//
// With a folder argument it pauses twice for screenshots taken from outside: it writes
// before.ready (everything composed, nothing sent yet) and waits for before.taken, then
// after.ready (the text arrived) and waits for after.taken. Last it starts keyrelay again with
// its keys at 200 % (the stored "Size 200 %" of its window menu) and pauses for large.ready /
// large.taken, then restores the stored size, so the demo's Wine prefix keeps no setting. Then
// once more scanning with one switch (its stored step at 3 s), pausing at scan-row (the frame on
// the first row) and at scan-key (after one press of Space, the frame on that row's first key).
// Last with its row of word suggestions on (the stored "Word suggestions"), pausing at
// suggestions once "Thank you for th" is composed and the row offers five words.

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

// A stored setting, as keyrelay's window menu stores it; 0 removes it (and the program's key
// with it when nothing else is stored there).
bool store_setting(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\keyrelay", 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result = ERROR_SUCCESS;
  DWORD values = 0;
  if (value != 0) {
    result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value));
  } else {
    RegDeleteValueW(key, name);
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
  }
  RegCloseKey(key);
  if (value == 0 && values == 0) RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\keyrelay");
  return result == ERROR_SUCCESS;
}

// The scanning frame as keyrelay shows it: the box its visible strips cover, in screen pixels.
BOOL CALLBACK add_strip(HWND window, LPARAM box_value) {
  auto* box = reinterpret_cast<RECT*>(box_value);
  if (class_of(window) == L"keyrelay.ScanFrame" && IsWindowVisible(window)) {
    RECT strip{};
    GetWindowRect(window, &strip);
    UnionRect(box, box, &strip);
  }
  return TRUE;
}
RECT frame_box(HWND form) {
  RECT box{};
  EnumChildWindows(form, &add_strip, reinterpret_cast<LPARAM>(&box));
  return box;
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
  if (!arrived) return fail("Notepad did not receive \"Hi \"");

  std::printf("Starting keyrelay again with its keys at 200 %%...\n");
  std::fflush(stdout);
  PostMessageW(app.form(), WM_CLOSE, 0, 0);
  if (!wait_until([&] { return !app.program().running(); })) return fail("keyrelay did not close");
  if (!store_setting(L"SizePercent", 200)) return fail("could not store the key size");
  int status = 0;
  {
    Keyrelay large;
    RECT client{};
    if (!large.ready() || !GetClientRect(large.form(), &client)) {
      status = fail("keyrelay's window did not come up at 200 %");
    } else {
      std::printf("Window at 200 %%: %ld x %ld pixels\n", client.right, client.bottom);
      std::fflush(stdout);
      // At 96 DPI the window is 688 x 381 at 100 %; twice that when the size took effect.
      if (client.right < 2 * 688 - 2) status = fail("the window did not grow to 200 %");
      if (!large.click_keys({key::kShift, key::letter('H'), key::letter('I')}) ||
          !large.composed_becomes(L"Hi")) {
        status = fail("the large keys did not compose \"Hi\"");
      }
      pause_for_screenshot(folder, L"large");
    }
  }
  store_setting(L"SizePercent", 0);
  if (status != 0) return status;

  std::printf("Starting keyrelay again, scanning with one switch every 3 s...\n");
  std::fflush(stdout);
  if (!wait_until([&] { return FindWindowW(nullptr, L"Form1") == nullptr; })) return fail("keyrelay did not close");
  if (!store_setting(L"ScanMs", 3000)) return fail("could not store the scanning step");
  {
    Keyrelay scanning;
    const RECT key_one = [&] {
      RECT rect{};
      GetWindowRect(scanning.control("Command39"), &rect);
      return rect;
    }();
    auto frame_width = [&] {
      const RECT box = frame_box(scanning.form());
      return box.right - box.left;
    };
    if (!scanning.ready() || !wait_until([&] { return frame_width() > 4 * (key_one.right - key_one.left); })) {
      status = fail("no frame around the first row");
    } else {
      pause_for_screenshot(folder, L"scan-row");
      press_key(VK_SPACE);
      if (!wait_until([&] { return frame_width() > 0 && frame_width() < 2 * (key_one.right - key_one.left); })) {
        status = fail("Space did not move the frame onto the row's first key");
      } else {
        std::printf("Scanning: the frame went from the first row to its first key\n");
        std::fflush(stdout);
        pause_for_screenshot(folder, L"scan-key");
      }
    }
  }
  store_setting(L"ScanMs", 0);
  if (status != 0) return status;

  std::printf("Starting keyrelay again with word suggestions, composing \"Thank you for th\"...\n");
  std::fflush(stdout);
  if (!wait_until([&] { return FindWindowW(nullptr, L"Form1") == nullptr; })) return fail("keyrelay did not close");
  if (!store_setting(L"WordSuggestions", 1)) return fail("could not store the word suggestions");
  {
    Keyrelay suggesting;
    const auto words = [&] {
      std::wstring shown;
      for (const char* name : {"Suggestion1", "Suggestion2", "Suggestion3", "Suggestion4", "Suggestion5"}) {
        const std::wstring word = suggesting.text(name);
        if (word.empty()) return std::wstring();
        shown += (shown.empty() ? L"" : L" | ") + word;
      }
      return shown;
    };
    using key::letter;
    if (!suggesting.ready()) {
      status = fail("keyrelay's window did not come up with word suggestions");
    } else if (!suggesting.click_keys({key::kShift, letter('T'), letter('H'), letter('A'), letter('N'),
                                       letter('K'), key::kSpace, letter('Y'), letter('O'), letter('U'),
                                       key::kSpace, letter('F'), letter('O'), letter('R'), key::kSpace,
                                       letter('T'), letter('H')}) ||
               !suggesting.composed_becomes(L"Thank you for th")) {
      status = fail("the keys did not compose \"Thank you for th\"");
    } else if (!wait_until([&] { return !words().empty(); })) {
      status = fail("the row does not offer five words for \"th\"");
    } else {
      settle(300);  // let the row paint its words before the picture
      std::printf("Suggested: %s\n", narrow(words()).c_str());
      std::fflush(stdout);
      pause_for_screenshot(folder, L"suggestions");
    }
  }
  store_setting(L"WordSuggestions", 0);
  return status;
}
