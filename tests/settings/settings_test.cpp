// The settings as they are read back and written: a stored value the program does not offer
// reads as the default, and only what changed is written.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/settings.h"
#include "support/fake_settings_store.h"

namespace keyrelay::testing {
namespace {

using settings::Settings;
using settings::Typing;

// One setting changed away from its default, for each setting and each value it offers.
std::vector<Settings> one_change_each() {
  std::vector<Settings> all;
  for (Typing mode : {Typing::CharactersOnly, Typing::KeysOnly}) {
    all.push_back(Settings{.typing_mode = mode});
  }
  for (int delay : settings::kKeyDelaysMs) all.push_back(Settings{.key_delay_ms = delay});
  for (int size : settings::kSizesPercent) all.push_back(Settings{.size_percent = size});
  for (int hover : settings::kHoverTimesMs) all.push_back(Settings{.hover_ms = hover});
  all.push_back(Settings{.always_on_top = true});
  all.push_back(Settings{.literal_reserved = true});
  return all;
}

TEST(SettingsTest, AnEmptyStoreReadsAsTheDefaults) {
  FakeSettingsStore store;
  EXPECT_EQ(settings::read_settings(store), Settings{});
}

TEST(SettingsTest, EveryOfferedValueIsWrittenAndReadBack) {
  for (const Settings& wanted : one_change_each()) {
    FakeSettingsStore store;
    EXPECT_TRUE(settings::write_changes(Settings{}, wanted, store).empty());
    EXPECT_EQ(settings::read_settings(store), wanted);
    EXPECT_LE(store.writes.size(), 1u);
  }
}

TEST(SettingsTest, AllSettingsTogetherRoundTrip) {
  const Settings all{Typing::KeysOnly, 100, 200, 1500, true, true};
  FakeSettingsStore store;
  EXPECT_TRUE(settings::write_changes(Settings{}, all, store).empty());
  EXPECT_EQ(store.writes.size(), 6u);
  EXPECT_EQ(settings::read_settings(store), all);
}

TEST(SettingsTest, AValueThatIsNotOfferedReadsAsItsDefaultAndLeavesTheOthers) {
  struct Case {
    std::string name;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"TypingMode", 3},        {"TypingMode", 0xFFFFFFFF}, {"KeyDelayMs", 5},
      {"KeyDelayMs", 1000},     {"SizePercent", 0},         {"SizePercent", 120},
      {"SizePercent", 250},     {"HoverMs", 250},           {"HoverMs", 0x80000000},
      {"AlwaysOnTop", 2},       {"LiteralReserved", 7},     {"LiteralReserved", 0xFFFFFFFF},
  };
  const Settings others{Typing::CharactersOnly, 30, 150, 1000, true, true};
  for (const Case& c : cases) {
    FakeSettingsStore store;
    ASSERT_TRUE(settings::write_changes(Settings{}, others, store).empty());
    store.values[c.name] = c.value;
    Settings expected = others;
    if (c.name == "TypingMode") expected.typing_mode = Typing::Automatic;
    if (c.name == "KeyDelayMs") expected.key_delay_ms = 0;
    if (c.name == "SizePercent") expected.size_percent = 100;
    if (c.name == "HoverMs") expected.hover_ms = 0;
    if (c.name == "AlwaysOnTop") expected.always_on_top = false;
    if (c.name == "LiteralReserved") expected.literal_reserved = false;
    EXPECT_EQ(settings::read_settings(store), expected) << c.name << " = " << c.value;
  }
}

TEST(SettingsTest, AValueOfTheWrongTypeOrMissingReadsAsItsDefault) {
  const Settings others{Typing::KeysOnly, 10, 125, 2000, true, true};
  for (std::string_view name : settings::kValueNames) {
    for (bool missing : {false, true}) {
      FakeSettingsStore store;
      ASSERT_TRUE(settings::write_changes(Settings{}, others, store).empty());
      if (missing) {
        store.values.erase(std::string(name));
      } else {
        store.wrong_type.emplace_back(name);
      }
      const Settings read = settings::read_settings(store);
      EXPECT_NE(read, others) << name;
      // Only that one reads as its default: writing it back changes exactly one value.
      FakeSettingsStore diff;
      EXPECT_TRUE(settings::write_changes(read, others, diff).empty());
      ASSERT_EQ(diff.writes.size(), 1u) << name;
      EXPECT_EQ(diff.writes[0].first, name);
    }
  }
}

TEST(SettingsTest, OnlyTheChangedValueIsWritten) {
  const Settings before{Typing::CharactersOnly, 30, 150, 1000, false, true};
  FakeSettingsStore store;
  Settings after = before;
  EXPECT_TRUE(settings::write_changes(before, after, store).empty());
  EXPECT_TRUE(store.writes.empty());

  after.hover_ms = 0;  // back to the default is a change too: it must be stored
  EXPECT_TRUE(settings::write_changes(before, after, store).empty());
  ASSERT_EQ(store.writes.size(), 1u);
  EXPECT_EQ(store.writes[0], std::make_pair(std::string("HoverMs"), 0u));
}

TEST(SettingsTest, FailedWritesAreAllReported) {
  FakeSettingsStore store;
  store.failure = u"RegSetValueExW failed: Access denied";
  const Text problem =
      settings::write_changes(Settings{}, Settings{.size_percent = 200, .always_on_top = true}, store);
  EXPECT_EQ(problem, u"RegSetValueExW failed: Access denied\r\nRegSetValueExW failed: Access denied");
  EXPECT_TRUE(store.values.empty());
}

}  // namespace
}  // namespace keyrelay::testing
