// What is learned, as it is kept between runs: the store's text read back whole, a damaged
// one set aside with a message, and the cap that drops the least used first.

#include <gtest/gtest.h>

#include <string>

#include "prediction/learned_words.h"
#include "prediction/word_store.h"

namespace keyrelay::testing {
namespace {

using prediction::LearnedWords;
using prediction::LoadedWords;
using prediction::WordStore;

// A store in memory that does what it is told, and can be told to fail.
class FakeWordStore : public WordStore {
 public:
  // Handed out unchanged by every read. Left at its default, it acts as a store that does not
  // exist yet.
  Read next_read;
  Text set_aside_problem;
  int set_asides = 0;
  std::string written;

  Read read() override { return next_read; }
  Text write(const std::string& content) override {
    written = content;
    return {};
  }
  Text set_aside(Text& where) override {
    ++set_asides;
    // The new place is filled in only when setting aside works; on failure the caller gets the
    // problem and no place.
    if (set_aside_problem.empty()) where = u"words.txt.damaged";
    return set_aside_problem;
  }
  Text erase() override { return {}; }
  Text location() const override { return u"words.txt"; }
};

// Holds six entries: three words and three pairs. It covers a capital, an apostrophe, counts above
// one and a pair that begins at the start of a sentence.
LearnedWords sample() {
  LearnedWords words;
  words.add_word("zorblat", 3);
  words.add_word("Zorblax");
  words.add_word("don't", 2);
  words.add_pair("the", "zorblat", 2);
  words.add_pair("zorblat", "is");
  words.add_pair(LearnedWords::kSentenceStart, "zorblat");
  words.tick();
  return words;
}

TEST(LearnedWordsTest, TheStoresTextReadsBackAsWhatWasLearned) {
  const LearnedWords words = sample();
  const std::string text = words.serialize();
  std::string why;
  const std::optional<LearnedWords> back = LearnedWords::parse(text, why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(back->entries(), 6u);
  ASSERT_NE(back->followers(LearnedWords::kSentenceStart), nullptr);
  ASSERT_NE(back->find("zorblax"), nullptr);
  // Looked up in small letters, but the spelling that was learned is kept.
  EXPECT_EQ(back->find("zorblax")->word, "Zorblax");
  EXPECT_EQ(back->find("zorblat")->count, 3u);
  ASSERT_NE(back->followers("the"), nullptr);
  EXPECT_EQ(back->followers("the")->at("zorblat").count, 2u);
  // Writing the parsed words again must give the same bytes, which also covers whatever the single
  // checks above leave out.
  EXPECT_EQ(back->serialize(), text);
  // Lines end in CR LF where an editor saved it so.
  std::string crlf;
  for (char c : text) {
    // Puts a CR before each LF and leaves the rest as it is.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_TRUE(LearnedWords::parse(crlf, why).has_value()) << why;
}

TEST(LearnedWordsTest, ADamagedStoresTextIsRefused) {
  const std::string whole = sample().serialize();
  const std::string header(LearnedWords::kHeader);
  struct Case {
    std::string_view name;
    std::string text;
  };
  // Each case breaks one rule of the format. The closing line with its number of entries is what
  // reveals a text cut cleanly between two lines, where each remaining line is still valid. The
  // count 99999999999 is above 4294967295, the most that 32 bits hold.
  const Case cases[] = {
      {"empty", ""},
      {"cut in a line", whole.substr(0, whole.size() - 3)},
      {"cut at a line's end", whole.substr(0, whole.find("don't"))},
      {"no header", whole.substr(whole.find('\n') + 1)},
      {"a line with no count", header + "\nzorblat\n# end, entries: 1\n"},
      {"a count of zero", header + "\nzorblat\t0\n# end, entries: 1\n"},
      {"a count too large", header + "\nzorblat\t99999999999\n# end, entries: 1\n"},
      {"a word with a digit", header + "\nzorbl4t\t1\n# end, entries: 1\n"},
      {"a closing count that differs", header + "\nzorblat\t1\n# end, entries: 2\n"},
      {"more after the close", whole + "zorblat\t1\n"},
      {"not text", header + "\n\xff\xfe\t1\n# end, entries: 1\n"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a reason left by the one before cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(LearnedWords::parse(c.text, why).has_value()) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(LearnedWordsTest, PastTheCapTheLeastUsedGoFirstAndTheOldestAmongEquals) {
  // The cap of 3 counts words and pairs together.
  LearnedWords words(3);
  words.add_word("often", 5);
  words.add_word("older", 1);
  // Separates the two words used once: "older" was added before this tick and "newer" after it.
  words.tick();
  words.add_word("newer", 1);
  words.add_word("twice", 2);
  words.tick();
  // Four words were added. "older" and "newer" tie at 1, so the one from the earlier tick goes.
  EXPECT_EQ(words.entries(), 3u);
  EXPECT_EQ(words.find("older"), nullptr);
  EXPECT_NE(words.find("newer"), nullptr);
  // The pair is a fourth entry. Against counts of 5, 3 and 2, "newer" with 1 is now the least used
  // and has to go.
  words.add_pair("often", "twice", 3);
  words.tick();
  EXPECT_EQ(words.entries(), 3u);
  EXPECT_EQ(words.find("newer"), nullptr);
  EXPECT_NE(words.followers("often"), nullptr);
  // Only the words count here: 5 for "often" and 2 for "twice". The pair's 3 is not added.
  EXPECT_EQ(words.total_count(), 7u);
}

TEST(WordStoreTest, AMissingStoreIsAnEmptyStartAndAWholeOneIsRead) {
  FakeWordStore store;
  LoadedWords missing = prediction::load_words(store);
  EXPECT_TRUE(missing.words.empty());
  EXPECT_TRUE(missing.message.empty());
  // There is nothing on disk to lose, so saving is allowed.
  EXPECT_TRUE(missing.may_save);

  store.next_read = {WordStore::Read::Outcome::Read, sample().serialize(), {}};
  LoadedWords read = prediction::load_words(store);
  EXPECT_EQ(read.words.entries(), 6u);
  EXPECT_TRUE(read.message.empty());
  // A store that reads back whole must stay where it is.
  EXPECT_EQ(store.set_asides, 0);
}

TEST(WordStoreTest, ADamagedOrUnreadableStoreIsSetAsideWithAMessage) {
  // The first 40 bytes still begin like a real store, but the closing line is gone.
  const std::string cut = sample().serialize().substr(0, 40);
  const WordStore::Read reads[] = {
      {WordStore::Read::Outcome::Read, cut, {}},
      {WordStore::Read::Outcome::Read, "not a store at all\n", {}},
      {WordStore::Read::Outcome::Failed, "", u"ReadFile failed: Access is denied"},
  };
  for (const WordStore::Read& read : reads) {
    // A new store for each case, so the count of set_asides starts at 0.
    FakeWordStore store;
    store.next_read = read;
    const LoadedWords loaded = prediction::load_words(store);
    EXPECT_TRUE(loaded.words.empty());
    // Saving is allowed again because the damaged text now lies under another name and cannot be
    // overwritten.
    EXPECT_TRUE(loaded.may_save);
    EXPECT_EQ(store.set_asides, 1);
    const std::string message = to_utf8(loaded.message);
    EXPECT_NE(message.find("words.txt.damaged"), std::string::npos) << message;
    EXPECT_NE(message.find("dictionary alone"), std::string::npos) << message;
  }
}

TEST(WordStoreTest, AStoreThatCannotBeSetAsideIsNotWrittenOver) {
  FakeWordStore store;
  store.next_read = {WordStore::Read::Outcome::Failed, "", u"CreateFileW failed: Access is denied"};
  store.set_aside_problem = u"MoveFileExW failed: Access is denied";
  const LoadedWords loaded = prediction::load_words(store);
  // The unreadable store is still in its place, so a save would destroy what may yet be recovered.
  // Words learned in this run are therefore not to be written.
  EXPECT_FALSE(loaded.may_save);
  EXPECT_NE(to_utf8(loaded.message).find("Access is denied"), std::string::npos);
}

}  // namespace
}  // namespace keyrelay::testing
