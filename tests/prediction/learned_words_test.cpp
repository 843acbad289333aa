// What is learned, as it is kept between runs: the store's text read back whole, a damaged
// one set aside with a message, and the cap that drops the least used first.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "prediction/dictionary.h"
#include "prediction/learned_words.h"
#include "prediction/word_saver.h"
#include "prediction/word_store.h"

namespace keyrelay::testing {
namespace {

using prediction::LearnedWords;
using prediction::LoadedWords;
using prediction::WordStore;

// A store in memory that does what it is told, and can be told to fail. Its handles from
// another() share one disk, changed under one lock, as two keyrelays share one file.
struct Disk {
  std::mutex lock;
  std::optional<std::string> content;
  std::vector<std::string> set_aside;

  // What a test of the saver holds a write up with, and what it waits for.
  std::mutex watch;
  std::condition_variable changed;
  bool open = true;      // closed: an update waits at the door
  int at_the_door = 0;   // updates that came to it
  int updates = 0;       // updates done
  int failures = 0;      // updates still to fail

  void set_open(bool now) {
    std::lock_guard hold(watch);
    open = now;
    changed.notify_all();
  }
  // Waits (a long while at most: a fault hangs no test run) until `done` holds.
  template <typename Done>
  bool wait_until(Done done) {
    std::unique_lock hold(watch);
    return changed.wait_for(hold, std::chrono::seconds(20), done);
  }
};

class FakeWordStore : public WordStore {
 public:
  explicit FakeWordStore(std::shared_ptr<Disk> shared = std::make_shared<Disk>())
      : disk(std::move(shared)) {}
  std::shared_ptr<Disk> disk;
  Text read_problem;
  Text set_aside_problem;
  int set_asides = 0;

  Read read() override {
    if (!read_problem.empty()) return {Read::Outcome::Failed, "", read_problem};
    if (!disk->content) return {};
    return {Read::Outcome::Read, *disk->content, {}};
  }
  Text write(const std::string& content) override {
    disk->content = content;
    return {};
  }
  Text set_aside(Text& where) override {
    ++set_asides;
    if (!set_aside_problem.empty()) return set_aside_problem;
    if (disk->content) disk->set_aside.push_back(*std::exchange(disk->content, std::nullopt));
    where = u"words.txt.damaged";
    return {};
  }
  Text erase() override {
    disk->content.reset();
    return {};
  }
  Text location() const override { return u"words.txt"; }
  Text update(const Changer& change) override {
    {
      std::unique_lock door(disk->watch);
      ++disk->at_the_door;
      disk->changed.notify_all();
      disk->changed.wait(door, [&] { return disk->open; });
    }
    Text problem;
    {
      std::lock_guard hold(disk->lock);
      problem = disk->failures > 0 ? Text(u"WriteFile failed: the disk is full")
                                   : WordStore::update(change);
    }
    std::lock_guard door(disk->watch);
    if (disk->failures > 0) --disk->failures;
    ++disk->updates;
    disk->changed.notify_all();
    return problem;
  }
  std::unique_ptr<WordStore> another() const override {
    return std::make_unique<FakeWordStore>(disk);
  }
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
  EXPECT_TRUE(missing.may_save);

  // A byte-order mark before the header, as an editor may save it, is nothing.
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    store.disk->content = bom + sample().serialize();
    LoadedWords read = prediction::load_words(store);
    EXPECT_EQ(read.words.entries(), 6u);
    EXPECT_TRUE(read.message.empty()) << to_utf8(read.message);
    EXPECT_EQ(store.set_asides, 0);
  }
}

TEST(WordStoreTest, AStoreThatIsNotOneOrCannotBeReadIsSetAsideWhole) {
  struct Case {
    std::string_view name;
    std::optional<std::string> content;
    Text read_problem;
  };
  const Case cases[] = {
      {"not a store at all", "not a store at all\nzorblat\t1\n", {}},
      {"empty", "", {}},
      {"unreadable", std::nullopt, u"ReadFile failed: Access is denied"},
  };
  for (const Case& c : cases) {
    FakeWordStore store;
    store.disk->content = c.content;
    store.read_problem = c.read_problem;
    const LoadedWords loaded = prediction::load_words(store);
    EXPECT_TRUE(loaded.words.empty()) << c.name;
    EXPECT_TRUE(loaded.may_save) << c.name;
    EXPECT_EQ(store.set_asides, 1) << c.name;
    const std::string message = to_utf8(loaded.message);
    EXPECT_NE(message.find("words.txt.damaged"), std::string::npos) << message;
    EXPECT_NE(message.find("dictionary alone"), std::string::npos) << message;
  }
}

TEST(WordStoreTest, ADamagedStoreKeepsEveryLineThatReadsWell) {
  const std::string whole = sample().serialize();
  const std::string header(LearnedWords::kHeader);
  const std::string bad_lines = header + "\nzorblat\t3\nzorbl4t\t1\n\tno word\nthe zorblat\t2\n" +
                                "zorblax\n# end, entries: 5\n";
  struct Case {
    std::string_view name;
    std::string text;
    std::size_t entries, dropped;
    std::string_view message;
  };
  const Case cases[] = {
      {"bad lines among good", bad_lines, 2, 3, "3 lines that did not read are left out"},
      {"cut in a line", whole.substr(0, whole.find("zorblat") + 4), 1, 1,
       "1 line that did not read is left out"},
      {"cut at a line's end", whole.substr(0, whole.find("zorblat")), 1, 0,
       "goes on with the 1 word or pair that read well."},
      {"more after the close", whole + "zorbq\t1\n", 7, 0, "the 7 words and pairs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LearnedWords::Salvaged salvaged = LearnedWords::salvage(c.text);
    ASSERT_TRUE(salvaged.words.has_value());
    EXPECT_FALSE(salvaged.why.empty());
    EXPECT_EQ(salvaged.words->entries(), c.entries);
    EXPECT_EQ(salvaged.dropped, c.dropped);

    // At start: the original bytes are set aside, the good lines kept anew, the user told.
    FakeWordStore store;
    store.disk->content = c.text;
    const LoadedWords loaded = prediction::load_words(store);
    EXPECT_EQ(loaded.words.entries(), c.entries);
    ASSERT_EQ(store.disk->set_aside.size(), 1u);
    EXPECT_EQ(store.disk->set_aside[0], c.text);
    ASSERT_TRUE(store.disk->content.has_value());
    std::string why;
    const auto kept = LearnedWords::parse(*store.disk->content, why);
    ASSERT_TRUE(kept.has_value()) << why;
    EXPECT_EQ(kept->entries(), c.entries);
    const std::string message = to_utf8(loaded.message);
    EXPECT_NE(message.find("words.txt.damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(WordStoreTest, AStoreThatCannotBeSetAsideIsNotWrittenOver) {
  FakeWordStore store;
  store.read_problem = u"CreateFileW failed: Access is denied";
  store.set_aside_problem = u"MoveFileExW failed: Access is denied";
  const LoadedWords loaded = prediction::load_words(store);
  EXPECT_FALSE(loaded.may_save);
  EXPECT_NE(to_utf8(loaded.message).find("Access is denied"), std::string::npos);
}

const std::pair<std::string_view, std::uint32_t> kDictionaryWords[] = {
    {"the", 1000}, {"is", 900}, {"here", 800}, {"we", 700}, {"like", 600}, {"my", 500}};

std::uint32_t count_on(const Disk& disk, std::string_view word) {
  std::string why;
  const auto words = LearnedWords::parse(disk.content.value_or(""), why);
  const auto* found = words ? words->find(word) : nullptr;
  return found == nullptr ? 0 : found->count;
}

TEST(KeepLearnedTest, TwoInstancesKeepingInTurnBothCount) {
  const prediction::Dictionary dictionary = prediction::Dictionary::from_words(kDictionaryWords);
  FakeWordStore first;
  first.disk->content = sample().serialize();
  FakeWordStore second(first.disk);
  // Each read the same file at start; each keeps only what it learned on top of what is there.
  const Text a[] = {u"we like zorblat a lot"};
  const Text b[] = {u"my zorblat is here", u"my zorbnew is here"};
  EXPECT_TRUE(prediction::keep_learned(first, dictionary, a).kept);
  EXPECT_TRUE(prediction::keep_learned(second, dictionary, b).kept);
  EXPECT_EQ(count_on(*first.disk, "zorblat"), 3u + 1 + 1);
  EXPECT_EQ(count_on(*first.disk, "zorbnew"), 1u);
  EXPECT_EQ(count_on(*first.disk, "don't"), 2u);
  EXPECT_EQ(count_on(*first.disk, "like"), 1u);
}

TEST(KeepLearnedTest, ASentenceStartIsWrittenAsTheWordIsKnownOnDisk) {
  const prediction::Dictionary dictionary = prediction::Dictionary::from_words(kDictionaryWords);
  FakeWordStore store;
  store.disk->content = sample().serialize();  // "Zorblax", learned with its capital
  const Text texts[] = {u"Zorblax is here. Zorblat is here."};
  ASSERT_TRUE(prediction::keep_learned(store, dictionary, texts).kept);
  std::string why;
  const auto words = LearnedWords::parse(*store.disk->content, why);
  ASSERT_TRUE(words.has_value()) << why;
  EXPECT_EQ(words->find("zorblax")->word, "Zorblax");
  EXPECT_EQ(words->find("zorblat")->word, "zorblat");
}

TEST(KeepLearnedTest, AStoreDamagedSinceStartIsSetAsideAndAnUnreadableOneLeftAsItIs) {
  const prediction::Dictionary dictionary = prediction::Dictionary::from_words(kDictionaryWords);
  const Text texts[] = {u"we like zorbnew"};
  FakeWordStore damaged;
  const std::string text = std::string(LearnedWords::kHeader) + "\nzorblat\t3\nzorbl4t\t1\n";
  damaged.disk->content = text;
  const prediction::Kept kept = prediction::keep_learned(damaged, dictionary, texts);
  EXPECT_TRUE(kept.kept);
  EXPECT_NE(to_utf8(kept.message).find("words.txt.damaged"), std::string::npos);
  EXPECT_EQ(damaged.disk->set_aside, std::vector<std::string>{text});
  EXPECT_EQ(count_on(*damaged.disk, "zorblat"), 3u);
  EXPECT_EQ(count_on(*damaged.disk, "zorbnew"), 1u);

  FakeWordStore unreadable;
  unreadable.disk->content = sample().serialize();
  unreadable.read_problem = u"ReadFile failed: Access is denied";
  const prediction::Kept refused = prediction::keep_learned(unreadable, dictionary, texts);
  EXPECT_FALSE(refused.kept);
  EXPECT_NE(to_utf8(refused.message).find("could not keep"), std::string::npos);
  EXPECT_EQ(*unreadable.disk->content, sample().serialize());
}

// The saver, with the fake's door to hold its writes up. No test here times anything: each
// waits for what must happen, and a fault shows as a wait that never ends.
using prediction::WordSaver;
using namespace std::chrono_literals;

struct SaverScene {
  explicit SaverScene(WordSaver::Timing timing = {.gather = 0ms, .exit_limit = 20s})
      : saver(store.another(), nullptr, LearnedWords::kDefaultCap, timing) {}
  std::uint32_t count(std::string_view word) {
    std::lock_guard hold(store.disk->lock);
    return count_on(*store.disk, word);
  }
  FakeWordStore store;
  WordSaver saver;
};

TEST(WordSaverTest, KeepingReturnsWhileAWriteIsHeldUpAndWhatCameMeanwhileIsWrittenOnce) {
  SaverScene s;
  s.store.disk->set_open(false);
  s.saver.keep(u"we like zorblat");
  ASSERT_TRUE(s.store.disk->wait_until([&] { return s.store.disk->at_the_door == 1; }));
  // The window goes on while the disk is stuck.
  s.saver.keep(u"my zorblat is here");
  s.saver.keep(u"my zorbnew is here");
  s.store.disk->set_open(true);
  ASSERT_TRUE(s.saver.flush(20s));
  EXPECT_EQ(s.store.disk->updates, 2);
  EXPECT_EQ(s.count("zorblat"), 2u);
  EXPECT_EQ(s.count("zorbnew"), 1u);
  EXPECT_EQ(to_utf8(s.saver.take_message()), "");
}

TEST(WordSaverTest, TheEndWritesWhatIsStillWaiting) {
  FakeWordStore store;
  {
    WordSaver saver(store.another(), nullptr, LearnedWords::kDefaultCap,
                    {.gather = std::chrono::hours(1), .exit_limit = 20s});
    saver.keep(u"we like zorblat");
  }
  EXPECT_EQ(store.disk->updates, 1);
  EXPECT_EQ(count_on(*store.disk, "zorblat"), 1u);
}

TEST(WordSaverTest, TheEndDoesNotWaitLongForAStuckDiskAndTheWriteStillEndsWhole) {
  FakeWordStore store;
  store.disk->set_open(false);
  {
    WordSaver saver(store.another(), nullptr, LearnedWords::kDefaultCap,
                    {.gather = 0ms, .exit_limit = 50ms});
    saver.keep(u"we like zorblat");
    ASSERT_TRUE(store.disk->wait_until([&] { return store.disk->at_the_door == 1; }));
  }
  // The saver is gone; the worker it left behind owns what it uses and finishes.
  store.disk->set_open(true);
  ASSERT_TRUE(store.disk->wait_until([&] { return store.disk->updates == 1; }));
  std::lock_guard hold(store.disk->lock);
  EXPECT_EQ(count_on(*store.disk, "zorblat"), 1u);
}

TEST(WordSaverTest, ForgettingDropsWhatWaitsAndComesAfterTheWriteUnderWay) {
  {
    // A text still gathering is never written.
    SaverScene s({.gather = std::chrono::hours(1), .exit_limit = 20s});
    s.store.disk->content = sample().serialize();
    s.saver.keep(u"we like zorblat");
    EXPECT_EQ(to_utf8(s.saver.forget()), "");
    ASSERT_TRUE(s.saver.flush(20s));
    EXPECT_EQ(s.store.disk->updates, 0);
    EXPECT_FALSE(s.store.disk->content.has_value());
  }
  // A write under way ends before the store is removed, so it cannot bring the words back.
  SaverScene s;
  s.store.disk->set_open(false);
  s.saver.keep(u"we like zorblat");
  ASSERT_TRUE(s.store.disk->wait_until([&] { return s.store.disk->at_the_door == 1; }));
  s.saver.keep(u"my zorbnew is here");
  auto forgotten = std::async(std::launch::async, [&] { return s.saver.forget(); });
  s.store.disk->set_open(true);
  EXPECT_EQ(to_utf8(forgotten.get()), "");
  ASSERT_TRUE(s.saver.flush(20s));
  std::lock_guard hold(s.store.disk->lock);
  EXPECT_FALSE(s.store.disk->content.has_value());
}

TEST(WordSaverTest, AFailedWriteIsToldAndWhatItHeldIsWrittenWithTheNextText) {
  SaverScene s;
  s.store.disk->failures = 1;
  s.saver.keep(u"we like zorblat");
  ASSERT_TRUE(s.saver.flush(20s));
  const std::string message = to_utf8(s.saver.take_message());
  EXPECT_NE(message.find("could not keep the words it learned, in words.txt: WriteFile failed"),
            std::string::npos)
      << message;
  EXPECT_EQ(to_utf8(s.saver.take_message()), "");  // told once
  s.saver.keep(u"my zorbnew is here");
  ASSERT_TRUE(s.saver.flush(20s));
  EXPECT_EQ(s.count("zorblat"), 1u);
  EXPECT_EQ(s.count("zorbnew"), 1u);
}

TEST(WordSaverTest, TwoSaversOnOneStoreAtOnceBothCount) {
  FakeWordStore store;
  constexpr int kEach = 20;
  {
    WordSaver first(store.another(), nullptr), second(store.another(), nullptr);
    auto send = [](WordSaver& saver) {
      for (int i = 0; i < kEach; ++i) {
        saver.keep(u"we like zorblat");
        std::this_thread::yield();
      }
    };
    std::thread a(send, std::ref(first)), b(send, std::ref(second));
    a.join();
    b.join();
  }
  EXPECT_EQ(count_on(*store.disk, "zorblat"), 2u * kEach);
}

}  // namespace
}  // namespace keyrelay::testing
