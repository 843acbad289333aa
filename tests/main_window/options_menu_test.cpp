// The window menu's options: the items and their check marks, and what a choice puts into
// effect and stores.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main_window/options_menu.h"
#include "support/fake_settings_store.h"

namespace keyrelay::testing {
namespace {

using main_window::MenuItem;
using main_window::menu_items;
using settings::Settings;
using settings::Typing;

class RecordingEffects : public main_window::OptionEffects {
 public:
  void apply_send_options(const delivery::SendOptions& options) override {
    calls.push_back("send " + std::to_string(static_cast<int>(options.mode)) + " " +
                    std::to_string(options.key_delay_ms));
  }
  void apply_size_percent(int percent) override { calls.push_back("size " + std::to_string(percent)); }
  void apply_hover_ms(int ms) override { calls.push_back("hover " + std::to_string(ms)); }
  void apply_always_on_top(bool on) override { calls.push_back(on ? "top on" : "top off"); }
  void apply_literal_reserved(bool on) override { calls.push_back(on ? "literal on" : "literal off"); }
  void show_notation() override { calls.push_back("notation"); }
  void show_checks(const Settings& current) override { checks.push_back(current); }
  void show_problem(TextView message) override { problems.push_back(to_utf8(message)); }

  std::vector<std::string> calls;
  // One snapshot for each time the menu shows its check marks; the last one is what the user sees
  // now.
  std::vector<Settings> checks;
  std::vector<std::string> problems;
};

int id_of(std::string_view label) {
  for (const MenuItem& item : menu_items()) {
    if (item.label == label) return item.id;
  }
  ADD_FAILURE() << "no item " << label;
  return -1;
}

class OptionsMenuTest : public ::testing::Test {
 protected:
  // The menu is built from the store and the effects, so both are declared before it; they are
  // also destroyed after it.
  FakeSettingsStore store;
  RecordingEffects effects;
  main_window::OptionsMenu menu{store, effects};
};

TEST(MenuItemsTest, TheItemsInOrderWithSeparatorsBetweenTheGroups) {
  std::vector<std::string> labels;
  for (const MenuItem& item : menu_items()) labels.emplace_back(item.separator() ? "-" : item.label);
  const std::vector<std::string> expected{
      "Typing: Automatic", "Typing: Characters only", "Typing: Keys only", "-",
      "Key delay: none", "Key delay: 10 ms", "Key delay: 30 ms", "Key delay: 100 ms", "-",
      "Size 100 %", "125 %", "150 %", "200 %", "-",
      "Hover to press: off", "0.5 s", "1 s", "1.5 s", "2 s", "-",
      "Always on top", "Type + ^ % ~ ( ) { } [ ] as themselves",
      "Keystroke notation\xE2\x80\xA6"};
  EXPECT_EQ(labels, expected);

  std::set<int> ids;
  for (const MenuItem& item : menu_items()) {
    if (item.separator()) continue;
    EXPECT_TRUE(ids.insert(item.id).second) << item.label;
    // The system menu uses the low four bits of a command, and commands from 0xF000 on.
    EXPECT_EQ(item.id & 0xF, 0) << item.label;
    EXPECT_LT(item.id, 0xF000) << item.label;
    EXPECT_EQ(main_window::find_item(item.id), &item);
  }
  EXPECT_EQ(main_window::find_item(0), nullptr);
}

TEST(MenuItemsTest, EachGroupChecksExactlyTheCurrentChoice) {
  for (const Settings& current :
       {Settings{}, Settings{Typing::KeysOnly, 100, 200, 2000, true, true},
        Settings{Typing::CharactersOnly, 30, 125, 500, false, true}}) {
    std::vector<std::string> checked;
    for (const MenuItem& item : menu_items()) {
      if (!item.separator() && main_window::is_checked(item, current)) checked.emplace_back(item.label);
    }
    std::vector<std::string> expected;
    const char* typing[] = {"Typing: Automatic", "Typing: Characters only", "Typing: Keys only"};
    expected.emplace_back(typing[static_cast<int>(current.typing_mode)]);
    expected.emplace_back(current.key_delay_ms == 0 ? "Key delay: none"
                                                    : "Key delay: " + std::to_string(current.key_delay_ms) + " ms");
    expected.emplace_back(current.size_percent == 100 ? "Size 100 %"
                                                      : std::to_string(current.size_percent) + " %");
    const char* hover[] = {"Hover to press: off", "0.5 s", "1 s", "1.5 s", "2 s"};
    expected.emplace_back(hover[current.hover_ms / 500]);
    if (current.always_on_top) expected.emplace_back("Always on top");
    if (current.literal_reserved) expected.emplace_back("Type + ^ % ~ ( ) { } [ ] as themselves");
    EXPECT_EQ(checked, expected);
  }
}

TEST_F(OptionsMenuTest, StartPutsOnlyTheStoredNonDefaultsIntoEffectAndWritesNothing) {
  store.values = {{"KeyDelayMs", 30}, {"SizePercent", 100}, {"AlwaysOnTop", 1}, {"HoverMs", 7}};
  menu.start();
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"send 0 30", "top on"}));
  EXPECT_EQ(menu.current(), (Settings{.key_delay_ms = 30, .always_on_top = true}));
  ASSERT_EQ(effects.checks.size(), 1u);
  EXPECT_EQ(effects.checks[0], menu.current());
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(OptionsMenuTest, AtTheDefaultsStartPutsNothingIntoEffect) {
  menu.start();
  EXPECT_TRUE(effects.calls.empty());
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(OptionsMenuTest, AChoicePutsItsSettingIntoEffectAndStoresOnlyIt) {
  menu.start();
  struct Case {
    std::string label;
    std::string effect;
    std::string stored;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"Typing: Keys only", "send 2 0", "TypingMode", 2},
      {"Key delay: 100 ms", "send 2 100", "KeyDelayMs", 100},
      {"Typing: Characters only", "send 1 100", "TypingMode", 1},
      {"150 %", "size 150", "SizePercent", 150},
      {"Size 100 %", "size 100", "SizePercent", 100},
      {"1.5 s", "hover 1500", "HoverMs", 1500},
      {"Hover to press: off", "hover 0", "HoverMs", 0},
      {"Always on top", "top on", "AlwaysOnTop", 1},
      {"Always on top", "top off", "AlwaysOnTop", 0},
      {"Type + ^ % ~ ( ) { } [ ] as themselves", "literal on", "LiteralReserved", 1},
  };
  for (const Case& c : cases) {
    effects.calls.clear();
    store.writes.clear();
    EXPECT_TRUE(menu.choose(id_of(c.label)));
    EXPECT_EQ(effects.calls, std::vector<std::string>{c.effect}) << c.label;
    EXPECT_EQ(store.writes, (std::vector<std::pair<std::string, std::uint32_t>>{{c.stored, c.value}}))
        << c.label;
    EXPECT_EQ(effects.checks.back(), menu.current());
  }
  EXPECT_TRUE(effects.problems.empty());
  EXPECT_EQ(settings::read_settings(store), menu.current());
}

TEST_F(OptionsMenuTest, ChoosingTheCurrentChoiceOrTheNotationChangesAndWritesNothing) {
  store.values = {{"SizePercent", 125}};
  menu.start();
  effects.calls.clear();
  for (const char* label : {"Typing: Automatic", "Key delay: none", "125 %", "Hover to press: off",
                            "Keystroke notation\xE2\x80\xA6"}) {
    EXPECT_TRUE(menu.choose(id_of(label)));
  }
  EXPECT_EQ(effects.calls, std::vector<std::string>{"notation"});
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(menu.current(), Settings{.size_percent = 125});
}

TEST_F(OptionsMenuTest, CommandsThatAreNotItemsAreLeftToTheSystem) {
  // False hands the command back to the caller. 0x7FF0 looks like an item's id, with its low four
  // bits clear and below 0xF000, but belongs to no item; 0x1008 has a low bit set.
  for (int command : {0, 0xF060 /* close */, 0x1008, 0x7FF0}) EXPECT_FALSE(menu.choose(command));
  EXPECT_TRUE(effects.calls.empty());
}

TEST_F(OptionsMenuTest, ASettingThatCannotBeStoredStillTakesEffectAndTheUserIsTold) {
  menu.start();
  store.failure = u"RegCreateKeyExW failed: Access denied";
  EXPECT_TRUE(menu.choose(id_of("200 %")));
  EXPECT_EQ(effects.calls, std::vector<std::string>{"size 200"});
  EXPECT_EQ(menu.current().size_percent, 200);
  EXPECT_EQ(effects.checks.back().size_percent, 200);
  ASSERT_EQ(effects.problems.size(), 1u);
  EXPECT_NE(effects.problems[0].find("in use now"), std::string::npos) << effects.problems[0];
  EXPECT_NE(effects.problems[0].find("RegCreateKeyExW failed: Access denied"), std::string::npos);
}

}  // namespace
}  // namespace keyrelay::testing
