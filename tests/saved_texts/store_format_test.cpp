// The saved texts' file: every text comes back exactly, the file reads as a user would write
// it, a damaged one is reported with what and where, and a secret text leaves no trace of
// itself. Then the loading and saving through the store seam.

#include "saved_texts/store_format.h"

#include <gtest/gtest.h>

#include <string>

#include "saved_texts/base64.h"
#include "saved_texts/fakes.h"
#include "saved_texts/text_store.h"

namespace keyrelay::testing {
namespace {

using saved_texts::Loaded;
using saved_texts::Parsed;
using saved_texts::Peeked;
using saved_texts::SavedTexts;
using saved_texts::base64_decode;
using saved_texts::base64_encode;
using saved_texts::parse;
using saved_texts::read_saved_texts;
using saved_texts::serialize;

TEST(SavedTextsFile, EveryTextComesBackExactly) {
  const std::initializer_list<Text> hard = {
      u"plain",
      u"two\r\nlines",
      u"ends with a break\r\n",
      u"\r\n",
      u"\r\n\r\n\r\n",
      u"\r\nstarts with a break",
      u"lone\rCR",
      u"lone\nLF",
      u"CR CR LF\r\r\n",
      u"LF CR\n\r",
      u"\r",
      u"  leading and trailing spaces  ",
      u" ",
      u"\t tab \t",
      u"name: looks like an entry\r\nsecret: QUFB\r\n# a comment\r\n\r\n| a text line",
      u"|\r\n| \r\n\\ \r\n\\\r\n\\r\\n\\x41\\",
      u"back\\slash and a lone CR\r in one line",
      u"nul \u0000 bell \u0007 esc \u001B del \u007F",
      u"\uFEFFbyte order mark first",
      u"line\u2028separator\u0085next line",
      u"caf\u00E9 \u65E5\u672C\u8A9E \u05E9\u05DC\u05D5\u05DD \U0001F600\U0001F44D\U0001F3FD",
      u"^a{DEL}ok+(ab)~%f{ENTER 3}",
  };
  FakeProtector protector;
  SavedTexts texts;
  int n = 0;
  Text largest;  // 64 KB of characters beyond the first plane, each a surrogate pair
  for (std::size_t i = 0; i < SavedTexts::kMaxTextBytes / 4; ++i) largest += u"\U0001F600";
  ASSERT_EQ(to_utf8(texts.add(u"largest", largest, false, protector)), "");
  for (const Text& text : hard) {
    ASSERT_EQ(to_utf8(texts.add(to_text("text " + std::to_string(++n)), text, false, protector)), "");
  }
  ASSERT_EQ(to_utf8(texts.add(u"Secret \u00FC", u"pin\r\n1234", true, protector)), "");
  ASSERT_EQ(to_utf8(texts.add(u"Gr\u00FC\u00DFe \U0001F600 \"#|\\:", u"x", false, protector)), "");

  const std::string file = serialize(texts);
  Parsed parsed = parse(file);
  ASSERT_TRUE(parsed.texts) << to_utf8(parsed.problem);
  ASSERT_EQ(parsed.texts->size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const saved_texts::SavedText& was = texts.entries()[i];
    const saved_texts::SavedText& is = parsed.texts->entries()[i];
    SCOPED_TRACE(to_utf8(was.name));
    EXPECT_EQ(is.name, was.name);
    EXPECT_EQ(is.secret, was.secret);
    EXPECT_EQ(is.text, was.text);
    EXPECT_EQ(is.sealed, was.sealed);
  }
  // And the file written from what was read is the same file.
  EXPECT_EQ(serialize(*parsed.texts), file);
}

TEST(SavedTextsFile, ReadsAsAUserWouldWriteIt) {
  FakeProtector protector;
  SavedTexts texts;
  ASSERT_EQ(to_utf8(texts.add(u"Greeting", u"Dear Ms Smith,\r\n\r\nthank you.", false, protector)), "");
  ASSERT_EQ(to_utf8(texts.add(u"Odd", u"a\nb", false, protector)), "");
  ASSERT_EQ(to_utf8(texts.add(u"Pin", u"1", true, protector)), "");
  const std::string file = serialize(texts);
  const std::string blocks =
      "\r\nname: Greeting\r\n| Dear Ms Smith,\r\n|\r\n| thank you.\r\n"
      "\r\nname: Odd\r\n\\ a\\nb\r\n"
      "\r\nname: Pin\r\nsecret: " + base64_encode(texts.entries()[2].sealed) + "\r\n";
  EXPECT_EQ(file.substr(0, file.find("\r\n")), "# keyrelay saved texts 1");
  ASSERT_GE(file.size(), blocks.size());
  EXPECT_EQ(file.substr(file.size() - blocks.size()), blocks);

  // What a hand edit leaves: line feeds alone, a byte order mark, "|" without its space, more
  // spaces after "name:", comments and empty lines between blocks.
  const Parsed edited = parse(
      "\xEF\xBB\xBF# keyrelay saved texts 1\n"
      "# mine\n\n\n"
      "name:   Greeting  \n|Dear Ms Smith,\n|\n|  two spaces\n"
      "# between\n"
      "name: Next\n| x\n");
  ASSERT_TRUE(edited.texts) << to_utf8(edited.problem);
  ASSERT_EQ(edited.texts->size(), 2u);
  EXPECT_EQ(edited.texts->entries()[0].name, u"Greeting");
  EXPECT_EQ(edited.texts->entries()[0].text, u"Dear Ms Smith,\r\n\r\n two spaces");
  EXPECT_EQ(edited.texts->entries()[1].text, u"x");
  // A file emptied by hand holds no texts; so does one with only its first line.
  EXPECT_TRUE(parse("").texts && parse("").texts->empty());
  EXPECT_TRUE(parse("# keyrelay saved texts 1\r\n").texts->empty());
}

TEST(SavedTextsFile, ADamagedFileSaysWhatIsWrongAndWhere) {
  const std::string head = "# keyrelay saved texts 1\r\n";
  struct Case {
    std::string file;
    const char* says;
  };
  std::string thousand_and_one = head;
  for (int i = 0; i <= 1000; ++i) thousand_and_one += "name: t" + std::to_string(i) + "\r\n| x\r\n";
  for (const Case& c : std::initializer_list<Case>{
           {"keyrelay words\r\n", "line 1: this is not a file of saved texts"},
           {"# keyrelay saved texts 2\r\n", "line 1: the file is in a newer format (2)"},
           {head + "name: A\r\n| caf\xE9\r\n", "line 3: this line is not UTF-8"},
           {head + "name: A\r\n| \xED\xA0\x80\r\n", "line 3: this line is not UTF-8"},
           {head + "name: A\r\n| \xC0\xAF\r\n", "line 3: this line is not UTF-8"},
           {head + "| stray\r\n", "line 2: a line of text stands outside any entry"},
           {head + "name: A\r\n", "line 2: the saved text named \u201CA\u201D has neither a text"},
           {head + "name: A\r\nname: B\r\n| x\r\n", "line 2: the saved text named \u201CA\u201D"},
           {head + "name: A\r\n| one\r\n\r\n| two\r\n", "line 5: this line of text is cut off"},
           {head + "name: A\r\n| one\r\n# c\r\n| two\r\n", "line 5: this line of text is cut off"},
           {head + "name:\r\n| x\r\n", "line 2: the name is empty"},
           {head + "name: a\tb\r\n| x\r\n", "line 2: the name holds a tab"},
           {head + "name: " + std::string(65, 'n') + "\r\n| x\r\n", "line 2: the name is longer than 64"},
           {head + "name: Hi\r\n| x\r\n\r\nname: HI\r\n| y\r\n",
            "line 5: the name \u201CHI\u201D is taken by an earlier entry, \u201CHi\u201D"},
           {head + "name: A\r\n|\r\n\r\nname: B\r\n| x\r\n", "line 2: the text is empty"},
           {head + "name: A\r\n| " + std::string(SavedTexts::kMaxTextBytes + 1, 'x') + "\r\n",
            "line 2: the text is larger than 65536 bytes (64 KB)"},
           {thousand_and_one, "line 2002: there are more than 1000 saved texts"},
           {head + "name: A\r\n\\ bad \\q escape\r\n", "line 3: this line has a \"\\\" that is not one"},
           {head + "name: A\r\n\\ cut \\x4\r\n", "line 3: this line has a \"\\\""},
           {head + "name: A\r\n\\ ends with \\\r\n", "line 3: this line has a \"\\\""},
           {head + "name: A\r\nsecret: QUFB!\r\n", "line 3: the secret text's protected form is not whole base64"},
           {head + "name: A\r\nsecret:\r\n", "line 2: the secret text's protected form is empty"},
           {head + "name: A\r\nsecret: QUFB\r\nsecret: QUFB\r\n", "line 4: a \"secret:\" line must follow"},
           {head + "name: A\r\n| x\r\nsecret: QUFB\r\n", "line 4: a \"secret:\" line must follow"},
           {head + "name: A\r\nsecret: QUFB\r\n| x\r\n", "line 4: a secret text has a line of plain text"},
           {head + "secret: QUFB\r\n", "line 2: a \"secret:\" line must follow"},
           {head + "name: A\r\n  | indented\r\n", "line 3: keyrelay cannot tell what this line is"},
       }) {
    SCOPED_TRACE(c.file.substr(0, 80));
    const Parsed parsed = parse(c.file);
    EXPECT_FALSE(parsed.texts);
    EXPECT_NE(to_utf8(parsed.problem).find(c.says), std::string::npos) << to_utf8(parsed.problem);
  }
}

TEST(SavedTextsBase64, MatchesTheStandardAndReadsOnlyItsOwnSpelling) {
  // RFC 4648's test vectors.
  for (const auto& [bytes, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
           {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(base64_encode(bytes), text);
    EXPECT_EQ(base64_decode(text), std::optional<std::string>(bytes));
  }
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  for (std::size_t length = 0; length <= every_byte.size(); length += 85) {
    const std::string bytes = every_byte.substr(every_byte.size() - length) + every_byte.substr(0, length % 3);
    EXPECT_EQ(base64_decode(base64_encode(bytes)), std::optional<std::string>(bytes));
  }
  EXPECT_EQ(base64_encode("\xFB\xFF"), "+/8=");
  for (const char* bad : {"Zg", "Zg=", "Zg===", "Z===", "====", "Zh==", "Zm9=", "Zg==Zg==",
                          "Zm 9v", "Zm9v\r\n", "Zm-_", "Zm9v=", "\xC3\xA9Zm8"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(base64_decode(bad));
  }
}

class SavedTextsStoreTest : public ::testing::Test {
 protected:
  FakeProtector protector;
  MemoryStore store;
};

TEST_F(SavedTextsStoreTest, ASecretTextLeavesNoTraceOfItselfInTheFile) {
  const std::string secret = "correct horse battery staple \xC3\xBC";
  Loaded loaded = load_saved_texts(store, protector);
  ASSERT_EQ(to_utf8(loaded.texts.add(u"Bank", to_text(secret), true, protector)), "");
  ASSERT_EQ(to_utf8(loaded.texts.add(u"Plain", u"shown as it is", false, protector)), "");
  ASSERT_EQ(to_utf8(save_saved_texts(loaded.texts, store, loaded.written)), "");
  const std::string& file = *store.content;
  EXPECT_NE(file.find("| shown as it is"), std::string::npos);

  // Not as UTF-8, UTF-16 or base64 at any alignment, nor any longer piece of it.
  std::string utf16;
  for (const char16_t c : to_text(secret)) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  std::vector<std::string> traces = {secret, utf16, "horse", "staple"};
  for (std::size_t skip = 0; skip < 3; ++skip) {
    const std::string encoded = base64_encode(secret.substr(skip));
    traces.push_back(encoded.substr(4, 16));
  }
  for (const std::string& trace : traces) {
    SCOPED_TRACE(trace);
    EXPECT_EQ(file.find(trace), std::string::npos);
  }
  // And it reads back whole for the same user.
  Loaded again = load_saved_texts(store, protector);
  EXPECT_EQ(to_utf8(again.message), "");
  EXPECT_EQ(to_utf8(*again.texts.text_of(0, protector).text), secret);
}

TEST_F(SavedTextsStoreTest, IsWrittenOnlyWhenSomethingChanged) {
  Loaded loaded = load_saved_texts(store, protector);
  EXPECT_EQ(to_utf8(loaded.message), "");
  EXPECT_TRUE(loaded.texts.empty());
  EXPECT_EQ(to_utf8(save_saved_texts(loaded.texts, store, loaded.written)), "");
  EXPECT_EQ(store.writes, 0);  // nothing there, nothing changed: no file made

  ASSERT_EQ(to_utf8(loaded.texts.add(u"A", u"a", false, protector)), "");
  EXPECT_EQ(to_utf8(save_saved_texts(loaded.texts, store, loaded.written)), "");
  EXPECT_EQ(to_utf8(save_saved_texts(loaded.texts, store, loaded.written)), "");
  EXPECT_EQ(store.writes, 1);

  Loaded again = load_saved_texts(store, protector);
  EXPECT_EQ(to_utf8(save_saved_texts(again.texts, store, again.written)), "");
  EXPECT_EQ(store.writes, 1);
  ASSERT_TRUE(again.texts.move_up(0) == false);
  again.texts.remove(0);
  EXPECT_EQ(to_utf8(save_saved_texts(again.texts, store, again.written)), "");
  EXPECT_EQ(store.writes, 2);
  EXPECT_TRUE(load_saved_texts(store, protector).texts.empty());

  // A write that fails says so, keeps the revision unwritten, and is tried at the next save.
  ASSERT_EQ(to_utf8(again.texts.add(u"B", u"b", false, protector)), "");
  store.write_failure = u"MoveFileExW failed: Access is denied.";
  const std::string problem = to_utf8(save_saved_texts(again.texts, store, again.written));
  EXPECT_NE(problem.find("could not keep the saved texts, in saved-texts.txt: MoveFileExW"),
            std::string::npos)
      << problem;
  store.write_failure.clear();
  EXPECT_EQ(to_utf8(save_saved_texts(again.texts, store, again.written)), "");
  EXPECT_EQ(load_saved_texts(store, protector).texts.size(), 1u);
}

TEST_F(SavedTextsStoreTest, ADamagedFileIsSetAsideAndTheProgramStartsWithNone) {
  const std::string damaged = "# keyrelay saved texts 1\r\nname: A\r\n| one\r\n\r\n| two\r\n";
  store.content = damaged;
  Loaded loaded = load_saved_texts(store, protector);
  EXPECT_TRUE(loaded.texts.empty());
  EXPECT_TRUE(loaded.may_save);
  EXPECT_EQ(store.aside, std::optional<std::string>(damaged));
  const std::string message = to_utf8(loaded.message);
  EXPECT_NE(message.find("could not use its saved texts, in saved-texts.txt: line 5:"), std::string::npos)
      << message;
  EXPECT_NE(message.find("set that file aside as saved-texts.txt.damaged and starts with no saved texts"),
            std::string::npos);

  // One that cannot be read nor set aside stays as it is, and nothing is written over it.
  MemoryStore stuck;
  stuck.content = "kept";
  stuck.read_failure = u"ReadFile failed: The process cannot access the file.";
  stuck.aside_failure = u"MoveFileExW failed: Access is denied.";
  Loaded none = load_saved_texts(stuck, protector);
  EXPECT_FALSE(none.may_save);
  const std::string why = to_utf8(none.message);
  EXPECT_NE(why.find("it could not be read (ReadFile failed"), std::string::npos) << why;
  EXPECT_NE(why.find("could not set the file aside either (MoveFileExW"), std::string::npos);
  EXPECT_EQ(stuck.content, std::optional<std::string>("kept"));
}

// The command line reads the store without owning it: whatever the file holds, it stays.
TEST_F(SavedTextsStoreTest, AReadOnlyReadLeavesADamagedOrUnreadableFileAsItIs) {
  EXPECT_TRUE(read_saved_texts(store).texts->empty());  // no file: none saved, no problem
  SavedTexts texts;
  ASSERT_EQ(to_utf8(texts.add(u"A", u"a{LEFT}b", false, protector)), "");
  store.content = serialize(texts);
  Peeked whole = read_saved_texts(store);
  ASSERT_TRUE(whole.texts);
  EXPECT_EQ(whole.texts->entries()[0].text, u"a{LEFT}b");
  EXPECT_EQ(to_utf8(whole.problem), "");

  const std::string damaged = "# keyrelay saved texts 1\r\nname: A\r\n| one\r\n\r\n| two\r\n";
  store.content = damaged;
  Peeked bad = read_saved_texts(store);
  EXPECT_FALSE(bad.texts);
  const std::string message = to_utf8(bad.problem);
  EXPECT_NE(message.find("could not use its saved texts, in saved-texts.txt: line 5:"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("The file is left as it is"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";

  store.read_failure = u"ReadFile failed: The process cannot access the file.";
  const std::string unread = to_utf8(read_saved_texts(store).problem);
  EXPECT_NE(unread.find("it could not be read (ReadFile failed"), std::string::npos) << unread;

  EXPECT_EQ(store.content, std::optional<std::string>(damaged));
  EXPECT_FALSE(store.aside);
  EXPECT_EQ(store.writes, 0);
}

TEST_F(SavedTextsStoreTest, SecretsThatWillNotUnlockAreNamedAndKeptAsTheyAre) {
  SavedTexts texts;
  ASSERT_EQ(to_utf8(texts.add(u"Pin", u"1234", true, protector)), "");
  ASSERT_EQ(to_utf8(texts.add(u"Word", u"swordfish", true, protector)), "");
  ASSERT_EQ(to_utf8(texts.add(u"Plain", u"p", false, protector)), "");
  store.content = serialize(texts);

  FakeProtector bob("bob");
  Loaded loaded = load_saved_texts(store, bob);
  ASSERT_EQ(loaded.texts.size(), 3u);
  const std::string message = to_utf8(loaded.message);
  EXPECT_NE(message.find("The secret saved texts \u201CPin\u201D, \u201CWord\u201D cannot be "
                         "unlocked: they were saved by another Windows user"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("the key is another user's"), std::string::npos);
  EXPECT_EQ(message.find("1234"), std::string::npos);
  EXPECT_FALSE(store.aside);
  // Bob's changes to the rest keep them as they were, for their owner.
  loaded.texts.remove(2);
  ASSERT_EQ(to_utf8(save_saved_texts(loaded.texts, store, loaded.written)), "");
  Loaded alice = load_saved_texts(store, protector);
  EXPECT_EQ(to_utf8(alice.message), "");
  EXPECT_EQ(*alice.texts.text_of(1, protector).text, u"swordfish");
}

}  // namespace
}  // namespace keyrelay::testing
