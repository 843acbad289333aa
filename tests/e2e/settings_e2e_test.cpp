// keyrelay's options, driven as a person drives them: the window menu opened with Alt+Space and
// walked with the keys, its check marks read off the screen, the settings kept in
// HKEY_CURRENT_USER\Software\keyrelay of the tests' private Wine prefix between runs. Every test
// starts and ends with no settings stored, so the other tests meet keyrelay at its defaults.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/app_driver.h"
#include "layout/layout.h"
#include "window_menu/options_menu.h"

namespace keyrelay::e2e {
namespace {

namespace layout = main_window::layout;

constexpr wchar_t kSettingsKey[] = L"Software\\keyrelay";

void clear_settings() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

bool settings_key_exists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The names of the values stored under the key.
std::vector<std::wstring> stored_names() {
  std::vector<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[64];
    DWORD length = 64;
    if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<DWORD> stored(const wchar_t* name) {
  DWORD value = 0, size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

bool topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The screen's brightness in `rect` (the sum of red, green and blue), row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<int> brightness;
  int at(int x, int y) const { return brightness[static_cast<std::size_t>(y) * width + x]; }
};

Picture screen_picture(const RECT& rect) {
  Picture picture{rect.right - rect.left, rect.bottom - rect.top, {}};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width) * picture.height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(std::uint32_t));
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (std::uint32_t p : pixels) {
    picture.brightness.push_back(static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)));
  }
  return picture;
}

// keyrelay's items as the window menu shows them, from the options' table: their labels in menu
// order, and the number of items in each group between separators.
struct MenuShape {
  std::vector<std::string_view> labels;
  std::vector<int> groups;
};
const MenuShape& menu_shape() {
  static const MenuShape shape = [] {
    MenuShape made{{}, {0}};
    for (const main_window::MenuItem& item : main_window::menu_items()) {
      if (item.separator()) {
        made.groups.push_back(0);
      } else {
        made.labels.push_back(item.label);
        ++made.groups.back();
      }
    }
    return made;
  }();
  return shape;
}
std::size_t item_count() { return menu_shape().labels.size(); }

// For each of keyrelay's items in menu order, whether the open window menu shows it checked.
// keyrelay's items are the menu's last groups, so they are found from the bottom by the
// separator lines; a check is ink in the narrow column left of an item's text.
std::vector<bool> menu_checks(HWND popup) {
  const std::vector<int>& groups = menu_shape().groups;
  const int group_count = static_cast<int>(groups.size());
  RECT rect{};
  GetWindowRect(popup, &rect);
  const Picture picture = screen_picture(rect);
  const int background = picture.at(picture.width / 2, picture.height / 2 + 1) > 500
                             ? picture.at(picture.width - 6, picture.height - 6)
                             : 765;
  // A separator is a row drawn darker than the background almost across the whole width.
  std::vector<int> separators;
  for (int y = 2; y < picture.height - 2; ++y) {
    int line = 0;
    for (int x = 4; x < picture.width - 4; ++x) line += picture.at(x, y) < background - 30 ? 1 : 0;
    if (line > (picture.width - 8) * 9 / 10 && (separators.empty() || y > separators.back() + 1)) {
      separators.push_back(y);
    }
  }
  std::vector<bool> checks;
  if (static_cast<int>(separators.size()) < group_count) return checks;
  const std::vector<int> ours(separators.end() - group_count, separators.end());
  // Two groups of different sizes, each between two separators, give the pitch of an item and
  // the height of a separator.
  int pitch = 0, separator = -1;
  for (int a = 0; a + 1 < group_count && pitch == 0; ++a) {
    for (int b = a + 1; b + 1 < group_count && pitch == 0; ++b) {
      if (groups[a] == groups[b]) continue;
      const int span_a = ours[a + 1] - ours[a], span_b = ours[b + 1] - ours[b];
      pitch = (span_b - span_a) / (groups[b] - groups[a]);
      separator = span_a - groups[a] * pitch;
    }
  }
  if (pitch <= 4 || separator < 0) return checks;
  for (int group = 0; group < group_count; ++group) {
    for (int item = 0; item < groups[group]; ++item) {
      const int centre = ours[group] + separator / 2 + item * pitch + pitch / 2;
      bool ink = false;
      for (int y = centre - pitch / 3; y <= centre + pitch / 3 && y < picture.height; ++y) {
        for (int x = 3; x < 18; ++x) ink = ink || picture.at(x, y) < 250;
      }
      checks.push_back(ink);
    }
  }
  return checks;
}

// keyrelay's items by their labels.
using ItemLabel = std::string_view;
namespace Item {
constexpr ItemLabel Automatic = "Typing: Automatic", KeysOnly = "Typing: Keys only";
constexpr ItemLabel DelayNone = "Key delay: none", Delay30 = "Key delay: 30 ms";
constexpr ItemLabel WaitNone = "Wait before typing: none";
constexpr ItemLabel Size100 = "Size 100 %", Size125 = "125 %", Size150 = "150 %", Size200 = "200 %";
constexpr ItemLabel HoverOff = "Hover to press: off", Hover05 = "0.5 s";
constexpr ItemLabel ScanOff = "Scan with one switch: off", ScanRows = "Scan order: rows";
constexpr ItemLabel AlwaysOnTop = "Always on top";
constexpr ItemLabel Literal = "Type + ^ % ~ ( ) { } [ ] as themselves";
constexpr ItemLabel Notation = "Keystroke notation\xE2\x80\xA6";
}  // namespace Item

std::size_t menu_index(ItemLabel item) {
  const auto& labels = menu_shape().labels;
  const auto found = std::find(labels.begin(), labels.end(), item);
  EXPECT_NE(found, labels.end()) << "no item " << item;
  return static_cast<std::size_t>(found - labels.begin());
}

// The checks the menu shows with these items checked.
std::vector<bool> checks_for(std::initializer_list<ItemLabel> checked) {
  std::vector<bool> checks(item_count(), false);
  for (ItemLabel item : checked) checks[menu_index(item)] = true;
  return checks;
}
const std::initializer_list<ItemLabel> kDefaults{Item::Automatic, Item::DelayNone, Item::WaitNone,
                                                 Item::Size100, Item::HoverOff, Item::ScanOff, Item::ScanRows};

std::string describe(const std::vector<bool>& checks) {
  std::string out;
  for (bool c : checks) out += c ? 'x' : '.';
  return out;
}

class SettingsE2eTest : public ::testing::Test {
 protected:
  SettingsE2eTest() { clear_settings(); }
  ~SettingsE2eTest() override {
    app_.reset();
    clear_settings();
  }

  bool start() {
    app_.reset();
    app_.emplace();
    return app_->ready();
  }
  const Keyrelay& app() const { return *app_; }

  // Alt+Space, as a person opens the window menu from the keyboard; the menu's popup.
  // Under load Wine can hand keyrelay the display's focus after its thread has taken the
  // focus; the modifier resync at that moment lets go of Alt before Space arrives, and the
  // chord is lost. A person whose menu did not open presses it again.
  HWND open_menu() {
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && popup == nullptr; ++attempt) {
      if (GetForegroundWindow() != app().form() && !app().bring_to_front()) return nullptr;
      press_chord(VK_MENU, VK_SPACE);
      wait_until([&] { return (popup = open_menu_of(app().form())) != nullptr; }, 3000);
    }
    if (popup == nullptr) {
      const HWND front = GetForegroundWindow();
      const HWND focus = focus_in_thread_of(app().form());
      ADD_FAILURE() << "the window menu did not open; in front: " << narrow(class_of(front))
                    << " \"" << narrow(text_of(front)) << "\" (keyrelay's: " << (front == app().form())
                    << "), focus: " << narrow(class_of(focus)) << ", Text1: \""
                    << narrow(app().text("Text1")) << "\"";
    }
    return popup;
  }

  // A click on the icon at the left of the title bar, the other way a person opens the menu.
  HWND open_menu_by_icon() {
    RECT frame{};
    GetWindowRect(app().form(), &frame);
    const int middle = frame.top + GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = frame.left + 2; x < frame.left + 40; ++x) {
      DWORD_PTR hit = HTNOWHERE;
      SendMessageTimeoutW(app().form(), WM_NCHITTEST, 0, MAKELPARAM(x, middle), SMTO_BLOCK,
                          kPatienceMs, &hit);
      if (hit != HTSYSMENU) continue;
      click_at({x + 2, middle});
      HWND popup = nullptr;
      wait_until([&] { return (popup = open_menu_of(app().form())) != nullptr; });
      return popup;
    }
    ADD_FAILURE() << "no window menu icon in the title bar";
    return nullptr;
  }

  // Opens the menu, walks to `item` with End and the Up arrow, and presses Enter.
  bool choose(ItemLabel item, bool by_icon = false) {
    const std::size_t steps_up = item_count() - 1 - menu_index(item);
    if ((by_icon ? open_menu_by_icon() : open_menu()) == nullptr) return false;
    press_key(VK_END);
    for (std::size_t i = 0; i < steps_up; ++i) press_key(VK_UP);
    press_key(VK_RETURN);
    return wait_until([&] { return open_menu_of(app().form()) == nullptr; });
  }

  // The window menu's check marks, read with the menu open; it is closed again with Escape.
  std::vector<bool> checks_shown() {
    std::vector<bool> checks;
    // Under load a lost Space can leave Wine in menu mode with an empty popup, which no
    // reading makes into the menu: closed, and opened again.
    for (int attempt = 0; attempt < 3 && checks.size() != item_count(); ++attempt) {
      HWND popup = open_menu();
      if (popup == nullptr) return {};
      // The popup may show before it is drawn: read it until two readings agree.
      std::vector<bool> before;
      wait_until([&] {
        before = std::exchange(checks, menu_checks(popup));
        return checks.size() == item_count() && checks == before;
      }, 4000);
      if (checks.size() != item_count()) {
        RECT rect{};
        GetWindowRect(popup, &rect);
        std::printf("the window menu read as %zu checks; its popup at %ld,%ld-%ld,%ld\n",
                    checks.size(), rect.left, rect.top, rect.right, rect.bottom);
      }
      press_key(VK_ESCAPE);
      press_key(VK_ESCAPE);
      wait_until([&] { return open_menu_of(app().form()) == nullptr; });
    }
    return checks;
  }

  // Alt+F4, as a person closes the window; true once the program has ended.
  bool quit() {
    if (!app().bring_to_front()) return false;
    press_chord(VK_MENU, VK_F4);
    return wait_until([&] { return !app().program().running(); });
  }

  std::optional<Keyrelay> app_;
};

TEST_F(SettingsE2eTest, TheMenuShowsTheDefaultsCheckedAndARunThatChangesNothingStoresNothing) {
  ASSERT_TRUE(start());
  EXPECT_EQ(describe(checks_shown()), describe(checks_for(kDefaults)));
  // Choosing what is already chosen, and opening the notation, change nothing.
  ASSERT_TRUE(choose(Item::Automatic));
  ASSERT_TRUE(choose(Item::Size100));
  ASSERT_TRUE(choose(Item::Notation));
  HWND notation = nullptr;
  ASSERT_TRUE(wait_until([&] {
    return (notation = app().program().find_window(L"Keystroke notation")) != nullptr;
  }));
  press_key(VK_ESCAPE);
  ASSERT_TRUE(wait_until([&] { return !IsWindow(notation); }));
  ASSERT_TRUE(app().click_keys({key::letter('A')}));
  ASSERT_TRUE(quit());
  EXPECT_FALSE(settings_key_exists());
}

TEST_F(SettingsE2eTest, ChoicesAreCheckedStoredAloneAndSurviveARestart) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(choose(Item::Delay30));
  // The command arrives once the menu has closed.
  EXPECT_TRUE(wait_until([] { return stored(L"KeyDelayMs") == 30u; }));
  EXPECT_EQ(stored_names(), std::vector<std::wstring>{L"KeyDelayMs"});
  ASSERT_TRUE(choose(Item::KeysOnly));
  // Hover to press is left off here: with it on, a pointer that happens to rest on a button
  // would press it while the test looks elsewhere.
  ASSERT_TRUE(choose(Item::Size150));
  ASSERT_TRUE(choose(Item::Literal));
  const std::vector<bool> expected = checks_for(
      {Item::KeysOnly, Item::Delay30, Item::WaitNone, Item::Size150, Item::HoverOff, Item::ScanOff, Item::ScanRows,
       Item::Literal});
  EXPECT_EQ(describe(checks_shown()), describe(expected));
  EXPECT_EQ(stored_names(), (std::vector<std::wstring>{L"KeyDelayMs", L"LiteralReserved",
                                                        L"SizePercent", L"TypingMode"}));
  ASSERT_TRUE(quit());

  ASSERT_TRUE(start());
  EXPECT_EQ(describe(checks_shown()), describe(expected));
  // Back to a default is a choice too, and is remembered.
  ASSERT_TRUE(choose(Item::DelayNone));
  ASSERT_TRUE(choose(Item::Literal));
  ASSERT_TRUE(quit());
  EXPECT_EQ(stored(L"KeyDelayMs"), 0u);
  EXPECT_EQ(stored(L"LiteralReserved"), 0u);

  ASSERT_TRUE(start());
  EXPECT_EQ(describe(checks_shown()),
            describe(checks_for({Item::KeysOnly, Item::DelayNone, Item::WaitNone, Item::Size150,
                                 Item::HoverOff, Item::ScanOff, Item::ScanRows})));
}

TEST_F(SettingsE2eTest, AlwaysOnTopStaysAboveANewlyActivatedNotepadAndTheSendStillArrives) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(choose(Item::AlwaysOnTop));
  EXPECT_TRUE(wait_until([&] { return topmost(app().form()); }));

  Notepad notepad;
  ASSERT_TRUE(notepad.ready());
  // Notepad over the right part of keyrelay's window, activated by a click on its own part;
  // `overlap` is a point of keyrelay's Refresh List button that Notepad would cover.
  POINT overlap{};
  auto activate_notepad_over_keyrelay = [&] {
    RECT frame{};
    GetWindowRect(app().form(), &frame);
    move_window(notepad.window(), frame.right - 250, frame.top + 30, 520, 300);
    RECT refresh{};
    GetWindowRect(app().control("cmdListWindows"), &refresh);
    overlap = {(refresh.left + refresh.right) / 2, (refresh.top + refresh.bottom) / 2};
    const POINT on_notepad{frame.right + 100, frame.top + 150};
    if (WindowFromPoint(on_notepad) != notepad.edit()) return false;
    click_at(on_notepad);
    return wait_until([&] { return GetForegroundWindow() == notepad.window(); });
  };
  ASSERT_TRUE(activate_notepad_over_keyrelay());
  settle(300);  // time for Notepad to come up over keyrelay, if it were going to
  EXPECT_EQ(WindowFromPoint(overlap), app().control("cmdListWindows")) << "covered by Notepad";

  ASSERT_TRUE(app().choose_in_list(title_of(notepad.window())));
  ASSERT_TRUE(wait_until([&] { return app().text("txtHwnd") == decimal(notepad.window()); }));
  ASSERT_TRUE(app().click_keys({key::letter('O'), key::letter('K')}));
  app().click("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return notepad.text() == L"ok"; })) << narrow(notepad.text());
  EXPECT_EQ(GetForegroundWindow(), notepad.window());
  settle(300);
  EXPECT_EQ(WindowFromPoint(overlap), app().control("cmdListWindows"));

  // Remembered; and once turned off, Notepad covers keyrelay again when it comes to the front.
  ASSERT_TRUE(quit());
  ASSERT_TRUE(start());
  EXPECT_TRUE(topmost(app().form()));
  EXPECT_EQ(describe(checks_shown()), describe(checks_for({Item::Automatic, Item::DelayNone,
                                                           Item::WaitNone, Item::Size100,
                                                           Item::HoverOff, Item::ScanOff, Item::ScanRows,
                                                           Item::AlwaysOnTop})));
  ASSERT_TRUE(choose(Item::AlwaysOnTop));
  EXPECT_TRUE(wait_until([&] { return !topmost(app().form()); }));
  ASSERT_TRUE(activate_notepad_over_keyrelay());
  EXPECT_TRUE(wait_until([&] { return WindowFromPoint(overlap) == notepad.edit(); }))
      << narrow(class_of(WindowFromPoint(overlap))) << " " << narrow(text_of(WindowFromPoint(overlap)));
}

TEST_F(SettingsE2eTest, TheNotationWindowExplainsThePlusSignAndClosesWithEscape) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(app().click_keys({key::letter('A')}));
  ASSERT_TRUE(choose(Item::Notation));
  HWND notation = nullptr;
  ASSERT_TRUE(wait_until([&] {
    notation = app().program().find_window(L"Keystroke notation");
    return notation != nullptr && GetForegroundWindow() == notation;
  }));
  EXPECT_EQ(GetWindow(notation, GW_OWNER), app().form());
  // Beside keyrelay, where the screen has room, so the user can read it while composing.
  RECT beside{}, form{}, overlap{};
  GetWindowRect(notation, &beside);
  GetWindowRect(app().form(), &form);
  EXPECT_FALSE(IntersectRect(&overlap, &beside, &form));
  HWND text = FindWindowExW(notation, nullptr, L"Edit", nullptr);
  ASSERT_NE(text, nullptr);
  const std::wstring shown = text_of(text);
  EXPECT_NE(shown.find(L"\"1+1=2\" arrives as \"1!=2\""), std::wstring::npos);
  EXPECT_NE(shown.find(L"compose \"1{+}1=2\""), std::wstring::npos);
  EXPECT_NE(shown.find(L"{DELAY n}"), std::wstring::npos);

  // Choosing it again, from the title bar's icon, while it is open keeps the one window.
  ASSERT_TRUE(choose(Item::Notation, /*by_icon=*/true));
  ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == notation; }));

  press_key(VK_ESCAPE);
  EXPECT_TRUE(wait_until([&] { return !IsWindow(notation); }));
  EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == app().form(); }));
  // Escape went to the notation window, not to keyrelay's "9 (" key.
  settle(200);
  EXPECT_EQ(app().composed(), L"a");
  EXPECT_TRUE(app().program().running());
}

TEST_F(SettingsE2eTest, WithReservedCharactersAsThemselves1Plus1Equals2ArrivesAsItStands) {
  Notepad notepad;
  ASSERT_TRUE(notepad.ready());
  ASSERT_TRUE(start());
  app().place_beside(notepad.window());
  ASSERT_TRUE(choose(Item::Literal));
  ASSERT_TRUE(app().choose_in_list(title_of(notepad.window())));
  ASSERT_TRUE(wait_until([&] { return app().text("txtHwnd") == decimal(notepad.window()); }));
  ASSERT_TRUE(app().click_keys({key::two_character('1'), key::kShift, key::two_character('='),
                                key::two_character('1'), key::two_character('='),
                                key::two_character('2')}));
  ASSERT_TRUE(app().composed_becomes(L"1+1=2"));
  app().click("cmdSendKeys");
  EXPECT_TRUE(wait_until([&] { return notepad.text() == L"1+1=2"; })) << narrow(notepad.text());
  EXPECT_EQ(message_box_of(app().form()), nullptr);
}

// Every control at the factor times its place, for each size chosen in the menu; the window keeps
// its top-left corner while it fits on the screen.
TEST_F(SettingsE2eTest, EachKeySizeChosenInTheMenuScalesEveryControl) {
  ASSERT_TRUE(start());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT start_frame{};
  GetWindowRect(app().form(), &start_frame);
  const std::pair<ItemLabel, int> sizes[] = {
      {Item::Size125, 125}, {Item::Size150, 150}, {Item::Size200, 200}, {Item::Size100, 100}};
  for (const auto& [item, percent] : sizes) {
    ASSERT_TRUE(choose(item)) << percent;
    // Read from outside, the window and its controls move one after the other.
    auto misplaced = [&] {
      std::vector<std::string> wrong;
      RECT client{};
      GetClientRect(app().form(), &client);
      if (client.right != layout::client_width(dpi, percent) ||
          client.bottom != layout::client_height(dpi, percent)) {
        wrong.push_back("client area");
      }
      for (const layout::ControlSpec& entry : layout::controls()) {
        RECT rect{};
        GetWindowRect(app().control(entry.name), &rect);
        MapWindowPoints(nullptr, app().form(), reinterpret_cast<POINT*>(&rect), 2);
        const layout::PixelRect expected = layout::pixel_rect(entry, dpi, percent);
        if (rect.left != expected.left || rect.top != expected.top ||
            rect.right - rect.left != expected.width || rect.bottom - rect.top != expected.height) {
          wrong.emplace_back(entry.name);
        }
      }
      return wrong;
    };
    wait_until([&] { return misplaced().empty(); });
    const std::vector<std::string> wrong = misplaced();
    EXPECT_TRUE(wrong.empty()) << percent << " %: " << wrong.size() << " misplaced, first "
                               << (wrong.empty() ? "" : wrong.front());
    RECT frame{};
    GetWindowRect(app().form(), &frame);
    if (percent == 125) {
      EXPECT_EQ(frame.left, start_frame.left);
      EXPECT_EQ(frame.top, start_frame.top);
    }
  }
  ASSERT_TRUE(quit());
  EXPECT_EQ(stored(L"SizePercent"), 100u);
}

// Hover at 0.5 s: resting the real pointer on SHIFT, H, SHIFT and I composes "HI" without a
// click; sweeping across a row of keys without resting types nothing.
TEST_F(SettingsE2eTest, HoverToPressComposesByRestingThePointerAndASweepTypesNothing) {
  const POINT away{GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5};
  move_pointer_to(away);
  ASSERT_TRUE(start());
  ASSERT_TRUE(choose(Item::Hover05));
  EXPECT_TRUE(wait_until([] { return stored(L"HoverMs") == 500u; }));
  // The upper half of a key as the screen shows it: SHIFT looks pushed in once pressed (the
  // bar of the rest runs along the bottom edge, below this).
  auto upper_half = [](HWND key) {
    RECT rect{};
    GetWindowRect(key, &rect);
    rect.bottom = rect.top + (rect.bottom - rect.top) / 2;
    return screen_picture(rect).brightness;
  };
  // SHIFT as it looks released, read until two readings agree (the window may still paint).
  // Each rest on SHIFT starts from that look: a SHIFT still drawn pushed in from before the
  // last letter consumed it would seem to change as soon as the repaint comes.
  HWND shift = app().control("Command" + std::to_string(key::kShift));
  std::vector<int> released = upper_half(shift), reading;
  wait_until([&] {
    reading = std::exchange(released, upper_half(shift));
    return released == reading;
  });
  for (int command : {key::kShift, key::letter('H'), key::kShift, key::letter('I')}) {
    HWND key = app().control("Command" + std::to_string(command));
    const std::wstring text = app().composed();
    if (command == key::kShift) {
      ASSERT_TRUE(wait_until([&] { return upper_half(key) == released; })) << "SHIFT stays in";
    }
    move_pointer_to(centre_of(key));
    if (command == key::kShift) {
      ASSERT_TRUE(wait_until([&] { return upper_half(key) != released; })) << "SHIFT not pressed";
    } else {
      ASSERT_TRUE(wait_until([&] { return app().composed() != text; })) << command;
    }
  }
  move_pointer_to(away);
  settle(700);
  EXPECT_EQ(app().composed(), L"HI");

  for (int command = key::letter('Q'); command <= key::letter('P'); ++command) {
    move_pointer_to(centre_of(app().control("Command" + std::to_string(command))));
    settle(40);
  }
  move_pointer_to(away);
  settle(700);
  EXPECT_EQ(app().composed(), L"HI");
}

}  // namespace
}  // namespace keyrelay::e2e
