// Scanning on the real window under Wine, driven as a user with one switch drives it: real
// Space presses and real clicks, timed to the highlight; the frame read back from the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "layout/layout.h"
#include "prediction/win32/word_file_win32.h"
#include "pressing/win32/scan_frame.h"
#include "support/win32/desktop.h"
#include "support/win32/main_window.h"

namespace keyrelay::pressing::win32 {
namespace {

using keyrelay::testing::centre_of;
using keyrelay::testing::press_key;
using keyrelay::testing::text_of;
using Highlight = ScanPress::Highlight;

// The groups as the layout makes them: the rows of keys, then SPACE BAR with the commands.
constexpr int kNumberRow = 0, kLetterRow = 1, kCommandGroup = 4;

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.ready());
    main_.pump(50);
  }
  void TearDown() override {
    main_.window().set_scan_ms(0);
    main_.window().set_size_percent(100);
  }
  const ScanPress& scan() { return main_.pressing().scan().state(); }
  std::wstring text1() const { return text_of(main_.control("Text1")); }
  bool pump_until(const std::function<bool()>& condition, DWORD timeout_ms = 10000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
      if (GetTickCount() - start >= timeout_ms) return false;
      main_.pump(5);
    }
    return true;
  }
  // Waits for the highlight to reach `where`, then presses Space, as a user would.
  bool switch_at(Highlight where) {
    if (!pump_until([&] { return scan().highlight() == where; })) return false;
    press_key(VK_SPACE);
    main_.pump(ScanPress::kTremorMs + 50);
    return true;
  }
  // Whether the screen pixel at (x, y) of the form's client area shows the frame's colour.
  bool framed_at(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(main_.hwnd(), &point);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return pixel == ScanFrame::kColour;
  }
  // The frame's strips as they stand, in the form's client coordinates.
  std::vector<RECT> frame_strips() const {
    std::vector<RECT> strips;
    for (HWND child = GetWindow(main_.hwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[32]{};
      GetClassNameW(child, name, 32);
      if (std::wstring_view(name) == L"keyrelay.ScanFrame" && IsWindowVisible(child)) {
        strips.push_back(keyrelay::testing::rect_in_parent(child));
      }
    }
    return strips;
  }
  RECT client_rect_of(std::string_view name) const {
    return keyrelay::testing::rect_in_parent(main_.control(name));
  }

  keyrelay::testing::MainWindowUnderTest main_;
};

TEST_F(ScanTest, SpaceTypesASpaceWhenOffAndIsOnlyTheSwitchWhenOn) {
  SetFocus(main_.control("Text1"));
  press_key(VK_SPACE);
  ASSERT_TRUE(pump_until([&] { return text1() == L" "; }));

  main_.window().set_scan_ms(2000);
  EXPECT_EQ(scan().highlight(), (Highlight{kNumberRow, -1}));
  press_key(VK_SPACE);
  ASSERT_TRUE(pump_until([&] { return scan().highlight() == Highlight{kNumberRow, 0}; }));
  EXPECT_EQ(text1(), L" ") << "Space typed into Text1 while it was the switch";
  main_.pump(ScanPress::kTremorMs + 50);
  // A click on another key is the switch too: it presses the highlighted "1", not the A.
  keyrelay::testing::click(main_.control("Command15"));
  ASSERT_TRUE(pump_until([&] { return text1() == L" 1"; }));
  main_.pump(500);
  EXPECT_EQ(text1(), L" 1");
  EXPECT_EQ(scan().highlight(), (Highlight{kNumberRow, -1}));  // back at the first group

  // A second press sooner than a tremor's time is no press.
  press_key(VK_SPACE);
  main_.pump(100);
  press_key(VK_SPACE);
  main_.pump(ScanPress::kTremorMs + 50);
  EXPECT_EQ(scan().highlight(), (Highlight{kNumberRow, 0}));
  EXPECT_EQ(text1(), L" 1");
}

TEST_F(ScanTest, SwitchPressesTimedToTheHighlightComposeHi) {
  main_.window().set_scan_ms(500);
  const int shift_row = 3, home_row = 2;
  // SHIFT is the first item of its row, H the seventh of its own, I the eighth of the letters.
  ASSERT_TRUE(switch_at({shift_row, -1}));
  ASSERT_TRUE(switch_at({shift_row, 0}));
  ASSERT_TRUE(switch_at({home_row, -1}));
  ASSERT_TRUE(switch_at({home_row, 6}));
  ASSERT_TRUE(switch_at({shift_row, -1}));
  ASSERT_TRUE(switch_at({shift_row, 0}));
  ASSERT_TRUE(switch_at({kLetterRow, -1}));
  ASSERT_TRUE(switch_at({kLetterRow, 7}));
  EXPECT_EQ(text1(), L"HI");
}

TEST_F(ScanTest, TheFrameSurroundsARowAndThenAKeyAndCoversNoCaption) {
  for (int percent : {100, 200}) {
    main_.window().set_size_percent(percent);
    main_.window().set_scan_ms(3000);
    main_.pump(200);
    const int width = percent == 100 ? 3 : 6;
    const RECT first = client_rect_of("Command39");
    const RECT last = client_rect_of("Command26");
    // Around the number row: above it, below it and left of it, each `width` pixels deep.
    for (int depth = 1; depth <= width; ++depth) {
      EXPECT_TRUE(framed_at(first.left + 5, first.top - depth)) << percent << " %, above, " << depth;
      EXPECT_TRUE(framed_at(first.left + 5, first.bottom + depth - 1)) << percent << " %, below, " << depth;
      EXPECT_TRUE(framed_at(first.left - depth, first.top + 5)) << percent << " %, left, " << depth;
    }
    EXPECT_FALSE(framed_at(first.left + 5, first.top - width - 1)) << percent << " %";
    EXPECT_TRUE(framed_at(last.left + 5, last.top - 1)) << percent << " %: the frame ends short of BACKSPACE";
    EXPECT_FALSE(framed_at(first.left + 2, first.top + 2)) << percent << " %: the frame covers the key";

    press_key(VK_SPACE);
    ASSERT_TRUE(pump_until([&] { return scan().highlight() == Highlight{kNumberRow, 0}; }));
    main_.pump(200);
    const RECT second = client_rect_of("Command40");
    EXPECT_TRUE(framed_at(first.right + width - 1, first.top + 5)) << percent << " %, right of the key";
    EXPECT_TRUE(framed_at(first.left + 5, first.top - width)) << percent << " %, above the key";
    EXPECT_FALSE(framed_at(second.left + 5, second.top - 1)) << percent << " %: the row is still framed";
    EXPECT_FALSE(framed_at((first.left + first.right) / 2, (first.top + first.bottom) / 2));
    main_.window().set_scan_ms(0);
    main_.pump(ScanPress::kTremorMs + 50);
    EXPECT_FALSE(framed_at(first.left + 5, first.top - 1)) << percent << " %: the frame stayed when off";
  }
}

// A list entry fills the list from side to side and touches its neighbours: its frame stands
// inside it, on all four sides, inside the list's client area, as wide and as orange as a key's,
// and no pixel of it lies on another entry.
TEST_F(ScanTest, AListEntryIsFramedOnAllFourSidesInsideTheListAndClearOfItsNeighbours) {
  constexpr int kListGroup = 5;
  HWND list = main_.control("lstWindow");
  for (int percent : {100, 150, 200}) {
    main_.window().set_size_percent(percent);
    main_.window().set_scan_ms(3000);
    ASSERT_TRUE(pump_until([&] { return scan().highlight() == Highlight{kListGroup, -1}; }, 20000));
    press_key(VK_SPACE);
    ASSERT_TRUE(pump_until([&] { return scan().highlight() == Highlight{kListGroup, 0}; }));
    main_.pump(200);
    const int entry = scan().groups()[kListGroup].items.front();
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item));
    RECT client{};
    GetClientRect(list, &client);
    MapWindowPoints(list, main_.hwnd(), reinterpret_cast<POINT*>(&item), 2);
    MapWindowPoints(list, main_.hwnd(), reinterpret_cast<POINT*>(&client), 2);
    const int width = std::max(3, MulDiv(3, percent, 100));
    // The strips, exactly: inside the entry, at its edges, from side to side of the list.
    std::vector<RECT> expected{{client.left, item.top, client.right, item.top + width},
                               {client.left, item.bottom - width, client.right, item.bottom},
                               {client.left, item.top + width, client.left + width, item.bottom - width},
                               {client.right - width, item.top + width, client.right, item.bottom - width}};
    std::vector<RECT> shown = frame_strips();
    auto order = [](const RECT& a, const RECT& b) {
      return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    };
    std::sort(expected.begin(), expected.end(), order);
    std::sort(shown.begin(), shown.end(), order);
    ASSERT_EQ(shown.size(), 4u) << percent << " %";
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(EqualRect(&shown[i], &expected[i])) << percent << " %, strip " << i << ": " << shown[i].left << ","
                                                      << shown[i].top << "-" << shown[i].right << ","
                                                      << shown[i].bottom;
    }
    // And on the screen (at 200 % the list's right end lies beyond Xvfb's screen): the frame's
    // colour round the entry's text, and none on its neighbours.
    const int middle_x = (client.left + client.right) / 2;
    const int middle_y = (item.top + item.bottom) / 2;
    for (int depth = 0; depth < width; ++depth) {
      EXPECT_TRUE(framed_at(client.left + 40, item.top + depth)) << percent << " %, top, " << depth;
      EXPECT_TRUE(framed_at(client.left + 40, item.bottom - 1 - depth)) << percent << " %, bottom, " << depth;
      EXPECT_TRUE(framed_at(client.left + depth, middle_y)) << percent << " %, left, " << depth;
    }
    EXPECT_FALSE(framed_at(client.left + 40, item.top + width)) << percent << " %: thicker than a key's";
    for (int x = client.left - width; x < std::min<int>(middle_x, client.left + 200); ++x) {
      ASSERT_FALSE(framed_at(x, item.top - 1)) << percent << " %, above the entry at x " << x;
      ASSERT_FALSE(framed_at(x, item.bottom)) << percent << " %, below the entry at x " << x;
    }
    EXPECT_FALSE(framed_at(client.left - 1, middle_y)) << percent << " %: left of the list";
    main_.window().set_scan_ms(0);
    main_.pump(ScanPress::kTremorMs + 50);
  }
}

TEST_F(ScanTest, ARefusalsMessageBoxIsAnsweredByAClickAnywhereAndScanningStartsAgain) {
  SetWindowTextW(main_.control("txtHwnd"), L"not a handle");
  main_.window().set_scan_ms(500);
  // The clicker plays the switch while the box is up: this thread is inside the box's loop.
  std::atomic<bool> box_seen{false}, clicked{false};
  std::thread clicker([&] {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000 && !clicked) {
      HWND box = nullptr;
      while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
        if (GetWindow(box, GW_OWNER) == main_.hwnd() && IsWindowVisible(box)) break;
      }
      if (box != nullptr) {
        box_seen = true;
        Sleep(ScanPress::kTremorMs + 100);
        // A point of the form outside the box: the keyboard's left end or its right end.
        RECT covered{};
        GetWindowRect(box, &covered);
        for (const char* name : {"Command14", "Command26", "Command53", "Text1"}) {
          const POINT point = centre_of(main_.control(name));
          if (!PtInRect(&covered, point)) {
            keyrelay::testing::click_at(point);
            break;
          }
        }
        clicked = true;
      }
      Sleep(20);
    }
  });
  const bool pressed = switch_at({kCommandGroup, -1}) && switch_at({kCommandGroup, 1});
  const bool closed = pump_until([&] {
    HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
    return clicked && (box == nullptr || GetWindow(box, GW_OWNER) != main_.hwnd() || !IsWindowVisible(box));
  });
  clicked = true;
  clicker.join();
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(box_seen) << "the send showed no refusal";
  EXPECT_TRUE(closed) << "the click did not answer the message box";
  EXPECT_TRUE(IsWindowEnabled(main_.hwnd()));
  EXPECT_EQ(text1(), L"");  // the click pressed nothing else
  EXPECT_TRUE(pump_until([&] { return scan().highlight().item == -1 && GetForegroundWindow() == main_.hwnd(); }));
  EXPECT_EQ(scan().highlight(), (Highlight{kNumberRow, -1}));
}

TEST_F(ScanTest, TheRowOfSuggestionsJoinsAsTheFirstGroupAndLeavesWhenTurnedOff) {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  prediction::win32::WordFile store(std::wstring(base) + L"keyrelay-scan-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"\\words.txt");
  main_.window().word_store = &store;
  main_.window().set_scan_ms(3000);
  const int row = main_window::layout::control_id(*main_window::layout::find("Suggestion1"));
  const int numbers = main_window::layout::control_id(*main_window::layout::find("Command39"));
  ASSERT_EQ(scan().groups().front().key, numbers);
  ASSERT_TRUE(main_.window().set_word_suggestions(true).empty());
  EXPECT_TRUE(pump_until([&] { return scan().groups().front().key == row; }));
  EXPECT_EQ(scan().groups().size(), 7u);
  // It is the first group: scanning starts there, and its frame stands round it.
  main_.window().set_scan_ms(0);
  main_.window().set_scan_ms(3000);
  main_.pump(200);
  const RECT first = client_rect_of("Suggestion1");
  EXPECT_EQ(scan().highlight(), (Highlight{0, -1}));
  EXPECT_TRUE(framed_at(first.left + 5, first.top - 1));
  press_key(VK_SPACE);
  EXPECT_TRUE(pump_until([&] { return scan().highlight() == Highlight{0, 0}; }));

  // Turned off while the frame is in it: it leaves, and scanning starts again at the keys.
  ASSERT_TRUE(main_.window().set_word_suggestions(false).empty());
  EXPECT_TRUE(pump_until([&] { return scan().groups().front().key == numbers; }));
  EXPECT_EQ(scan().highlight(), (Highlight{0, -1}));
  EXPECT_EQ(scan().groups().size(), 6u);
  main_.window().word_store = nullptr;
  store.erase();
}

}  // namespace
}  // namespace keyrelay::pressing::win32
