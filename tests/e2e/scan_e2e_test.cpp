// Scanning with one switch in keyrelay.exe, driven from outside as a user with one switch drives
// it: real Space presses only, each timed to the highlight as the window shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "e2e/app_driver.h"

namespace keyrelay::e2e {
namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";
constexpr DWORD kStepMs = 1000;
constexpr DWORD kTremorMs = 300;

// Scanning on from the start, as the window menu leaves it stored; gone again afterwards.
class ScanStored {
 public:
  explicit ScanStored(DWORD order = 0) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"ScanMs", REG_DWORD, &kStepMs, sizeof(kStepMs));
    if (order != 0) RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"ScanOrder", REG_DWORD, &order, sizeof(order));
  }
  ~ScanStored() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }
};

struct StripSearch {
  std::vector<RECT> strips;
};

BOOL CALLBACK collect_strip(HWND window, LPARAM search_value) {
  if (class_of(window) == L"keyrelay.ScanFrame" && IsWindowVisible(window)) {
    RECT rect{};
    GetWindowRect(window, &rect);
    reinterpret_cast<StripSearch*>(search_value)->strips.push_back(rect);
  }
  return TRUE;
}

RECT screen_rect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

class ScanE2eTest : public ::testing::Test {
 protected:
  explicit ScanE2eTest(DWORD order = 0) : stored_(order) {}
  void SetUp() override {
    ASSERT_TRUE(notepad_.ready()) << "Notepad did not start";
    ASSERT_TRUE(app_.ready()) << "keyrelay's window did not come up";
    move_window(notepad_.window(), 0, 560, 500, 300);
    SetForegroundWindow(app_.form());
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == app_.form(); }));
  }

  // The frame's strips as the window shows them.
  std::vector<RECT> strips() const {
    StripSearch search;
    EnumChildWindows(app_.form(), &collect_strip, reinterpret_cast<LPARAM>(&search));
    return search.strips;
  }
  // Whether the frame surrounds `box` (a group of several lines has one frame a line, and all of
  // them together surround the group's box).
  bool framed(const RECT& box) const {
    const auto shown = strips();
    if (shown.empty()) return false;
    RECT all = shown.front();
    LONG width = LONG_MAX;
    for (const RECT& strip : shown) {
      UnionRect(&all, &all, &strip);
      width = std::min({width, strip.right - strip.left, strip.bottom - strip.top});
    }
    RECT expected = box;
    InflateRect(&expected, width, width);
    return EqualRect(&all, &expected) != FALSE;
  }
  RECT box_of(std::initializer_list<std::string_view> names) const {
    RECT box = screen_rect(app_.control(*names.begin()));
    for (std::string_view name : names) {
      const RECT rect = screen_rect(app_.control(name));
      UnionRect(&box, &box, &rect);
    }
    return box;
  }
  // Waits for the frame round `box`, then presses the switch once, as the user does.
  bool switch_when_framed(const RECT& box) {
    if (!wait_until([&] { return framed(box); }, 12 * kStepMs)) return false;
    press_key(VK_SPACE);
    settle(kTremorMs + 100);
    return true;
  }
  // The frame on a list entry: on all four sides of it, inside it, so inside the list's client
  // area and on no other entry.
  bool switch_when_entry_framed(int index) {
    HWND list = app_.control("lstWindow");
    auto entry_framed = [&] {
      RECT item{};
      if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) ==
          LB_ERR) {
        return false;
      }
      RECT client{};
      GetClientRect(list, &client);
      item.left = client.left;
      item.right = client.right;
      if (item.top < 0 || item.bottom > client.bottom) return false;
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
      const auto shown = strips();
      if (shown.size() != 4) return false;
      RECT all = shown.front();
      int sides = 0;
      for (const RECT& strip : shown) {
        UnionRect(&all, &all, &strip);
        sides += (strip.top == item.top ? 1 : 0) + (strip.bottom == item.bottom ? 1 : 0) +
                 (strip.left == item.left ? 1 : 0) + (strip.right == item.right ? 1 : 0);
      }
      // Each strip touches the entry's edge on three sides (a side strip meets the top and
      // bottom ones), and together they make up the entry's outline.
      return EqualRect(&all, &item) != FALSE && sides >= 8;
    };
    if (!wait_until(entry_framed, 40 * kStepMs)) return false;
    press_key(VK_SPACE);
    settle(kTremorMs + 100);
    return true;
  }
  bool choose_key(std::initializer_list<std::string_view> row, std::string_view key) {
    return switch_when_framed(box_of(row)) && switch_when_framed(box_of({key}));
  }
  // Likeliest letters first: the frame on `key` alone (a likely key on its own, or the key
  // within the group of likely keys) presses it; the frame on the likely keys with `key` among
  // them (each framed where it stands) steps into them first.
  bool choose_likely(std::string_view key) {
    const RECT box = box_of({key});
    for (int presses = 0; presses < 2; ++presses) {
      auto among = [&] {
        const auto shown = strips();
        return std::any_of(shown.begin(), shown.end(), [&](const RECT& strip) {
          return strip.bottom == box.top && strip.left < box.left && strip.right > box.right &&
                 strip.right - strip.left == (box.right - box.left) + 2 * (strip.bottom - strip.top);
        });
      };
      if (!wait_until([&] { return framed(box) || among(); }, 12 * kStepMs)) return false;
      const bool alone = framed(box);
      press_key(VK_SPACE);
      settle(kTremorMs + 100);
      if (alone) return true;
    }
    return false;
  }

  ScanStored stored_;
  Notepad notepad_;
  Keyrelay app_;
};

TEST_F(ScanE2eTest, SpacePressesAloneComposeHiPickNotepadAndSendIt) {
  const int entry = app_.list_index_of(title_of(notepad_.window()));
  ASSERT_GE(entry, 0) << "Notepad is not in the list";
  const int selected = list_selection(app_.control("lstWindow"));
  ASSERT_TRUE(switch_when_framed(screen_rect(app_.control("lstWindow"))));
  ASSERT_TRUE(switch_when_entry_framed(entry)) << "entry " << entry << ", selected " << selected;
  ASSERT_TRUE(wait_until([&] { return app_.text("txtHwnd") == decimal(notepad_.window()); }))
      << "handle box: " << narrow(app_.text("txtHwnd"));

  const std::initializer_list<std::string_view> shift_row = {"Command27", "Command53"};
  ASSERT_TRUE(choose_key(shift_row, "Command27"));
  ASSERT_TRUE(choose_key({"Command14", "Command52"}, "Command20"));
  ASSERT_TRUE(choose_key(shift_row, "Command27"));
  ASSERT_TRUE(choose_key({"Command1", "Command13"}, "Command8"));
  ASSERT_TRUE(app_.composed_becomes(L"HI")) << "composed \"" << narrow(app_.composed()) << "\"";

  ASSERT_TRUE(choose_key({"Command38", "cmdSendKeys", "Command51", "cmdListWindows"}, "cmdSendKeys"));
  EXPECT_TRUE(wait_until([&] { return notepad_.text() == L"HI"; }))
      << "Notepad holds \"" << narrow(notepad_.text()) << "\""
      << (message_box_of(app_.form()) != nullptr ? ", and keyrelay says: " + narrow(message_box_text(message_box_of(app_.form()))) : "");
  // keyrelay is back in front, as it was, and scanning starts again from the top.
  ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == app_.form(); }));
  EXPECT_TRUE(wait_until([&] { return framed(box_of({"Command39", "Command26"})); }, kStepMs / 2));
  EXPECT_EQ(app_.composed(), L"HI");
}

class LikeliestScanE2eTest : public ScanE2eTest {
 protected:
  LikeliestScanE2eTest() : ScanE2eTest(1) {}
};

// "The" as a switch user composes it with likeliest letters first: SHIFT (a sentence begins),
// then T, H and E each among the likeliest, framed where they stand; after the word, the space
// that ends it is the first thing the frame visits.
TEST_F(LikeliestScanE2eTest, SpacePressesComposeAWordFromTheLikeliestKeysFramedInPlace) {
  for (std::string_view key : {"Command27", "Command5", "Command20", "Command3"}) {
    ASSERT_TRUE(choose_likely(key)) << key << " was not among the likeliest; composed \""
                                    << narrow(app_.composed()) << "\"";
  }
  ASSERT_TRUE(app_.composed_becomes(L"The")) << "composed \"" << narrow(app_.composed()) << "\"";
  EXPECT_TRUE(wait_until([&] { return framed(box_of({"Command38"})); }, kStepMs / 2))
      << "the frame did not start on SPACE BAR";
}

}  // namespace
}  // namespace keyrelay::e2e
