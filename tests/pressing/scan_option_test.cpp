// Scanning as the window offers it: the groups the layout makes, in the order a user meets them,
// and the option that turns it on, which turns hover off and the other way round.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/layout.h"
#include "window_menu/options_menu.h"
#include "press_targets/press_targets.h"
#include "support/fake_settings_store.h"

namespace keyrelay::pressing {
namespace {

using settings::OptionKey;

std::vector<std::string> names(const std::vector<int>& ids) {
  std::vector<std::string> out;
  for (int id : ids) out.emplace_back(main_window::layout::find_by_id(id)->name);
  return out;
}

std::string commands(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += "Command" + std::to_string(n) + " ";
  return out;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += word + " ";
  return out;
}

TEST(ScanGroups, SuggestionsThenRowsTopToBottomThenSpaceBarWithTheCommandsThenTheList) {
  const PressTargets targets = main_window::press_targets();
  ASSERT_EQ(targets.groups.size(), 7u);
  const std::vector<std::string> rows = {
      "Suggestion1 Suggestion2 Suggestion3 Suggestion4 Suggestion5 ",  // while it is shown
      commands(39, 50) + "Command26 ",                               // 1 ... 0 - = BACKSPACE
      commands(1, 13),                                               // Q ... ] backslash
      "Command14 " + commands(15, 25) + "Command52 ",                // CAPS A ... ' ENTER
      "Command27 " + commands(28, 37) + "Command53 ",                // SHIFT Z ... / CLEAR
      "Command38 cmdSendKeys Command51 cmdListWindows ",            // left to right
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(joined(names(targets.groups[i].buttons)), rows[i]) << "group " << i;
    EXPECT_EQ(targets.groups[i].list, 0);
  }
  EXPECT_TRUE(targets.groups[6].buttons.empty());
  EXPECT_EQ(targets.groups[6].list, main_window::layout::control_id(*main_window::layout::find("lstWindow")));
  EXPECT_EQ(joined(names(targets.start_over_after)), "Command51 cmdSendKeys ");
  EXPECT_EQ(targets.buttons.size(), 60u);  // hover presses every button
}

class Effects : public main_window::OptionEffects {
 public:
  Text apply(OptionKey, const settings::Settings&) override { return {}; }
  void show_checks(const settings::Settings& current) override { shown = current; }
  void show_problem(TextView) override {}
  settings::Settings shown;
};

int item_of(const main_window::OptionsMenu& menu, OptionKey key, int value) {
  for (const main_window::MenuItem& item : menu.items()) {
    if (item.option != nullptr && item.option->key == key && item.value == value) return item.id;
  }
  ADD_FAILURE() << "no item for the value " << value;
  return -1;
}

TEST(ScanOption, ScanningAndHoverTurnEachOtherOffInTheMenuAndTheStore) {
  keyrelay::testing::FakeSettingsStore store;
  Effects effects;
  main_window::OptionsMenu menu(store, effects);
  menu.start();
  EXPECT_EQ(menu.current()[OptionKey::Scan], 0);  // off unless chosen

  ASSERT_TRUE(menu.choose(item_of(menu, OptionKey::Hover, 500)));
  ASSERT_TRUE(menu.choose(item_of(menu, OptionKey::Scan, 1000)));
  EXPECT_EQ(effects.shown[OptionKey::Scan], 1000);
  EXPECT_EQ(effects.shown[OptionKey::Hover], 0);
  EXPECT_EQ(store.values["ScanMs"], 1000u);
  EXPECT_EQ(store.values["HoverMs"], 0u);

  ASSERT_TRUE(menu.choose(item_of(menu, OptionKey::Hover, 2000)));
  EXPECT_EQ(effects.shown[OptionKey::Hover], 2000);
  EXPECT_EQ(effects.shown[OptionKey::Scan], 0);

  // The slowest step is there for users who need it.
  ASSERT_TRUE(menu.choose(item_of(menu, OptionKey::Scan, 3000)));
  EXPECT_EQ(store.values["ScanMs"], 3000u);
}

}  // namespace
}  // namespace keyrelay::pressing
