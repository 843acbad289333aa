// Each key name of the notation, and each held key the send lets go of, through the SendInput
// key sink: the virtual key, the scan code and the extended flag the platform defines for that
// key. A name bound to its neighbour (PGUP for PGDN, F10 for F11) types a key the user never
// asked for; a held key released as another one stays down through the send.

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "delivery/clean_keyboard.h"
#include "delivery/key_events.h"
#include "delivery/notation.h"
#include "delivery/win32/key_sink_win32.h"

namespace keyrelay::testing {
namespace {

struct PlatformKey {
  const char* name;
  WORD vk;
  WORD scan;  // of the PC keyboard's first scan-code set, without the E0 prefix
  bool extended;
};

// Keys the PC keyboard reaches only through a key sequence (Break, Print Screen) or does not
// have (Help, F13 and up): their scan code is whatever the keyboard layout maps them to, and
// Wine's layouts map them differently from Windows' (Break 0x68, Print Screen 0x37 under Wine).
constexpr WORD kLayoutsOwn = 0xFFFF;

// clang-format off
constexpr PlatformKey kKeys[] = {
    {"BACKSPACE", VK_BACK, 0x0E, false},   {"BS", VK_BACK, 0x0E, false},
    {"BKSP", VK_BACK, 0x0E, false},        {"BREAK", VK_CANCEL, kLayoutsOwn, true},
    {"CAPSLOCK", VK_CAPITAL, 0x3A, false}, {"DELETE", VK_DELETE, 0x53, true},
    {"DEL", VK_DELETE, 0x53, true},        {"DOWN", VK_DOWN, 0x50, true},
    {"END", VK_END, 0x4F, true},           {"ENTER", VK_RETURN, 0x1C, false},
    {"ESC", VK_ESCAPE, 0x01, false},       {"HELP", VK_HELP, kLayoutsOwn, false},
    {"HOME", VK_HOME, 0x47, true},         {"INSERT", VK_INSERT, 0x52, true},
    {"INS", VK_INSERT, 0x52, true},        {"LEFT", VK_LEFT, 0x4B, true},
    {"NUMLOCK", VK_NUMLOCK, 0x45, true},   {"PGDN", VK_NEXT, 0x51, true},
    {"PGUP", VK_PRIOR, 0x49, true},        {"PRTSC", VK_SNAPSHOT, kLayoutsOwn, true},
    {"RIGHT", VK_RIGHT, 0x4D, true},       {"SCROLLLOCK", VK_SCROLL, 0x46, false},
    {"TAB", VK_TAB, 0x0F, false},          {"UP", VK_UP, 0x48, true},
    {"F1", VK_F1, 0x3B, false},            {"F2", VK_F2, 0x3C, false},
    {"F3", VK_F3, 0x3D, false},            {"F4", VK_F4, 0x3E, false},
    {"F5", VK_F5, 0x3F, false},            {"F6", VK_F6, 0x40, false},
    {"F7", VK_F7, 0x41, false},            {"F8", VK_F8, 0x42, false},
    {"F9", VK_F9, 0x43, false},            {"F10", VK_F10, 0x44, false},
    {"F11", VK_F11, 0x57, false},          {"F12", VK_F12, 0x58, false},
    {"F13", VK_F13, kLayoutsOwn, false},          {"F14", VK_F14, kLayoutsOwn, false},
    {"F15", VK_F15, kLayoutsOwn, false},          {"F16", VK_F16, kLayoutsOwn, false},
    {"ADD", VK_ADD, 0x4E, false},          {"SUBTRACT", VK_SUBTRACT, 0x4A, false},
    {"MULTIPLY", VK_MULTIPLY, 0x37, false}, {"DIVIDE", VK_DIVIDE, 0x35, true},
};
// clang-format on

std::vector<INPUT> inputs_of(const std::string& notation) {
  const delivery::Notation parsed = delivery::parse_notation(to_text(notation));
  EXPECT_FALSE(parsed.error) << notation;
  const delivery::Expansion expansion = delivery::expand(parsed.strokes, delivery::Typing{});
  EXPECT_FALSE(expansion.error) << notation;
  std::vector<INPUT> inputs;
  for (const delivery::Segment& segment : expansion.segments) {
    const std::vector<INPUT> part = delivery::win32::to_inputs(segment);
    inputs.insert(inputs.end(), part.begin(), part.end());
  }
  return inputs;
}

void expect_key(const INPUT& input, const PlatformKey& key, bool up) {
  EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
  EXPECT_EQ(input.ki.wVk, key.vk);
  const WORD scan = key.scan != kLayoutsOwn
                        ? key.scan
                        : static_cast<WORD>(MapVirtualKeyW(key.vk, MAPVK_VK_TO_VSC));
  EXPECT_EQ(input.ki.wScan, scan);
  EXPECT_EQ((input.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0, key.extended);
  EXPECT_EQ((input.ki.dwFlags & KEYEVENTF_KEYUP) != 0, up);
  EXPECT_EQ(input.ki.dwFlags & KEYEVENTF_UNICODE, 0u);
}

TEST(KeyNames, EachTypesThePlatformsKeyForIt) {
  for (const PlatformKey& key : kKeys) {
    SCOPED_TRACE(key.name);
    const std::vector<INPUT> inputs = inputs_of(std::string("{") + key.name + "}");
    ASSERT_EQ(inputs.size(), 2u);
    expect_key(inputs[0], key, false);
    expect_key(inputs[1], key, true);
  }
}

TEST(KeyNames, EveryNameTheNotationKnowsIsChecked) {
  std::set<std::string> checked;
  for (const PlatformKey& key : kKeys) checked.insert(key.name);
  for (const delivery::KeyName& entry : delivery::key_names()) {
    EXPECT_EQ(checked.count(std::string(entry.name)), 1u) << entry.name;
  }
  EXPECT_EQ(checked.size(), delivery::key_names().size());
}

TEST(KeyNames, ModifiersAreTheLeftHandKeys) {
  const std::vector<INPUT> inputs = inputs_of("+^%{TAB}");
  ASSERT_EQ(inputs.size(), 8u);
  expect_key(inputs[0], {"Shift", VK_SHIFT, 0x2A, false}, false);
  expect_key(inputs[1], {"Ctrl", VK_CONTROL, 0x1D, false}, false);
  expect_key(inputs[2], {"Alt", VK_MENU, 0x38, false}, false);
  expect_key(inputs[4], {"TAB", VK_TAB, 0x0F, false}, true);
  expect_key(inputs[5], {"Alt", VK_MENU, 0x38, false}, true);
  expect_key(inputs[7], {"Shift", VK_SHIFT, 0x2A, false}, true);
}

TEST(KeyNames, EachHeldKeyIsReleasedAsItsOwnSidesKey) {
  using delivery::HeldKey;
  struct Held {
    HeldKey key;
    PlatformKey platform;
  };
  // clang-format off
  const Held kHeld[] = {
      {HeldKey::LeftShift,    {"LeftShift", VK_LSHIFT, 0x2A, false}},
      {HeldKey::RightShift,   {"RightShift", VK_RSHIFT, 0x36, false}},
      {HeldKey::LeftControl,  {"LeftControl", VK_LCONTROL, 0x1D, false}},
      {HeldKey::RightControl, {"RightControl", VK_RCONTROL, 0x1D, true}},
      {HeldKey::LeftAlt,      {"LeftAlt", VK_LMENU, 0x38, false}},
      {HeldKey::RightAlt,     {"RightAlt", VK_RMENU, 0x38, true}},
      {HeldKey::LeftWin,      {"LeftWin", VK_LWIN, 0x5B, true}},
      {HeldKey::RightWin,     {"RightWin", VK_RWIN, 0x5C, true}},
  };
  // clang-format on
  for (const Held& held : kHeld) {
    SCOPED_TRACE(held.platform.name);
    const std::vector<delivery::KeyEvent> events =
        delivery::releases_of_held({false, {held.key}});
    const std::vector<INPUT> inputs = delivery::win32::to_inputs(events);
    ASSERT_FALSE(inputs.empty());
    expect_key(inputs.back(), held.platform, true);
  }
  // Every kind but the mask key, which is never held.
  EXPECT_EQ(std::size(kHeld) + 1, delivery::held_key_rows().size()) << "a held key unchecked";
}

}  // namespace
}  // namespace keyrelay::testing

