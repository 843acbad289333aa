// The window menu's options: the items the options' rows make and their check marks, what a
// choice puts into effect and stores, an effect that fails, two options that exclude each other,
// and README's list of the options.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "window_menu/options_menu.h"
#include "support/fake_settings_store.h"
#include "support/option_entries.h"

namespace keyrelay::testing {
namespace {

using main_window::MenuItem;
using main_window::menu_items;
using settings::OptionKey;
using settings::OptionRow;
using settings::Settings;

using Writes = std::vector<std::pair<std::string, std::uint32_t>>;

// Records each effect as "<stored name> <value>" (an action by its label); fails an option's
// effect with the reason given for it.
class RecordingEffects : public main_window::OptionEffects {
 public:
  explicit RecordingEffects(std::span<const OptionRow> table = settings::options()) : table_(table) {}

  Text apply(OptionKey key, const Settings& now) override {
    const OptionRow* row = settings::find_option(table_, key);
    calls.push_back(row->stored_as.empty() ? std::string(row->items()[0].label)
                                           : std::string(row->stored_as) + " " + std::to_string(now[key]));
    const auto failing = fail.find(key);
    return failing == fail.end() ? Text{} : failing->second;
  }
  void show_checks(const Settings& current) override { checks.push_back(current); }
  void show_problem(TextView message) override { problems.push_back(to_utf8(message)); }

  std::map<OptionKey, Text> fail;
  std::vector<std::string> calls;
  std::vector<Settings> checks;
  std::vector<std::string> problems;

 private:
  std::span<const OptionRow> table_;
};

int id_of(const main_window::OptionsMenu& menu, std::string_view label) {
  for (const MenuItem& item : menu.items()) {
    if (item.label == label) return item.id;
  }
  ADD_FAILURE() << "no item " << label;
  return -1;
}

class OptionsMenuTest : public ::testing::Test {
 protected:
  int id(std::string_view label) const { return id_of(menu, label); }
  std::string shown_label(std::string_view label) const {
    return to_utf8(menu.label_of(*menu.find_item(id(label))));
  }

  FakeSettingsStore store;
  RecordingEffects effects;
  main_window::OptionsMenu menu{store, effects};
};

TEST(MenuItemsTest, TheItemsInOrderWithSeparatorsAroundTheRadioGroups) {
  std::vector<std::string> labels;
  std::vector<std::string> radio;
  for (const MenuItem& item : menu_items()) {
    labels.emplace_back(item.separator() ? "-" : item.label);
    if (item.in_group()) radio.emplace_back(item.label);
  }
  const std::vector<std::string> expected{
      "Typing: Automatic", "Typing: Characters only", "Typing: Keys only", "-",
      "Key delay: none", "Key delay: 10 ms", "Key delay: 30 ms", "Key delay: 100 ms", "-",
      "Wait before typing: none", "1 s", "3 s", "5 s", "-",
      "Size 100 %", "125 %", "150 %", "200 %", "-",
      "Hover to press: off", "0.5 s", "1 s", "1.5 s", "2 s", "-",
      "Scan with one switch: off", "0.5 s", "1 s", "1.5 s", "2 s", "3 s", "-",
      "Scan order: rows", "likeliest letters first", "-",
      "Always on top", "List only windows to type into",
      "Type + ^ % ~ ( ) { } [ ] as themselves", "Word suggestions",
      "Forget learned words", "Type the clipboard with Ctrl+Shift+Alt+V",
      "Keystroke notation\xE2\x80\xA6"};
  EXPECT_EQ(labels, expected);
  // The groups up to "Always on top" are radio groups.
  std::vector<std::string> groups(expected.begin(), expected.begin() + 34);
  std::erase(groups, "-");
  EXPECT_EQ(radio, groups);
}

TEST(MenuItemsTest, IdsAreUniqueFitTheSystemMenuAndStayWhenAnOptionIsAdded) {
  std::set<int> ids;
  FakeSettingsStore store;
  RecordingEffects effects;
  main_window::OptionsMenu menu(store, effects);
  for (const MenuItem& item : menu_items()) {
    if (item.separator()) continue;
    EXPECT_TRUE(ids.insert(item.id).second) << item.label;
    // The system menu uses the low four bits of a command, and commands from 0xF000 on.
    EXPECT_EQ(item.id & 0xF, 0) << item.label;
    EXPECT_LT(item.id, 0xF000) << item.label;
    EXPECT_EQ(menu.find_item(item.id)->label, item.label);
  }
  EXPECT_EQ(menu.find_item(0), nullptr);

  // A table with one more option in the middle keeps every other item's id.
  std::vector<OptionRow> longer(settings::options().begin(), settings::options().end());
  longer.insert(longer.begin() + 2,
                settings::choice(static_cast<OptionKey>(50), "New", {{0, "New: off"}, {1, "on"}}));
  for (const MenuItem& item : menu_items(longer)) {
    if (!item.separator() && item.option->key != static_cast<OptionKey>(50)) {
      EXPECT_TRUE(ids.contains(item.id)) << item.label;
    }
  }
}

TEST(MenuItemsTest, EachGroupChecksExactlyTheCurrentChoice) {
  struct Case {
    Settings current;
    std::vector<std::string> checked;
  };
  const Case cases[] = {
      {Settings{},
       {"Typing: Automatic", "Key delay: none", "Wait before typing: none", "Size 100 %",
        "Hover to press: off", "Scan with one switch: off", "Scan order: rows"}},
      {Settings{}
           .with(OptionKey::TypingMode, 2)
           .with(OptionKey::KeyDelay, 100)
           .with(OptionKey::Size, 200)
           .with(OptionKey::Hover, 2000)
           .with(OptionKey::WaitBeforeTyping, 5)
           .with(OptionKey::AlwaysOnTop, 1)
           .with(OptionKey::LiteralReserved, 1)
           .with(OptionKey::ClipboardHotkey, 1),
       {"Typing: Keys only", "Key delay: 100 ms", "5 s", "200 %", "2 s",
        "Scan with one switch: off", "Scan order: rows", "Always on top", "Type + ^ % ~ ( ) { } [ ] as themselves",
        "Type the clipboard with Ctrl+Shift+Alt+V"}},
      {Settings{}.with(OptionKey::TypingMode, 1).with(OptionKey::KeyDelay, 30).with(OptionKey::Size, 125)
           .with(OptionKey::Scan, 3000).with(OptionKey::LiteralReserved, 1),
       {"Typing: Characters only", "Key delay: 30 ms", "Wait before typing: none", "125 %",
        "Hover to press: off", "3 s", "Scan order: rows", "Type + ^ % ~ ( ) { } [ ] as themselves"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> checked;
    for (const MenuItem& item : menu_items()) {
      if (main_window::is_checked(item, c.current)) checked.emplace_back(item.label);
    }
    EXPECT_EQ(checked, c.checked);
  }
}

TEST_F(OptionsMenuTest, StartPutsOnlyTheStoredNonDefaultsIntoEffectAndWritesNothing) {
  store.values = {{"KeyDelayMs", 30}, {"SizePercent", 100}, {"AlwaysOnTop", 1}, {"HoverMs", 7}};
  menu.start();
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"KeyDelayMs 30", "AlwaysOnTop 1"}));
  EXPECT_EQ(menu.current(), Settings{}.with(OptionKey::KeyDelay, 30).with(OptionKey::AlwaysOnTop, 1));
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
    std::string stored;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"Typing: Keys only", "TypingMode", 2},
      {"Key delay: 100 ms", "KeyDelayMs", 100},
      {"Typing: Characters only", "TypingMode", 1},
      {"150 %", "SizePercent", 150},
      {"Size 100 %", "SizePercent", 100},
      {"1.5 s", "HoverMs", 1500},
      {"Hover to press: off", "HoverMs", 0},
      {"Always on top", "AlwaysOnTop", 1},
      {"Always on top", "AlwaysOnTop", 0},
      {"Type + ^ % ~ ( ) { } [ ] as themselves", "LiteralReserved", 1},
  };
  for (const Case& c : cases) {
    effects.calls.clear();
    store.writes.clear();
    EXPECT_TRUE(menu.choose(id(c.label)));
    EXPECT_EQ(effects.calls, std::vector<std::string>{c.stored + " " + std::to_string(c.value)});
    EXPECT_EQ(store.writes, (Writes{{c.stored, c.value}})) << c.label;
    EXPECT_EQ(effects.checks.back(), menu.current());
  }
  EXPECT_TRUE(effects.problems.empty());
  EXPECT_EQ(settings::read_settings(store), menu.current());
  EXPECT_EQ(main_window::send_options_of(menu.current()).mode, delivery::TypingMode::CharactersOnly);
  EXPECT_EQ(main_window::send_options_of(menu.current()).key_delay_ms, 100);
}

TEST_F(OptionsMenuTest, ChoosingTheCurrentChoiceOrTheNotationChangesAndWritesNothing) {
  store.values = {{"SizePercent", 125}};
  menu.start();
  effects.calls.clear();
  for (const char* label : {"Typing: Automatic", "Key delay: none", "125 %", "Hover to press: off",
                            "Keystroke notation\xE2\x80\xA6"}) {
    EXPECT_TRUE(menu.choose(id(label)));
  }
  EXPECT_EQ(effects.calls, std::vector<std::string>{"Keystroke notation\xE2\x80\xA6"});
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(menu.current(), Settings{}.with(OptionKey::Size, 125));
}

TEST_F(OptionsMenuTest, CommandsThatAreNotItemsAreLeftToTheSystem) {
  for (int command : {0, 0xF060 /* close */, 0x1008, 0x7FF0}) EXPECT_FALSE(menu.choose(command));
  EXPECT_TRUE(effects.calls.empty());
}

TEST_F(OptionsMenuTest, ASettingThatCannotBeStoredStillTakesEffectAndTheUserIsTold) {
  menu.start();
  store.failure = u"RegCreateKeyExW failed: Access denied";
  EXPECT_TRUE(menu.choose(id("200 %")));
  EXPECT_EQ(effects.calls, std::vector<std::string>{"SizePercent 200"});
  EXPECT_EQ(menu.current()[OptionKey::Size], 200);
  EXPECT_EQ(effects.checks.back()[OptionKey::Size], 200);
  ASSERT_EQ(effects.problems.size(), 1u);
  EXPECT_NE(effects.problems[0].find("in use now"), std::string::npos) << effects.problems[0];
  EXPECT_NE(effects.problems[0].find("RegCreateKeyExW failed: Access denied"), std::string::npos);
}

TEST_F(OptionsMenuTest, AnOptionWhoseEffectFailsStaysAsItWasIsNotStoredAndItsItemSaysWhy) {
  menu.start();
  effects.fail[OptionKey::AlwaysOnTop] = u"refused by the system";
  EXPECT_TRUE(menu.choose(id("Always on top")));
  EXPECT_EQ(effects.calls, std::vector<std::string>{"AlwaysOnTop 1"});
  EXPECT_EQ(menu.current(), Settings{});
  EXPECT_EQ(effects.checks.back(), Settings{});
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(effects.problems, std::vector<std::string>{"Always on top: refused by the system"});
  EXPECT_EQ(shown_label("Always on top"), "Always on top (refused by the system)");

  // Once it takes effect the reason goes.
  effects.fail.clear();
  EXPECT_TRUE(menu.choose(id("Always on top")));
  EXPECT_EQ(menu.current()[OptionKey::AlwaysOnTop], 1);
  EXPECT_EQ(store.writes, (Writes{{"AlwaysOnTop", 1}}));
  EXPECT_EQ(shown_label("Always on top"), "Always on top");

  // A radio group's reason is shown on the item that could not be chosen.
  effects.fail[OptionKey::Size] = u"too large for the screen";
  EXPECT_TRUE(menu.choose(id("200 %")));
  EXPECT_EQ(menu.current()[OptionKey::Size], 100);
  EXPECT_EQ(shown_label("200 %"), "200 % (too large for the screen)");
  EXPECT_EQ(shown_label("150 %"), "150 %");
}

TEST_F(OptionsMenuTest, AStoredOptionWhoseEffectFailsAtStartIsOffForThisRunAndStaysStored) {
  store.values = {{"AlwaysOnTop", 1}, {"SizePercent", 150}};
  effects.fail[OptionKey::AlwaysOnTop] = u"refused by the system";
  menu.start();
  EXPECT_EQ(menu.current(), Settings{}.with(OptionKey::Size, 150));
  EXPECT_EQ(effects.checks.back(), menu.current());
  EXPECT_EQ(shown_label("Always on top"), "Always on top (refused by the system)");
  EXPECT_TRUE(effects.problems.empty()) << "the item says it; no message at start";
  EXPECT_TRUE(store.writes.empty());
  EXPECT_EQ(store.values.at("AlwaysOnTop"), 1u);
}

TEST_F(OptionsMenuTest, AnActionThatFailsSaysWhyAsItIs) {
  effects.fail[OptionKey::NotationWindow] = u"Opening the keystroke notation window failed: no memory";
  EXPECT_TRUE(menu.choose(id("Keystroke notation\xE2\x80\xA6")));
  EXPECT_EQ(effects.problems,
            std::vector<std::string>{"Opening the keystroke notation window failed: no memory"});
  EXPECT_TRUE(store.writes.empty());
}

// A pair like hover and one-switch scanning: turning either on turns the other off.
class ExcludingOptionsTest : public ::testing::Test {
 protected:
  static constexpr auto kHover = static_cast<OptionKey>(100);
  static constexpr auto kScan = static_cast<OptionKey>(101);
  static constexpr auto kFlag = static_cast<OptionKey>(102);
  const std::array<OptionRow, 3> table{
      settings::choice(kHover, "Hover", {{0, "Hover: off"}, {500, "0.5 s"}, {1000, "1 s"}}),
      settings::choice(kScan, "Scan", {{0, "Scan: off"}, {700, "0.7 s"}}).excluding(kHover),
      settings::toggle(kFlag, "Flag", "Flag"),
  };
  int id(std::string_view label) const { return id_of(menu, label); }

  FakeSettingsStore store;
  RecordingEffects effects{table};
  main_window::OptionsMenu menu{store, effects, table};
};

TEST_F(ExcludingOptionsTest, TurningOneOnTurnsTheOtherOffBothWays) {
  menu.start();
  struct Case {
    std::string label;
    std::vector<std::string> calls;
    Writes writes;
    int hover, scan;
  };
  const Case cases[] = {
      {"0.5 s", {"Hover 500"}, {{"Hover", 500}}, 500, 0},
      {"0.7 s", {"Scan 700", "Hover 0"}, {{"Hover", 0}, {"Scan", 700}}, 0, 700},
      {"1 s", {"Hover 1000", "Scan 0"}, {{"Hover", 1000}, {"Scan", 0}}, 1000, 0},
      {"Flag", {"Flag 1"}, {{"Flag", 1}}, 1000, 0},  // an option outside the pair leaves it be
      {"Scan: off", {}, {}, 1000, 0},                  // already off: nothing to do
      {"Hover: off", {"Hover 0"}, {{"Hover", 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    effects.calls.clear();
    store.writes.clear();
    EXPECT_TRUE(menu.choose(id(c.label)));
    EXPECT_EQ(effects.calls, c.calls) << c.label;
    EXPECT_EQ(store.writes, c.writes) << c.label;
    EXPECT_EQ(menu.current()[kHover], c.hover) << c.label;
    EXPECT_EQ(menu.current()[kScan], c.scan) << c.label;
    EXPECT_EQ(effects.checks.back(), menu.current());
  }
}

TEST_F(ExcludingOptionsTest, WhenTheChosenOneFailsTheOtherStaysOn) {
  store.values = {{"Hover", 1000}};
  menu.start();
  effects.calls.clear();
  effects.fail[kScan] = u"no switch";
  EXPECT_TRUE(menu.choose(id("0.7 s")));
  EXPECT_EQ(effects.calls, std::vector<std::string>{"Scan 700"});
  EXPECT_EQ(menu.current()[kHover], 1000);
  EXPECT_EQ(menu.current()[kScan], 0);
  EXPECT_TRUE(store.writes.empty());
}

// README's list of the options, one "- **...**" entry per option in menu order (readme_entry).
std::vector<std::string> readme_options() {
  std::ifstream file(KEYRELAY_README);
  std::string line;
  std::vector<std::string> entries;
  bool in_section = false;
  while (std::getline(file, line)) {
    if (line.starts_with("## ")) in_section = line == "## Options";
    if (!in_section || !line.starts_with("- **")) continue;
    const std::size_t end = line.find("**", 4);
    entries.push_back(line.substr(4, end == std::string::npos ? std::string::npos : end - 4));
  }
  return entries;
}

TEST(ReadmeTest, TheOptionsListNamesEveryOptionWithItsItemsInMenuOrder) {
  std::vector<std::string> expected;
  for (const OptionRow& row : settings::options()) expected.push_back(readme_entry(row));
  EXPECT_EQ(readme_options(), expected) << "README.md's Options section at " << KEYRELAY_README;
}

}  // namespace
}  // namespace keyrelay::testing
