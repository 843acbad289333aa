// Sends from keyrelay.exe into the project's recording target, keyrelay_target.exe: the record
// shows each character and each key-down with the modifiers held at that moment.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/app_driver.h"
#include "target/target_client.h"

namespace keyrelay::e2e {
namespace {

using key::letter;
using key::two_character;
using ::keyrelay::testing::TargetEvent;
using ::keyrelay::testing::TargetProcess;

class TargetE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The target first: it takes the front as it starts, and keyrelay then takes it back.
    std::string problem;
    target_ = TargetProcess::launch({}, &problem);
    ASSERT_NE(target_, nullptr) << problem;
    app_ = std::make_unique<Keyrelay>();
    ASSERT_TRUE(app_->ready()) << "keyrelay's window did not come up";
    app_->place_beside(target_->window());
  }

  bool choose_target() {
    return app_->choose_in_list(target::kDefaultTitle) &&
           wait_until([&] { return app_->text("txtHwnd") == decimal(target_->window()); });
  }

  // The keys pressed, as "41 S--" (virtual key in hex, then Shift, Ctrl, Alt held). Plain
  // characters may come as Unicode key events (VK_PACKET) and show in chars() instead; Shift,
  // Ctrl and Alt going down themselves are how the modifiers come to be held.
  std::vector<std::string> key_downs() const {
    std::vector<std::string> downs;
    for (const TargetEvent& event : target_->events()) {
      if (event.kind != TargetEvent::Kind::Key) continue;
      if (event.value == VK_PACKET || event.value == VK_SHIFT || event.value == VK_CONTROL ||
          event.value == VK_MENU) {
        continue;
      }
      char line[16];
      std::snprintf(line, sizeof line, "%02X %c%c%c", event.value, event.shift ? 'S' : '-',
                    event.ctrl ? 'C' : '-', event.alt ? 'A' : '-');
      downs.emplace_back(line);
    }
    return downs;
  }

  std::unique_ptr<TargetProcess> target_;
  std::unique_ptr<Keyrelay> app_;
};

TEST_F(TargetE2eTest, TheMainStoryArrivesAsHiAndASpace) {
  ASSERT_TRUE(choose_target()) << "handle box: " << narrow(app_->text("txtHwnd"));
  ASSERT_TRUE(app_->click_keys({key::kShift, letter('H'), letter('I'), key::kSpace}));
  ASSERT_TRUE(app_->composed_becomes(L"Hi "));
  target_->clear();
  app_->click("cmdSendKeys");
  EXPECT_TRUE(target_->wait_for_chars(3));
  target_->wait_until_quiet();
  EXPECT_EQ(target_->chars(), L"Hi ");
}

struct Modified {
  const char* name;
  std::vector<int> keys;
  std::wstring composed;
  std::vector<std::string> key_downs;
  std::wstring chars;  // the characters that arrive, where Shift makes them
};

class ModifierE2eTest : public TargetE2eTest, public ::testing::WithParamInterface<Modified> {};

TEST_P(ModifierE2eTest, ReservedCharactersHoldTheirModifier) {
  ASSERT_TRUE(choose_target());
  for (int command : GetParam().keys) ASSERT_TRUE(app_->click_keys({command}));
  ASSERT_TRUE(app_->composed_becomes(GetParam().composed)) << narrow(app_->composed());
  target_->clear();
  app_->click("cmdSendKeys");
  ASSERT_TRUE(wait_until([&] { return key_downs().size() >= GetParam().key_downs.size(); }))
      << key_downs().size() << " key-downs arrived";
  target_->wait_until_quiet();
  EXPECT_EQ(key_downs(), GetParam().key_downs);
  if (!GetParam().chars.empty()) {
    EXPECT_EQ(target_->chars(), GetParam().chars);
  }
  EXPECT_EQ(message_box_of(app_->form()), nullptr);
}

constexpr int kShift = key::kShift;

INSTANTIATE_TEST_SUITE_P(
    Sends, ModifierE2eTest,
    ::testing::Values(
        Modified{"PlusIsShift", {kShift, two_character('='), letter('A'), letter('B')}, L"+ab",
                 {"41 S--", "42 ---"}, L"Ab"},
        Modified{"CaretIsCtrl", {kShift, two_character('6'), letter('A')}, L"^a", {"41 -C-"}, L""},
        Modified{"PercentIsAlt", {kShift, two_character('5'), letter('A')}, L"%a", {"41 --A"}, L""},
        Modified{"AGroupKeepsItHeld",
                 {kShift, two_character('='), kShift, two_character('9'), letter('A'),
                  letter('B'), kShift, two_character('0'), letter('C')},
                 L"+(ab)c", {"41 S--", "42 S--", "43 ---"}, L"ABc"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace keyrelay::e2e
