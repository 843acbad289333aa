// The saved texts as the command line asks for them: one by its name, and the list of names.

#include "saved_texts/by_name.h"

#include <gtest/gtest.h>

#include <string>

#include "saved_texts/fakes.h"

namespace keyrelay::testing {
namespace {

using saved_texts::Found;
using saved_texts::SavedTexts;
using saved_texts::list_names;
using saved_texts::saved_text_named;

class ByNameTest : public ::testing::Test {
 protected:
  void add(const char* name, const char* text, bool secret = false) {
    ASSERT_EQ(to_utf8(texts.add(to_text(name), to_text(text), secret, protector)), "");
  }
  FakeProtector protector;
  SavedTexts texts;
};

TEST_F(ByNameTest, FindsATextByItsNameAsAUserWritesIt) {
  add("Greeting", "Dear Ms Smith,\r\n");
  add("Console", "^a{DEL}ok");
  add("Pin", "1234", true);
  EXPECT_EQ(to_utf8(*saved_text_named(texts, u"console", protector).text), "^a{DEL}ok");
  EXPECT_EQ(to_utf8(*saved_text_named(texts, u" GREETING ", protector).text), "Dear Ms Smith,\r\n");
  const Found pin = saved_text_named(texts, u"Pin", protector);
  EXPECT_EQ(to_utf8(*pin.text), "1234");
  EXPECT_TRUE(pin.secret);
  EXPECT_FALSE(saved_text_named(texts, u"console", protector).secret);
  FakeProtector other("bob");
  const Found locked = saved_text_named(texts, u"pin", other);
  EXPECT_FALSE(locked.text);
  EXPECT_NE(to_utf8(locked.problem).find("cannot unlock it"), std::string::npos);

  EXPECT_EQ(to_utf8(list_names(texts).names), "Greeting\r\nConsole\r\nPin\r\n");
  EXPECT_EQ(to_utf8(list_names(texts).note), "");
}

TEST_F(ByNameTest, AMissingNameIsAnsweredWithTheNamesThereAre) {
  const std::string none = to_utf8(saved_text_named(texts, u"Greeting", protector).problem);
  EXPECT_NE(none.find("There is no saved text named \u201CGreeting\u201D, so nothing was typed. "
                      "There are no saved texts yet."),
            std::string::npos)
      << none;
  EXPECT_EQ(to_utf8(list_names(texts).names), "");
  EXPECT_NE(to_utf8(list_names(texts).note).find("no saved texts yet"), std::string::npos);

  add("Greeting", "x");
  EXPECT_NE(to_utf8(saved_text_named(texts, u"Greetings", protector).problem)
                .find("The one saved text is \u201CGreeting\u201D."),
            std::string::npos);
  for (int i = 2; i <= 25; ++i) add(("t" + std::to_string(i)).c_str(), "x");
  const std::string many = to_utf8(saved_text_named(texts, u"nope", protector).problem);
  EXPECT_NE(many.find("The saved texts are \u201CGreeting\u201D, \u201Ct2\u201D,"), std::string::npos)
      << many;
  EXPECT_NE(many.find("\u201Ct20\u201D and 5 more (/saved lists them all)."), std::string::npos)
      << many;
  EXPECT_NE(to_utf8(saved_text_named(texts, u"  ", protector).problem).find("as in /saved Greeting"),
            std::string::npos);
}

}  // namespace
}  // namespace keyrelay::testing
