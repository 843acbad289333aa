// What a copy tells the user: the notice's text, and the message box when the copy failed.

#include "copy_notice/copy_notice.h"

#include <gtest/gtest.h>

#include "support/form1_fixture.h"

namespace keyrelay::main_window {
namespace {

TEST(CopyNotice, CountsCharactersAsAPersonDoes) {
  struct Case {
    Text copied;
    const char* notice;
  };
  const Case cases[] = {
      {u"", "Copied the empty text: the clipboard is now empty"},
      {u"a", "Copied 1 character"},
      {u"Hello world!", "Copied 12 characters"},
      {u"\U0001F600", "Copied 1 character"},           // a surrogate pair
      {u"a\r\nb", "Copied 3 characters"},              // a line break is one
      {u"\r\n\r\n", "Copied 2 characters"},
      {u"\r\r\n\n", "Copied 3 characters"},            // only CR LF together makes one
      {u"x\U0001F600\r\n\u00e9", "Copied 4 characters"},
      {Text(1, u'\xD800') + u"a", "Copied 2 characters"},  // a lone surrogate counts alone
      {Text(2, u'\xDC00'), "Copied 2 characters"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(copy_notice(c.copied)), c.notice) << to_utf8(c.copied);
}

TEST(CopyNotice, ASuccessfulCopyShowsTheNoticeAndAFailedOneOnlyTheMessage) {
  testing::Form1Fixture f;
  f.form.Form_Load();
  f.Text1.set_text(u"one\r\ntwo");
  f.form.Command51_Click();
  EXPECT_EQ(f.notifier.notices, std::vector<Text>{u"Copied 7 characters"});
  EXPECT_TRUE(f.notifier.messages.empty());

  f.clipboard.failure = delivery::ClipboardResult{delivery::ClipboardResult::Status::Busy, {}};
  f.form.Command51_Click();
  EXPECT_EQ(f.notifier.notices.size(), 1u) << "a failed copy said it copied";
  EXPECT_EQ(f.notifier.messages.size(), 1u) << "a failed copy did not say why";
}

}  // namespace
}  // namespace keyrelay::main_window
