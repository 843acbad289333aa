// Form1's keyboard handlers on stand-in controls: what a click leaves in the box, where the
// caret stands and where the focus goes.

#include "main_window/form1.h"

#include <gtest/gtest.h>

#include "support/form1_fixture.h"

namespace keyrelay::main_window {
namespace {

using testing::Form1Fixture;

TEST(Form1Load, EmptiesTheBoxAndStartsBothStatesAtZero) {
  Form1Fixture f;
  EXPECT_EQ(f.Text1.text(), u"Text1");
  f.form.Form_Load();
  EXPECT_EQ(f.Text1.text(), u"");
  EXPECT_EQ(f.form.state().CAPS, 0);
  EXPECT_EQ(f.form.state().SHFT, 0);
}

TEST(Form1Keys, EveryKeyEndsWithCaretAtTheEndAndFocusInTheBox) {
  Form1Fixture f;
  f.form.Form_Load();
  int focus = f.Text1.focus_count;
  // SHIFT H I SPACE, then ENTER and BACKSPACE: the caret follows the text each time.
  const int clicks[] = {27, 20, 8, 38, 52, 26, 14};
  const std::size_t lengths[] = {0, 1, 2, 3, 5, 4, 4};
  for (std::size_t i = 0; i < std::size(clicks); ++i) {
    f.form.Key_Click(clicks[i]);
    EXPECT_EQ(f.Text1.text().size(), lengths[i]) << "after Command" << clicks[i];
    EXPECT_EQ(f.Text1.caret, lengths[i]) << "after Command" << clicks[i];
    EXPECT_EQ(f.Text1.focus_count, ++focus) << "after Command" << clicks[i];
  }
  EXPECT_EQ(f.Text1.text(), u"Hi \r");
}

TEST(Form1Keys, AppendAtTheEndWhateverTheUserTypedOrWhereTheCaretWas) {
  Form1Fixture f;
  f.form.Form_Load();
  f.Text1.set_text(u"typed by hand");
  f.Text1.set_caret(3);
  f.form.Key_Click(1);  // Q
  EXPECT_EQ(f.Text1.text(), u"typed by handq");
  EXPECT_EQ(f.Text1.caret, f.Text1.text().size());
}

TEST(Form1Keys, ClearEmptiesAndFocusesAndKeepsTheStates) {
  Form1Fixture f;
  f.form.Form_Load();
  f.form.Key_Click(14);  // CAPS
  f.form.Key_Click(27);  // SHIFT
  f.form.Key_Click(1);
  f.form.Key_Click(27);
  const int focus = f.Text1.focus_count;
  f.form.Key_Click(53);  // CLEAR
  EXPECT_EQ(f.Text1.text(), u"");
  EXPECT_EQ(f.Text1.focus_count, focus + 1);
  EXPECT_EQ(f.form.state().CAPS, 1);
  EXPECT_EQ(f.form.state().SHFT, 1);
}

TEST(Form1Keys, ButtonsWithoutAKeyRuleComposeNothing) {
  Form1Fixture f;
  f.form.Form_Load();
  f.Text1.set_text(u"abc");
  f.form.Key_Click(51);  // COPY TO CLIPBOARD is not a composing key
  f.form.Key_Click(0);
  f.form.Key_Click(54);
  EXPECT_EQ(f.Text1.text(), u"abc");
  EXPECT_FALSE(f.form.click(*layout::find("lblHandle")));
}

}  // namespace
}  // namespace keyrelay::main_window
