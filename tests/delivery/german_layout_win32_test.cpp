// Typing by the target's layout on a German keyboard: this test runs on a display of its own
// whose X keyboard layout is German, so Wine maps its keys the German way (Y and Z swapped,
// umlauts on their own keys) although GetKeyboardLayout still reports the US layout.
//
// Under Wine an injected AltGr chord makes no character and the layout reports none for
// Ctrl+Alt, nor the dead keys' characters; so "@", "€", "{" and "}" go as Unicode characters
// here and arrive in Notepad. On Windows the layout reports them and they go as AltGr chords
// (and "^", "`" as the dead key and Space); the native tests show those choices on a model of
// the German layout.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "delivery/key_sink.h"
#include "delivery/send.h"
#include "delivery/win32/key_sink_win32.h"
#include "e2e/app_driver.h"
#include "platform/win32/wide_text.h"
#include "support/win32/desktop.h"
#include "target/target_client.h"
#include "window_access/win32/window_system_win32.h"
#include "window_access/window.h"

namespace keyrelay::testing {
namespace {

using delivery::KeySink;
using platform::win32::from_wide;
using window_access::Window;
using window_access::WindowSystem;
using window_access::win32::from_hwnd;

using delivery::SendResult;

class GermanLayoutWin32Test : public ::testing::Test {
 public:
  SendResult send(HWND target, const std::wstring& text) {
    Window window(*windows_);
    const Text handle = decimal(from_hwnd(target));
    return delivery::send_text(handle, from_wide(text), {*windows_, *keys_, window});
  }

  std::unique_ptr<WindowSystem> windows_ = window_access::win32::make_window_system();
  std::unique_ptr<KeySink> keys_ = delivery::win32::make_key_sink();
};

TEST_F(GermanLayoutWin32Test, TheDisplayMapsKeysTheGermanWay) {
  EXPECT_EQ(MapVirtualKeyW('Z', MAPVK_VK_TO_VSC), 0x15u);
  EXPECT_EQ(MapVirtualKeyW('Y', MAPVK_VK_TO_VSC), 0x2Cu);
}

TEST_F(GermanLayoutWin32Test, LettersAndUmlautsArriveExactlyInATargetThatTakesOnlyRealKeys) {
  std::string problem;
  auto target = TargetProcess::launch({.title = L"keys-only target", .keys_only = true}, &problem);
  ASSERT_NE(target, nullptr) << problem;
  for (const std::wstring text : {L"Zuyz Yak", L"\u00e4\u00f6\u00fc\u00df \u00c4"}) {
    target->wait_until_quiet(100);
    target->clear();
    const SendResult result = send(target->window(), text);
    EXPECT_EQ(result.problem, Text());
    EXPECT_TRUE(target->wait_for_chars(text.size()));
    target->wait_until_quiet(200);
    EXPECT_EQ(target->chars(), text);
    // Each came as a real key: no Unicode packet was among the keys the window saw.
    for (const TargetEvent& e : target->events()) {
      EXPECT_NE(e.value, unsigned{VK_PACKET}) << "in " << to_utf8(from_wide(text));
    }
  }
}

TEST_F(GermanLayoutWin32Test, AltGrCharactersArriveInNotepad) {
  e2e::Notepad notepad;
  ASSERT_TRUE(notepad.ready());
  const std::wstring text = L"a@b\u20ac{x}";
  const SendResult result = send(notepad.window(), L"a@b\u20ac{{}x{}}");
  EXPECT_EQ(result.problem, Text());
  EXPECT_TRUE(wait_until([&] { return notepad.text() == text; }, 10000))
      << "Notepad holds " << e2e::narrow(notepad.text());
}

}  // namespace
}  // namespace keyrelay::testing
