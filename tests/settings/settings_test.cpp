// The settings as they are read back and written: a stored value the program does not offer
// reads as the default, only what changed is written, and the names and values stored by
// earlier runs still read.

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/fake_settings_store.h"

namespace keyrelay::testing {
namespace {

using settings::OptionKey;
using settings::OptionKind;
using settings::OptionRow;
using settings::Settings;

// Every option that keeps a value away from its default: a choice at its last item, a toggle on;
// of two options that exclude each other, the one the other row names.
Settings all_changed() {
  Settings all;
  for (const OptionRow& row : settings::options()) {
    // With both of an excluding pair on, reading would turn one off, and the result could no
    // longer equal what was written.
    if (row.excludes) continue;
    if (row.kind == OptionKind::Choice) all.set(row.key, row.items().back().value);
    if (row.kind == OptionKind::Toggle) all.set(row.key, 1);
  }
  return all;
}

TEST(SettingsTest, TheStoredNamesAndValuesAreThoseEarlierRunsWrote) {
  std::map<std::string, std::vector<int>> stored;
  for (const OptionRow& row : settings::options()) {
    if (row.stored_as.empty()) continue;
    std::vector<int>& values = stored[std::string(row.stored_as)];
    // The scan starts below the smallest listed value, 0, and ends above the largest, 2000, so an
    // extra value offered in between makes the lists differ.
    for (int v = -1; v <= 2500; ++v) {
      if (row.offers(v)) values.push_back(v);
    }
    EXPECT_TRUE(row.offers(row.default_value)) << row.stored_as;
  }
  const std::map<std::string, std::vector<int>> earlier{
      {"TypingMode", {0, 1, 2}},          {"KeyDelayMs", {0, 10, 30, 100}},
      {"SizePercent", {100, 125, 150, 200}}, {"HoverMs", {0, 500, 1000, 1500, 2000}},
      {"AlwaysOnTop", {0, 1}},            {"LiteralReserved", {0, 1}},
  };
  // Only the earlier names are compared, so a new option does not fail here. A name that has gone
  // gets an empty list from operator[] and fails the comparison.
  for (const auto& [name, values] : earlier) EXPECT_EQ(stored[name], values) << name;
  EXPECT_EQ(settings::read_settings(FakeSettingsStore{}), Settings{});
}

TEST(SettingsTest, EveryOfferedValueIsWrittenAloneAndReadBack) {
  for (const OptionRow& row : settings::options()) {
    if (row.stored_as.empty()) continue;
    std::vector<int> values{0, 1};
    if (row.kind == OptionKind::Choice) {
      values.clear();
      for (const settings::OptionItem& item : row.items()) values.push_back(item.value);
    }
    for (int value : values) {
      const Settings wanted = Settings{}.with(row.key, value);
      FakeSettingsStore store;
      EXPECT_TRUE(settings::write_changes(Settings{}, wanted, store).empty());
      EXPECT_EQ(settings::read_settings(store), wanted) << row.stored_as << " = " << value;
      // write_changes compares against the defaults here, so a value equal to its default is no
      // change and causes no write.
      EXPECT_EQ(store.writes.size(), value == row.default_value ? 0u : 1u) << row.stored_as;
    }
  }
}

TEST(SettingsTest, AllSettingsTogetherRoundTrip) {
  FakeSettingsStore store;
  EXPECT_TRUE(settings::write_changes(Settings{}, all_changed(), store).empty());
  // Counts the rows all_changed moves that also have a stored name. The match with the writes
  // holds only while each of them really differs from its default.
  const auto stored = std::count_if(settings::options().begin(), settings::options().end(),
                                    [](const OptionRow& row) { return !row.stored_as.empty() && !row.excludes; });
  EXPECT_EQ(store.writes.size(), static_cast<std::size_t>(stored));
  EXPECT_EQ(settings::read_settings(store), all_changed());
}

TEST(SettingsTest, AValueThatIsNotOfferedReadsAsItsDefaultAndLeavesTheOthers) {
  struct Case {
    std::string name;
    std::uint32_t value;
  };
  // Values between, above and below the offered ones. 0xFFFFFFFF and 0x80000000 do not fit a
  // signed 32-bit int and turn negative if converted to one.
  const Case cases[] = {
      {"TypingMode", 3},        {"TypingMode", 0xFFFFFFFF}, {"KeyDelayMs", 5},
      {"KeyDelayMs", 1000},     {"SizePercent", 0},         {"SizePercent", 120},
      {"SizePercent", 250},     {"HoverMs", 250},           {"HoverMs", 0x80000000},
      {"AlwaysOnTop", 2},       {"LiteralReserved", 7},     {"LiteralReserved", 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    FakeSettingsStore store;
    // Starting with the options away from their defaults makes a fallback visible: the one
    // overwritten below must return to its default while the others keep their changed values.
    ASSERT_TRUE(settings::write_changes(Settings{}, all_changed(), store).empty());
    store.values[c.name] = c.value;
    Settings expected = all_changed();
    for (const OptionRow& row : settings::options()) {
      if (row.stored_as == c.name) expected.set(row.key, row.default_value);
    }
    EXPECT_EQ(settings::read_settings(store), expected) << c.name << " = " << c.value;
  }
}

TEST(SettingsTest, AValueOfTheWrongTypeOrMissingReadsAsItsDefault) {
  for (const OptionRow& row : settings::options()) {
    if (row.stored_as.empty()) continue;
    for (bool missing : {false, true}) {
      FakeSettingsStore store;
      ASSERT_TRUE(settings::write_changes(Settings{}, all_changed(), store).empty());
      if (missing) {
        store.values.erase(std::string(row.stored_as));
      } else {
        // The number stays in values; the fake's read checks wrong_type first and answers nullopt,
        // just as for a missing name.
        store.wrong_type.emplace_back(row.stored_as);
      }
      EXPECT_EQ(settings::read_settings(store), all_changed().with(row.key, row.default_value))
          << row.stored_as;
    }
  }
}

TEST(SettingsTest, OnlyTheChangedValueIsWrittenAndBackToTheDefaultIsAChange) {
  const Settings before = all_changed();
  FakeSettingsStore store;
  EXPECT_TRUE(settings::write_changes(before, before, store).empty());
  // The store is empty, yet nothing is written: the changes are found by comparing the two
  // Settings, not by looking at the store.
  EXPECT_TRUE(store.writes.empty());

  // Zero must be written explicitly. If it were skipped, a store already holding another hover
  // time would keep it, and the next read would bring that back.
  EXPECT_TRUE(settings::write_changes(before, before.with(OptionKey::Hover, 0), store).empty());
  ASSERT_EQ(store.writes.size(), 1u);
  EXPECT_EQ(store.writes[0], std::make_pair(std::string("HoverMs"), 0u));
}

TEST(SettingsTest, FailedWritesAreAllReported) {
  FakeSettingsStore store;
  // The fake gives this message for every write, so finding it twice, joined by a line break,
  // shows that the first failure does not stop the second write.
  store.failure = u"RegSetValueExW failed: Access denied";
  const Text problem = settings::write_changes(
      Settings{}, Settings{}.with(OptionKey::Size, 200).with(OptionKey::AlwaysOnTop, 1), store);
  EXPECT_EQ(problem, u"RegSetValueExW failed: Access denied\r\nRegSetValueExW failed: Access denied");
  EXPECT_TRUE(store.values.empty());
}

// Two options that exclude each other, stored both on (by an older run, or by hand): the one
// earlier in the table stays on.
TEST(SettingsTest, OfTwoExcludingOptionsStoredOnTheEarlierStaysOn) {
  // Keys made by cast for a table of the test's own, which is handed to read_settings in place of
  // the program's options.
  constexpr auto kFirst = static_cast<OptionKey>(100);
  constexpr auto kSecond = static_cast<OptionKey>(101);
  constexpr auto kOther = static_cast<OptionKey>(102);
  // Only Second names the option it excludes, and it comes after First. Other stands between them
  // without an exclusion, to show that the rule leaves unrelated rows alone.
  const std::array<OptionRow, 3> table{
      settings::choice(kFirst, "First", {{0, "First: off"}, {5, "5"}}),
      settings::toggle(kOther, "Other", "Other"),
      settings::choice(kSecond, "Second", {{0, "Second: off"}, {7, "7"}}).excluding(kFirst),
  };
  struct Case {
    // The same map type as FakeSettingsStore::values, comparator included, so a case can be
    // assigned to the store directly.
    std::map<std::string, std::uint32_t, std::less<>> stored;
    int first, second;
  };
  // In the first case 5 and 7 are both offered, so First keeps 5 and Second drops to 0. In the
  // second, First is 0 and counts as off, so Second keeps 7.
  const Case cases[] = {
      {{{"First", 5}, {"Second", 7}, {"Other", 1}}, 5, 0},
      {{{"First", 0}, {"Second", 7}}, 0, 7},
      {{{"First", 5}, {"Second", 0}}, 5, 0},
      {{{"First", 3}, {"Second", 7}}, 0, 7},  // not offered: off, so it excludes nothing
  };
  for (const Case& c : cases) {
    FakeSettingsStore store;
    store.values = c.stored;
    const Settings read = settings::read_settings(store, table);
    EXPECT_EQ(read[kFirst], c.first);
    EXPECT_EQ(read[kSecond], c.second);
    // Cases that store no Other expect 0, the toggle's default.
    EXPECT_EQ(read[kOther], c.stored.contains("Other") ? 1 : 0);
  }
}

}  // namespace
}  // namespace keyrelay::testing
