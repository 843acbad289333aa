#include "layout/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keyboard/composer.h"

namespace keyrelay::main_window::layout {
namespace {

TEST(Layout, NamesAndTabPositionsAreUniqueAndComplete) {
  std::set<std::string_view> names;
  std::set<int> tabs;
  for (const ControlSpec& entry : controls()) {
    names.insert(entry.name);
    tabs.insert(entry.tab_index);
    EXPECT_NE(control_id(entry), 1);  // IDOK
    EXPECT_NE(control_id(entry), 2);  // IDCANCEL
  }
  EXPECT_EQ(names.size(), 59u);
  EXPECT_EQ(tabs.size(), 59u);
  EXPECT_EQ(*tabs.begin(), 0);
  EXPECT_EQ(*tabs.rbegin(), 58);
  for (int command = 1; command <= 53; ++command) {
    EXPECT_EQ(find_command(command)->tab_index, command);
    EXPECT_EQ(find_command(command)->name, "Command" + std::to_string(command));
  }
  EXPECT_EQ(find("cmdSendKeys")->tab_index, 54);
  EXPECT_EQ(find("lstWindow")->tab_index, 55);
  EXPECT_EQ(find("cmdListWindows")->tab_index, 56);
  EXPECT_EQ(find("txtHwnd")->tab_index, 57);
  EXPECT_EQ(find("lblHandle")->tab_index, 58);
}

TEST(Layout, ControlsStayInsideTheClientAreaAndDoNotOverlap) {
  const auto all = controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ControlSpec& a = all[i];
    EXPECT_GE(a.left, 0) << a.name;
    EXPECT_GE(a.top, 0) << a.name;
    EXPECT_LE(a.left + a.width, kClientWidthTwips) << a.name;
    EXPECT_LE(a.top + a.height, kClientHeightTwips) << a.name;
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const ControlSpec& b = all[j];
      const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                         a.top + a.height <= b.top || b.top + b.height <= a.top;
      // The label's box reaches under the handle box beside it; its short caption ends before
      // the box begins, and the box, created first, stays on top.
      const bool label_under_box = a.name == "txtHwnd" && b.name == "lblHandle";
      EXPECT_TRUE(apart || label_under_box) << a.name << " overlaps " << b.name;
    }
  }
}

TEST(Layout, KeyRowsAndWideKeysStandWhereTheyBelong) {
  struct Where {
    int command, left, top, width, height;
  };
  const Where expected[] = {
      {39, 360, 1680, 495, 495},  {50, 8280, 1680, 495, 495},  {26, 9000, 1680, 1095, 495},
      {1, 600, 2400, 495, 495},   {13, 9240, 2400, 495, 495},  {14, 360, 3120, 735, 495},
      {15, 1320, 3120, 495, 495}, {25, 8520, 3120, 495, 495},  {52, 9240, 3120, 855, 495},
      {27, 480, 3840, 855, 495},  {28, 1560, 3840, 495, 495},  {37, 8040, 3840, 495, 495},
      {53, 8760, 3840, 1215, 495}, {38, 1320, 4560, 3855, 375}, {51, 5400, 4560, 3615, 375},
  };
  for (const Where& w : expected) {
    const ControlSpec& entry = *find_command(w.command);
    EXPECT_EQ(entry.left, w.left) << entry.name;
    EXPECT_EQ(entry.top, w.top) << entry.name;
    EXPECT_EQ(entry.width, w.width) << entry.name;
    EXPECT_EQ(entry.height, w.height) << entry.name;
  }
}

TEST(Layout, KeyCaptionsShowWhatTheKeysType) {
  for (const keyboard::KeyRow& key : keyboard::keys()) {
    const std::u16string_view caption = find_command(key.command)->caption;
    if (key.kind == keyboard::KeyKind::Letter) {
      EXPECT_EQ(caption, std::u16string(1, key.shifted));
    } else if (key.kind == keyboard::KeyKind::Pair) {
      // Shifted character on the left, unshifted on the right; "&&" shows one ampersand.
      std::u16string shown;
      for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u' ') continue;
        if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] == u'&') ++i;
        shown.push_back(caption[i]);
      }
      EXPECT_EQ(shown, (std::u16string{key.shifted, key.unshifted})) << "Command" << key.command;
    }
  }
  EXPECT_EQ(find_command(45)->font, FontRole::TimesNewRoman825);
  EXPECT_EQ(find_command(13)->caption, u"   |       \\");
  EXPECT_EQ(find_command(25)->caption, u"   \"       '");
}

TEST(Layout, TwipsBecomePixelsAtTheWindowDpi) {
  EXPECT_EQ(to_pixels(kClientWidthTwips, 96), 688);
  EXPECT_EQ(to_pixels(kClientHeightTwips, 96), 381);
  EXPECT_EQ(to_pixels(495, 96), 33);
  EXPECT_EQ(to_pixels(495, 144), 50);   // 49.5 rounds up
  EXPECT_EQ(to_pixels(10320, 192), 1376);
}

// Larger keys: every rectangle is the factor times its twips, rounded to the nearest pixel as
// the DPI conversion rounds, and the window grows with them.
TEST(Layout, EachKeySizeScalesEveryControlByItsFactor) {
  auto expected = [](int twips, int dpi, int percent) {
    const long long scaled = static_cast<long long>(twips) * dpi * percent;
    return static_cast<int>((scaled + 72000) / 144000);  // twips * dpi/1440 * percent/100, rounded
  };
  for (int dpi : {96, 120, 144}) {
    for (int percent : kSizePercents) {
      for (const ControlSpec& entry : controls()) {
        const PixelRect rect = pixel_rect(entry, dpi, percent);
        EXPECT_EQ(rect.left, expected(entry.left, dpi, percent)) << entry.name << " " << percent;
        EXPECT_EQ(rect.top, expected(entry.top, dpi, percent)) << entry.name << " " << percent;
        EXPECT_EQ(rect.width, expected(entry.width, dpi, percent)) << entry.name << " " << percent;
        EXPECT_EQ(rect.height, expected(entry.height, dpi, percent)) << entry.name << " " << percent;
      }
      EXPECT_EQ(client_width(dpi, percent), expected(kClientWidthTwips, dpi, percent));
      EXPECT_EQ(client_height(dpi, percent), expected(kClientHeightTwips, dpi, percent));
    }
  }
  // A size step is the same window as the DPI it amounts to.
  EXPECT_EQ(pixel_rect(*find_command(39), 96, 150), pixel_rect(*find_command(39), 144));
  // Figures to read: the "1" key and the window at 96 DPI.
  EXPECT_EQ(pixel_rect(*find_command(39), 96), (PixelRect{24, 112, 33, 33}));
  EXPECT_EQ(pixel_rect(*find_command(39), 96, 125), (PixelRect{30, 140, 41, 41}));
  EXPECT_EQ(pixel_rect(*find_command(39), 96, 200), (PixelRect{48, 224, 66, 66}));
  EXPECT_EQ(client_width(96, 200), 1376);
  EXPECT_EQ(client_height(96, 125), 476);
}

// Where the monitor's DPI times the size is no whole DPI, the size step rounds it as the DPI
// conversion rounds a pixel: 110 DPI at 125 % is 137.5 DPI and is laid out at 138.
TEST(Layout, ASizeStepRoundsTheDpiItAmountsTo) {
  struct Case {
    int dpi, percent, laid_out_at;
  };
  for (const Case& c : {Case{110, 125, 138}, Case{99, 125, 124}, Case{101, 150, 152}}) {
    EXPECT_EQ(scaled_dpi(c.dpi, c.percent), c.laid_out_at) << c.dpi << " DPI at " << c.percent;
    for (const ControlSpec& entry : controls()) {
      EXPECT_EQ(pixel_rect(entry, c.dpi, c.percent), pixel_rect(entry, c.laid_out_at))
          << entry.name << " at " << c.dpi << " DPI, " << c.percent << " %";
    }
    EXPECT_EQ(client_width(c.dpi, c.percent), client_width(c.laid_out_at));
    EXPECT_EQ(client_height(c.dpi, c.percent), client_height(c.laid_out_at));
  }
  // Figures to read: the window at 110 DPI and 125 %.
  EXPECT_EQ(client_width(110, 125), 989);
  EXPECT_EQ(client_height(110, 125), 548);
}

TEST(Layout, OnlyTheOfferedKeySizesAreAccepted) {
  for (int percent : {100, 125, 150, 200}) EXPECT_TRUE(is_size_percent(percent)) << percent;
  for (int percent : {0, -100, 99, 175, 250}) EXPECT_FALSE(is_size_percent(percent)) << percent;
}

}  // namespace
}  // namespace keyrelay::main_window::layout
