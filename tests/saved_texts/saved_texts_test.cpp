// The saved texts' rules: names unique as a user reads them, the limits, the order, and secret
// texts held only in their protected form.

#include "saved_texts/saved_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "saved_texts/fakes.h"

namespace keyrelay::testing {
namespace {

using saved_texts::SavedTexts;
using saved_texts::default_name;
using saved_texts::same_name;

class SavedTextsTest : public ::testing::Test {
 protected:
  // Adds a plain text and insists it was taken.
  void add(std::string_view name, std::string_view text) {
    ASSERT_EQ(to_utf8(texts.add(to_text(name), to_text(text), false, protector)), "");
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Text& name : texts.names()) out.push_back(to_utf8(name));
    return out;
  }

  FakeProtector protector;
  SavedTexts texts;
};

TEST_F(SavedTextsTest, ChangesKeepTheOrderTheUserGaveAndMoveTheRevisionOn) {
  add("Greeting", "Dear Ms Smith,\r\n");
  add("Console", "^a{DEL}ok");
  add("Address", "1 High Street");
  EXPECT_EQ(names(), (std::vector<std::string>{"Greeting", "Console", "Address"}));
  // Kept exactly, notation and line breaks and all.
  EXPECT_EQ(to_utf8(*texts.text_of(1, protector).text), "^a{DEL}ok");

  std::uint64_t revision = texts.revision();
  EXPECT_TRUE(texts.move_down(0));
  EXPECT_FALSE(texts.move_down(2));
  EXPECT_TRUE(texts.move_up(2));
  EXPECT_FALSE(texts.move_up(0));
  EXPECT_EQ(names(), (std::vector<std::string>{"Console", "Address", "Greeting"}));
  EXPECT_EQ(texts.revision(), revision + 2);

  revision = texts.revision();
  EXPECT_EQ(to_utf8(texts.rename(1, u"  Home  ")), "");  // taken without the spaces around it
  EXPECT_EQ(to_utf8(texts.edit(1, u"2 Low Road", protector)), "");
  texts.remove(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Greeting"}));
  EXPECT_EQ(to_utf8(*texts.text_of(0, protector).text), "2 Low Road");
  EXPECT_EQ(texts.revision(), revision + 3);

  // A change to the same thing is no change: nothing needs writing.
  revision = texts.revision();
  EXPECT_EQ(to_utf8(texts.rename(0, u"Home")), "");
  EXPECT_EQ(to_utf8(texts.edit(0, u"2 Low Road", protector)), "");
  EXPECT_EQ(texts.revision(), revision);
}

TEST(SavedTextNames, AreTheSameWhateverTheirCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Greeting", "greeting", true},
           {"GREETING", "gReEtInG", true},
           {"École ÀÖØÞ", "école àöøþ", true},
           {"ŁÓDŹ ĹŇŸ", "łódź ĺňÿ", true},
           {"ΣΟΦΙΑ ΟΔΟΣ", "σοφια οδος", true},
           {"ΟΔΟΣ", "οδος", true},
           {"ПРИВЕТ ЁЖ", "привет ёж", true},
           {"×", "÷", false},  // the sign between the Latin-1 capitals is no letter
           {"ı", "I", false},
           {"Greeting", "Greeting 2", false},
           {"Greeting", "Greetin", false},
           {"a b", "ab", false},
           {"😀", "😀", true},
       }) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(same_name(to_text(c.a), to_text(c.b)), c.same);
  }
}

TEST_F(SavedTextsTest, AClashingNameIsRefusedNamingTheTextThatHasIt) {
  add("Greeting", "Hello");
  add("Other", "x");
  const std::uint64_t revision = texts.revision();
  const std::string clash = to_utf8(texts.add(u"  GREETING ", u"Hi", false, protector));
  EXPECT_NE(clash.find("already a saved text named \u201CGreeting\u201D"), std::string::npos);
  EXPECT_NE(clash.find("Choose another name"), std::string::npos);
  EXPECT_NE(to_utf8(texts.rename(1, u"greeting")), "");
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.revision(), revision);
  // Its own name in other letters is no clash: that is how a user corrects the case.
  EXPECT_EQ(to_utf8(texts.rename(0, u"GREETING")), "");
  EXPECT_EQ(to_utf8(texts.entries()[0].name), "GREETING");
  EXPECT_EQ(texts.find(u" greeting "), std::optional<std::size_t>(0));
}

TEST_F(SavedTextsTest, NamesAndTextsThatCannotBeSavedAreRefusedWithWhatToDo) {
  struct Case {
    Text name;
    Text text;
    const char* says;
  };
  const Text longest_name(SavedTexts::kMaxNameLength, u'n');
  for (const Case& c : std::initializer_list<Case>{
           {u"", u"x", "needs a name"},
           {u" \t ", u"x", "needs a name"},
           {u"two\r\nlines", u"x", "one line"},
           {u"a\tb", u"x", "one line"},
           {longest_name + u"n", u"x", "may have at most 64"},
           {u"Broken \xD83D", u"x", "broken character"},
           {u"Empty", u"", "no text to save"},
           {u"Broken", u"ab\xDC00", "broken character at character 3"},
           {u"Large", Text(SavedTexts::kMaxTextBytes / 2 + 1, u'\u00E9'),
            "it takes 65538 bytes, and a saved text may take at most 65536 (64 KB)"},
       }) {
    SCOPED_TRACE(to_utf8(c.name) + " / " + c.says);
    const std::string problem = to_utf8(texts.add(c.name, c.text, false, protector));
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(texts.revision(), 0u);

  // Right at the limits is taken: a 64-character name, a text of 64 KB in two-byte letters,
  // a text of one space.
  EXPECT_EQ(to_utf8(texts.add(longest_name, Text(SavedTexts::kMaxTextBytes / 2, u'\u00E9'),
                              false, protector)),
            "");
  EXPECT_EQ(to_utf8(texts.add(u"Space", u" ", false, protector)), "");
  // An edit is held to the same rules, and a refused one keeps the old text.
  EXPECT_NE(to_utf8(texts.edit(1, u"", protector)), "");
  EXPECT_EQ(*texts.text_of(1, protector).text, u" ");
}

TEST_F(SavedTextsTest, TheThousandthTextIsTheLast) {
  for (std::size_t i = 0; i < SavedTexts::kMaxEntries; ++i) {
    ASSERT_EQ(to_utf8(texts.add(to_text("t" + std::to_string(i)), u"x", false, protector)), "");
  }
  const std::string refused = to_utf8(texts.add(u"one more", u"x", true, protector));
  EXPECT_NE(refused.find("already 1000 saved texts"), std::string::npos) << refused;
  EXPECT_NE(refused.find("Delete one"), std::string::npos);
  EXPECT_EQ(texts.size(), SavedTexts::kMaxEntries);
  texts.remove(0);
  EXPECT_EQ(to_utf8(texts.add(u"one more", u"x", false, protector)), "");
}

TEST_F(SavedTextsTest, ASecretTextIsHeldOnlyProtectedAndMadeClearForAUse) {
  const Text secret = u"hunter2 \u00FC{ENTER}";
  ASSERT_EQ(to_utf8(texts.add(u"Password", secret, true, protector)), "");
  const saved_texts::SavedText& entry = texts.entries()[0];
  EXPECT_TRUE(entry.secret);
  EXPECT_TRUE(entry.text.empty());
  EXPECT_EQ(entry.sealed.find("hunter2"), std::string::npos);
  EXPECT_EQ(*texts.text_of(0, protector).text, secret);

  // Another user's protection cannot open it: the entry stays, the message names it and shows
  // nothing of the text.
  FakeProtector other("bob");
  const SavedTexts::Use use = texts.text_of(0, other);
  EXPECT_FALSE(use.text);
  const std::string problem = to_utf8(use.problem);
  EXPECT_NE(problem.find("\u201CPassword\u201D is secret, and keyrelay cannot unlock it"),
            std::string::npos);
  EXPECT_NE(problem.find("another Windows user"), std::string::npos);
  EXPECT_EQ(problem.find("hunter2"), std::string::npos);
  EXPECT_NE(to_utf8(texts.set_secret(0, false, other)), "");
  EXPECT_TRUE(texts.entries()[0].secret);

  // An edit keeps it secret; made plain, it holds its clear text, and made secret again, none.
  ASSERT_EQ(to_utf8(texts.edit(0, u"new one", protector)), "");
  EXPECT_TRUE(texts.entries()[0].text.empty());
  ASSERT_EQ(to_utf8(texts.set_secret(0, false, protector)), "");
  EXPECT_EQ(texts.entries()[0].text, u"new one");
  EXPECT_TRUE(texts.entries()[0].sealed.empty());
  ASSERT_EQ(to_utf8(texts.set_secret(0, true, protector)), "");
  EXPECT_TRUE(texts.entries()[0].text.empty());
  EXPECT_EQ(*texts.text_of(0, protector).text, u"new one");
}

TEST_F(SavedTextsTest, ASecretTheSystemCannotProtectIsNotSavedAtAll) {
  protector.failure = u"CryptProtectData failed: no key";
  const std::string problem = to_utf8(texts.add(u"Pin", u"1234", true, protector));
  EXPECT_NE(problem.find("could not protect the secret text, so it has not saved it "
                         "(CryptProtectData failed: no key)"),
            std::string::npos)
      << problem;
  EXPECT_EQ(problem.find("1234"), std::string::npos);
  EXPECT_TRUE(texts.empty());
  // Nor does a plain one become secret, or a secret one take a new text, without it.
  add("Plain", "abc");
  EXPECT_NE(to_utf8(texts.set_secret(0, true, protector)), "");
  EXPECT_EQ(texts.entries()[0].text, u"abc");
}

TEST(SavedTextDefaultName, IsTheTextsFirstWordsMadeUnique) {
  FakeProtector protector;
  SavedTexts existing;
  ASSERT_EQ(to_utf8(existing.add(u"Hello", u"x", false, protector)), "");
  ASSERT_EQ(to_utf8(existing.add(u"Hello 2", u"x", false, protector)), "");
  ASSERT_EQ(to_utf8(existing.add(u"Secret text", u"x", false, protector)), "");
  struct Case {
    const char* text;
    bool secret;
    const char* name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Dear Sir or Madam, thank you for your letter", false, "Dear Sir or Madam, thank"},
           {"Dear Sir or Madam, thankful", false, "Dear Sir or Madam,"},
           {"  Two\r\n\r\n\tlines  ", false, "Two lines"},
           {"Supercalifragilisticexpialidocious", false, "Supercalifragilisticexpi"},
           {"^a{DEL}ok", false, "^a{DEL}ok"},
           {"\xF0\x9F\x98\x80 smile", false, "\xF0\x9F\x98\x80 smile"},
           {"hello", false, "hello 3"},
           {" \r\n ", false, "Saved text"},
           {"my password 1234", true, "Secret text 2"},
       }) {
    SCOPED_TRACE(c.text);
    const Text name = default_name(to_text(c.text), c.secret, existing);
    EXPECT_EQ(to_utf8(name), c.name);
    EXPECT_EQ(to_utf8(saved_texts::name_problem(name)), "");
  }
}

}  // namespace
}  // namespace keyrelay::testing
