// How the send lets go of the keys a hand still holds. Ending with every key up is not enough:
// an Alt or Windows key let go of with nothing pressed while it was down opens the target's
// menu or the Start menu, so the mask key's tap has to come while such a key is still down.
#include <gtest/gtest.h>

#include <vector>

#include "delivery/clean_keyboard.h"
#include "support/key_model.h"

namespace keyrelay::testing {
namespace {

using delivery::HeldKey;
using delivery::KeyEvent;
using delivery::held_event;

TEST(CleanKeyboardTest, EachHeldKeyIsLetGoOfInTheOrderThatOpensNoMenu) {
  const std::vector<KeyEvent> mask_tap{held_event(HeldKey::Mask, false),
                                       held_event(HeldKey::Mask, true)};
  const auto up = [](HeldKey key) { return held_event(key, true); };
  const auto after_mask = [&](std::vector<KeyEvent> ups) {
    ups.insert(ups.begin(), mask_tap.begin(), mask_tap.end());
    return ups;
  };
  struct Hand {
    const char* name;
    std::vector<HeldKey> held;
    std::vector<KeyEvent> releases;
  };
  const Hand hands[] = {
      {"left Shift", {HeldKey::LeftShift}, {up(HeldKey::LeftShift)}},
      {"right Shift", {HeldKey::RightShift}, {up(HeldKey::RightShift)}},
      {"left Ctrl", {HeldKey::LeftControl}, {up(HeldKey::LeftControl)}},
      {"right Ctrl", {HeldKey::RightControl}, {up(HeldKey::RightControl)}},
      {"left Alt", {HeldKey::LeftAlt}, after_mask({up(HeldKey::LeftAlt)})},
      {"right Alt", {HeldKey::RightAlt}, after_mask({up(HeldKey::RightAlt)})},
      {"left Windows", {HeldKey::LeftWin}, after_mask({up(HeldKey::LeftWin)})},
      {"right Windows", {HeldKey::RightWin}, after_mask({up(HeldKey::RightWin)})},
      {"Shift and right Windows",
       {HeldKey::LeftShift, HeldKey::RightWin},
       after_mask({up(HeldKey::LeftShift), up(HeldKey::RightWin)})},
      {"nothing", {}, {}},
  };
  for (const Hand& hand : hands) {
    SCOPED_TRACE(hand.name);
    const std::vector<KeyEvent> releases = delivery::releases_of_held({false, hand.held});
    EXPECT_EQ(releases, hand.releases);
    // And as a keyboard takes them: every key up, no menu opened.
    std::vector<KeyEvent> down;
    for (const HeldKey key : hand.held) down.push_back(held_event(key, false));
    KeyModel keyboard(down, false);
    for (const KeyEvent& event : releases) ASSERT_TRUE(keyboard.feed(event)) << keyboard.fault();
    EXPECT_TRUE(keyboard.nothing_down());
    EXPECT_EQ(keyboard.menus_opened(), 0);
  }
}

// The keyboard model itself: it must see the fault the order above avoids.
TEST(CleanKeyboardTest, TheKeyboardModelSeesAWindowsKeyLetGoOfAlone) {
  KeyModel alone({held_event(HeldKey::RightWin, false)}, false);
  EXPECT_TRUE(alone.feed(held_event(HeldKey::RightWin, true)));
  EXPECT_EQ(alone.menus_opened(), 1);
  // The tap after the release comes too late.
  KeyModel late({held_event(HeldKey::RightWin, false)}, false);
  for (const KeyEvent& event : {held_event(HeldKey::RightWin, true), held_event(HeldKey::Mask, false),
                                held_event(HeldKey::Mask, true)}) {
    EXPECT_TRUE(late.feed(event));
  }
  EXPECT_EQ(late.menus_opened(), 1);
}

}  // namespace
}  // namespace keyrelay::testing
