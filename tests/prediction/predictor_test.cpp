// The row's words on a small dictionary: what completes a word, what follows one, how each is
// written, and what the engine learns from a text and what it leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "prediction/range_best.h"
#include "prediction/recent_triples.h"

namespace keyrelay::testing {
namespace {

using prediction::CaseState;
using prediction::Dictionary;
using prediction::Predictor;

// Checks Predictor against a twenty-word dictionary, then the loading of dictionaries from a
// table. Text goes in through suggest(), which converts it for the predictor and turns the row
// back into UTF-8, so the case tables can hold plain strings. The first tests only ask for
// suggestions. The learning tests call learn() before asking, and must do so on a predictor of
// their own, since what it learns stays until forget(). The last tests use
// Dictionary::from_table(), on the built-in table and on small broken ones.
const Dictionary& fixture() {
  static const std::pair<std::string_view, std::uint32_t> words[] = {
      {"the", 1000}, {"that", 600}, {"this", 500}, {"they", 400}, {"there", 300},
      {"then", 200}, {"thin", 20},  {"I", 900},    {"a", 800},    {"and", 700},
      {"to", 650},   {"English", 50}, {"cat", 40}, {"car", 45},   {"don't", 60},
      {"do", 100},   {"dog", 30},   {"sat", 25},   {"is", 550},  {"here", 90},
  };
  // "a cat" stands before "a car" although "car" has the higher count (45 against 40). The two
  // orders can then be told apart: "we (ca" gives car, cat by count, while "we like a c" gives
  // cat, car by pair.
  static const std::string_view pairs[] = {"a cat", "a car"};
  static const Dictionary dictionary = Dictionary::from_words(words, pairs);
  return dictionary;
}

// Keeps the predictor's order, so front() is the first word of the row. By default neither CAPS
// nor a pending SHIFT is set.
std::vector<std::string> suggest(const Predictor& predictor, std::string_view text,
                                 CaseState keys = {}) {
  std::vector<std::string> out;
  for (const Text& word : predictor.suggest(to_text(text), keys)) out.push_back(to_utf8(word));
  return out;
}

using Words = std::vector<std::string>;

// With no words here, whatever a predictor built on it offers must have come from learn().
const Dictionary kNoWords;

TEST(PredictorTest, CompletesTheWordBeingTypedAndOffersNextWordsAfterASpace) {
  const Predictor predictor(fixture());
  struct Case {
    std::string_view text;
    Words offered;
  };
  // A row holds at most five words: "then" (200) and "thin" (20) also complete "th" but fall
  // behind "there" (300). After "a " the pairs come first, then words by count, without "a" itself
  // (800). A partial word with a digit, such as "th9", gets nothing.
  const Case cases[] = {
      {"we th", {"the", "that", "this", "they", "there"}},
      {"we thi", {"this", "thin"}},
      {"we don", {"don't"}},
      {"we don'", {"don't"}},
      {"we (ca", {"car", "cat"}},
      {"we ", {"the", "I", "a", "and", "to"}},
      // The pairs the dictionary knows come before the words alone.
      {"we like a ", {"cat", "car", "the", "I", "and"}},
      {"we like a c", {"cat", "car"}},
      {"qxzv", {}},
      {"th9", {}},
      {"ok, 12", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suggest(predictor, c.text), c.offered) << "after \"" << c.text << "\"";
  }
}

TEST(PredictorTest, WritesEachSuggestionAsItWouldBeTyped) {
  const Predictor predictor(fixture());
  struct Case {
    std::string_view text;
    CaseState keys;
    Words offered;
  };
  // The text sets the capital unless the keys do. "go." offers nothing because no space has
  // followed the full stop yet, while "Go. " begins a sentence. CAPS raises the whole word and a
  // pending SHIFT its first letter; "English" and "I" keep their own capitals in every case.
  const Case cases[] = {
      // The start of the text, and after the end of a sentence or a line.
      {"", {}, {"The", "I", "A", "And", "To"}},
      {"Go. ", {}, {"The", "I", "A", "And", "To"}},
      {"Go!  ", {}, {"The", "I", "A", "And", "To"}},
      {"Go?\r\n", {}, {"The", "I", "A", "And", "To"}},
      {"Go. th", {}, {"The", "That", "This", "They", "There"}},
      // Elsewhere as the word is known, or with the capital it was begun with.
      {"go, ", {}, {"the", "I", "a", "and", "to"}},
      {"go.", {}, {}},
      {"we Th", {}, {"The", "That", "This", "They", "There"}},
      {"we eng", {}, {"English"}},
      {"we i", {}, {"I", "is"}},
      {"we th", {.caps_on = true}, {"THE", "THAT", "THIS", "THEY", "THERE"}},
      {"we ", {.shift_pending = true}, {"The", "I", "A", "And", "To"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suggest(predictor, c.text, c.keys), c.offered) << "after \"" << c.text << "\"";
  }
}

TEST(PredictorTest, ASuggestionReplacesThePartialWordAndPunctuationTakesItsSpace) {
  // `keep` is how much of the old text stays: "we saw " is 7 characters, so "th" is dropped and
  // "the " is put in its place. With no partial word, as after "we ", all 3 characters stay.
  const prediction::Replacement replaced = prediction::accept(u"we saw th", u"the");
  EXPECT_EQ(replaced.keep, 7u);
  EXPECT_EQ(replaced.tail, u"the ");
  const prediction::Replacement after_space = prediction::accept(u"we ", u"the");
  EXPECT_EQ(after_space.keep, 3u);
  EXPECT_EQ(after_space.tail, u"the ");

  for (std::u16string_view mark : {u".", u",", u";", u":", u"!", u"?"}) {
    EXPECT_TRUE(prediction::takes_suggestion_space(mark)) << to_utf8(mark);
  }
  for (std::u16string_view other : {u"a", u"-", u"'", u"(", u" ", u"\r\n", u""}) {
    EXPECT_FALSE(prediction::takes_suggestion_space(other)) << to_utf8(other);
  }
}

TEST(PredictorTest, LearnsWhatWasSentAndLeavesOutWhatMustNotBe) {
  struct Case {
    std::string_view name;
    std::string_view sent;
    std::string_view typed;   // what the user types next
    bool offered;             // whether the learned word is offered for it
    std::string_view word;
  };
  // The two lengths stand on either side of the limit: 40 letters are learned, 41 are not. "qqq"
  // begins both, so only the length can change the result.
  const std::string forty(40, 'q');
  const std::string forty_one(41, 'q');
  // The words around it give the text spaces. Without one, nothing would be learned at any length,
  // and the row would prove nothing about the limit.
  const std::string sent_forty = "say " + forty + " now";
  const std::string sent_forty_one = "say " + forty_one + " now";
  // `word` need not be what was sent: for "zorblat9" the test looks for "zorblat", so that
  // learning the letters without their digit would fail too.
  const Case cases[] = {
      {"a new word", "we like zorblat a lot", "zor", true, "zorblat"},
      {"a new word at a line's end", "we like\r\nzorblat", "zor", true, "zorblat"},
      {"a name keeps its capital", "we met Zorblat today", "zor", true, "Zorblat"},
      {"a sentence's capital is not kept", "Zorblat is here", "zor", true, "zorblat"},
      {"in quotes and before a comma", "he said \"zorblat\", then left", "zor", true, "zorblat"},
      {"no space: a password or a code", "zorblat", "zor", false, "zorblat"},
      {"no space, with punctuation", "zorblat,zorblax", "zor", false, "zorblat"},
      {"a digit in the word", "we like zorbl4t a lot", "zor", false, "zorbl4t"},
      {"a digit at its end", "we like zorblat9 a lot", "zor", false, "zorblat"},
      {"a word of one letter", "we like x a lot", "x", false, "x"},
      {"a key name of the notation", "we like {ZORBLAT} a lot", "zor", false, "ZORBLAT"},
      {"forty letters", sent_forty, "qqq", true, forty},
      {"more than forty", sent_forty_one, "qqq", false, forty_one},
  };
  for (const Case& c : cases) {
    // A new predictor for each row, or "zorblat" learned in the first would be offered in later
    // rows that expect it to be absent.
    Predictor predictor(kNoWords);
    predictor.learn(to_text(c.sent));
    // "ok " puts the typed letters in mid-sentence. At the start of the text the word would come
    // back as "Zorblat", which would hide the spelling that was learned and let a row expecting no
    // "zorblat" pass wrongly.
    const Words offered = suggest(predictor, std::string("ok ") + std::string(c.typed));
    const bool found = std::find(offered.begin(), offered.end(), c.word) != offered.end();
    EXPECT_EQ(found, c.offered) << c.name;
  }
}

TEST(PredictorTest, OneLetterWordsAAndIAreLearned) {
  Predictor predictor(kNoWords);
  predictor.learn(u"I think a cat sat");
  EXPECT_NE(predictor.learned().find("a"), nullptr);
  // Learned words are looked up in lower case, and the entry's `word` holds the spelling to offer.
  // The assertion stops the test before the next line can follow a null pointer.
  ASSERT_NE(predictor.learned().find("i"), nullptr);
  EXPECT_EQ(predictor.learned().find("i")->word, "I");
}

TEST(PredictorTest, LearnedWordsAndPairsOutrankTheDictionary) {
  Predictor predictor(fixture());
  predictor.learn(u"the dog sat here");
  predictor.learn(u"my dog sat there");
  // "dog" was followed by "sat" every time; a rare dictionary word after it comes first.
  EXPECT_EQ(suggest(predictor, "a dog ").front(), "sat");
  // "do" outweighs "dog" in the dictionary, but "dog" was used.
  EXPECT_EQ(suggest(predictor, "a do").front(), "dog");
  // A pair counts only where spaces alone part the words.
  predictor.learn(u"the cat, then a cat. Then");
  // Both times "cat" is followed by a mark, first a comma and then a full stop, so it has no
  // followers. "then a" is parted by a space alone, so "then" has one.
  EXPECT_EQ(predictor.learned().followers("cat"), nullptr);
  EXPECT_NE(predictor.learned().followers("then"), nullptr);
}

TEST(PredictorTest, ForgettingLeavesTheDictionaryAlone) {
  Predictor predictor(fixture());
  predictor.learn(u"we like zorblat a lot");
  predictor.forget();
  EXPECT_TRUE(predictor.learned().empty());
  // No dictionary word begins with "zor", so an empty row shows that the learned word is gone.
  EXPECT_EQ(suggest(predictor, "a zor"), Words{});
  EXPECT_EQ(suggest(predictor, "a th").front(), "the");
}

TEST(PredictorTest, WhatFollowedTheSameTwoWordsThisSessionComesFirstUntilForgotten) {
  Predictor predictor(fixture());
  // "a" is followed by "cat" and "car" in the dictionary's pairs; after "like a" the user wrote
  // "dog", while after "see a" they wrote "cat".
  predictor.learn(u"we like a dog and we see a cat");
  EXPECT_EQ(suggest(predictor, "so we like a ").front(), "dog");
  EXPECT_EQ(suggest(predictor, "so we see a ").front(), "cat");
  EXPECT_EQ(suggest(predictor, "we like a d").front(), "dog");
  predictor.forget();
  EXPECT_EQ(suggest(predictor, "so we like a ").front(), "cat");
}

TEST(RangeBestTest, TheBestOfAnyStretchAreThoseASortWouldGive) {
  std::mt19937 random(7);
  std::vector<float> weights(300);
  // Few distinct weights, so that ties are common: the earlier place first among equals.
  for (float& w : weights) w = static_cast<float>(random() % 20);
  prediction::RangeBest best;
  best.build(weights);
  for (int round = 0; round < 200; ++round) {
    std::size_t first = random() % weights.size();
    std::size_t last = random() % (weights.size() + 1);
    if (first > last) std::swap(first, last);
    const std::size_t most = random() % 12;
    std::vector<std::uint32_t> expected(last - first);
    for (std::size_t i = first; i < last; ++i) expected[i - first] = static_cast<std::uint32_t>(i);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return weights[a] > weights[b]; });
    expected.resize(std::min(most, expected.size()));
    std::vector<std::uint32_t> got;
    best.best(first, last, most, got);
    EXPECT_EQ(got, expected) << "[" << first << ", " << last << ") best " << most;
  }
}

TEST(LearnedIndexTest, TheBestUnderAPrefixAreTheMostUsedWithOrWithoutTheIndex) {
  prediction::LearnedWords learned;
  const std::pair<std::string_view, std::uint32_t> words[] = {
      {"garden", 3}, {"gate", 7}, {"gather", 1}, {"go", 5}, {"goat", 2}, {"table", 9}};
  for (const auto& [word, times] : words) {
    learned.add_word(word, times);
    learned.add_pair("the", word, times);
  }
  learned.add_pair("a", "goat", 4);
  learned.tick();
  const prediction::LearnedWords copy = learned;  // no index: looks through everything
  for (const prediction::LearnedWords* each :
       {static_cast<const prediction::LearnedWords*>(&learned), &copy}) {
    std::vector<const prediction::LearnedWord*> best;
    each->best_with_prefix("ga", 2, best);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0]->word, "gate");
    EXPECT_EQ(best[1]->word, "garden");
    std::vector<prediction::LearnedWords::Follower> followers;
    each->best_followers("the", "go", 5, followers);
    ASSERT_EQ(followers.size(), 2u);
    EXPECT_EQ(*followers[0].key, "go");
    EXPECT_EQ(*followers[1].key, "goat");
    followers.clear();
    each->best_followers("a", "", 5, followers);
    ASSERT_EQ(followers.size(), 1u);
    EXPECT_EQ(followers[0].pair->count, 4u);
    EXPECT_EQ(each->followers_count("the"), 27u);
    EXPECT_EQ(each->followers_count("nothing"), 0u);
  }
  learned.clear();
  std::vector<const prediction::LearnedWord*> none;
  learned.best_with_prefix("", 5, none);
  EXPECT_TRUE(none.empty());
}

// What the three ways answer, word by word, to compare them.
std::vector<std::string> best_words(const prediction::LearnedWords& learned, std::string_view prefix,
                                    std::size_t most) {
  std::vector<const prediction::LearnedWord*> best;
  learned.best_with_prefix(prefix, most, best);
  std::vector<std::string> out;
  for (const prediction::LearnedWord* word : best) out.push_back(word->word + " " + std::to_string(word->count));
  return out;
}
std::vector<std::string> best_followers(const prediction::LearnedWords& learned, std::string_view first,
                                        std::string_view prefix, std::size_t most) {
  std::vector<prediction::LearnedWords::Follower> best;
  learned.best_followers(first, prefix, most, best);
  std::vector<std::string> out;
  for (const auto& next : best) out.push_back(*next.key + " " + std::to_string(next.pair->count));
  return out;
}

// The indexes are kept up to date by each word and pair learned, dropped past the cap or
// forgotten, not made anew: after any run of those they must answer as indexes made anew do and
// as a look through everything does, and the cap must drop what it drops without them.
TEST(LearnedIndexTest, KeptUpToDateItAnswersAsOneMadeAnewAndAsALookThroughEverything) {
  // Short words of three letters, so that prefixes, followers and equal counts crowd, and a cap
  // that a few learnings pass.
  std::vector<std::string> vocabulary;
  for (char a : std::string_view("abc")) {
    for (char b : std::string_view("abc")) {
      vocabulary.push_back({a, b});
      for (char c : std::string_view("abc")) vocabulary.push_back({a, b, c});
    }
  }
  const std::string_view prefixes[] = {"", "a", "b", "ab", "cab", "d"};
  std::vector<std::string> firsts = {std::string(prediction::LearnedWords::kSentenceStart), "dd"};
  for (std::size_t i = 0; i < vocabulary.size(); i += 5) firsts.push_back(vocabulary[i]);
  constexpr std::size_t kCap = 40;
  prediction::LearnedWords live(kCap);  // indexed from the start, kept up to date from then on
  const prediction::LearnedWords empty(kCap);
  prediction::LearnedWords scan = empty;  // a copy, never indexed: looks through everything
  std::mt19937 random(2024);
  auto any_word = [&] { return vocabulary[random() % vocabulary.size()]; };
  bool dropped = false;
  for (int step = 0; step < 600; ++step) {
    const unsigned what = random() % 100;
    const auto times = static_cast<std::uint32_t>(1 + random() % 3);
    std::string done;
    if (what < 40) {
      const std::string word = any_word();
      live.add_word(word, times);
      scan.add_word(word, times);
      done = "word " + word;
    } else if (what < 80) {
      const std::string first = random() % 8 == 0 ? std::string(prediction::LearnedWords::kSentenceStart)
                                                  : any_word();
      const std::string second = any_word();
      live.add_pair(first, second, times);
      scan.add_pair(first, second, times);
      done = "pair " + first + " " + second;
    } else if (what < 99) {
      dropped = dropped || live.entries() > kCap;
      live.tick();
      scan.tick();
      done = "tick";
    } else {
      live.clear();
      scan.clear();
      done = "forget";
    }
    SCOPED_TRACE("step " + std::to_string(step) + ": " + done);
    ASSERT_EQ(live.serialize(), scan.serialize());
    ASSERT_EQ(live.total_count(), scan.total_count());
    prediction::LearnedWords rebuilt = live;  // a copy comes without the indexes
    rebuilt.reindex();
    for (std::string_view prefix : prefixes) {
      for (std::size_t most : {std::size_t{2}, std::size_t{50}}) {
        const std::vector<std::string> expected = best_words(scan, prefix, most);
        EXPECT_EQ(best_words(live, prefix, most), expected) << "prefix " << prefix;
        EXPECT_EQ(best_words(rebuilt, prefix, most), expected) << "prefix " << prefix;
        for (const std::string& first : firsts) {
          const std::vector<std::string> followers = best_followers(scan, first, prefix, most);
          EXPECT_EQ(best_followers(live, first, prefix, most), followers) << first << " " << prefix;
          EXPECT_EQ(best_followers(rebuilt, first, prefix, most), followers) << first << " " << prefix;
        }
      }
    }
    for (const std::string& first : firsts) {
      EXPECT_EQ(live.followers_count(first), scan.followers_count(first)) << first;
      EXPECT_EQ(rebuilt.followers_count(first), scan.followers_count(first)) << first;
    }
  }
  EXPECT_TRUE(dropped);
}

// What followed two words, against a plain list of every triple: past the cap those used longest
// ago go (key order among those of one learning), and the best under a prefix, the counts and
// the totals are what the list says, after any run of learnings and forgets.
TEST(RecentTriplesTest, AnswersAsAListOfEveryTripleWouldAndDropsTheLongestUnusedPastTheCap) {
  constexpr std::size_t kCap = 25;
  prediction::RecentTriples triples(kCap);
  // (context, follower) -> (count, the learning it was last used in)
  std::map<std::pair<std::string, std::string>, std::pair<std::uint32_t, int>> model;
  const std::string words[] = {"an", "ab", "ba", "bab", "abc", "bb"};
  std::mt19937 random(99);
  auto any_word = [&] { return words[random() % std::size(words)]; };
  int learning = 0;
  bool dropped = false;
  for (int step = 0; step < 800; ++step) {
    const unsigned what = random() % 100;
    if (what < 80) {
      const std::string first = any_word(), second = any_word(), next = any_word();
      triples.add(first, second, next);
      auto& [count, last_used] = model[{first + " " + second, next}];
      ++count;
      last_used = learning;
    } else if (what < 99) {
      triples.tick();
      ++learning;
      while (model.size() > kCap) {
        dropped = true;
        auto oldest = std::min_element(model.begin(), model.end(), [](const auto& a, const auto& b) {
          return std::tie(a.second.second, a.first) < std::tie(b.second.second, b.first);
        });
        model.erase(oldest);
      }
    } else {
      triples.clear();
      model.clear();
    }
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(triples.size(), model.size());
    for (const std::string& first : words) {
      for (const std::string& second : {std::string("ab"), std::string("bab")}) {
        const std::string context = first + " " + second;
        std::uint64_t total = 0;
        for (const std::string& next : words) {
          auto found = model.find({context, next});
          const std::uint32_t count = found == model.end() ? 0 : found->second.first;
          total += count;
          EXPECT_EQ(triples.count(first, second, next), count) << context << " " << next;
        }
        EXPECT_EQ(triples.total(first, second), total) << context;
        for (std::string_view prefix : {"", "a", "ba", "c"}) {
          // Most used first, key order among equals.
          std::vector<std::pair<std::string, std::uint32_t>> expected;
          for (const auto& [key, use] : model) {
            if (key.first == context && key.second.starts_with(prefix)) {
              expected.emplace_back(key.second, use.first);
            }
          }
          std::stable_sort(expected.begin(), expected.end(),
                           [](const auto& a, const auto& b) { return a.second > b.second; });
          if (expected.size() > 3) expected.resize(3);
          std::vector<prediction::RecentTriples::Follower> best;
          triples.best(first, second, prefix, 3, best);
          std::vector<std::pair<std::string, std::uint32_t>> got;
          for (const auto& next : best) got.emplace_back(*next.key, next.count);
          EXPECT_EQ(got, expected) << context << " " << prefix;
        }
      }
    }
  }
  EXPECT_TRUE(dropped);
}

TEST(BuiltinDictionaryTest, HoldsFiftyThousandWordsWithTheCommonOnesFirst) {
  const std::optional<Dictionary> dictionary =
      Dictionary::from_table(prediction::builtin_dictionary_table());
  ASSERT_TRUE(dictionary.has_value());
  EXPECT_GE(dictionary->size(), 50'000u);
  const Predictor predictor(*dictionary);
  EXPECT_EQ(suggest(predictor, "a th").front(), "the");
  // What begins sentences, before anything is learned.
  const Words start = suggest(predictor, "");
  EXPECT_NE(std::find(start.begin(), start.end(), "I"), start.end());
  EXPECT_NE(std::find(start.begin(), start.end(), "The"), start.end());
  // What follows a word, from the counted pairs.
  const Words after_of = suggest(predictor, "one of ");
  EXPECT_EQ(after_of.front(), "the");
  const Words thank = suggest(predictor, "thank y");
  EXPECT_EQ(thank.front(), "you");
  const Words i = suggest(predictor, "so i");
  EXPECT_NE(std::find(i.begin(), i.end(), "I"), i.end());
  const Words dont = suggest(predictor, "a don");
  EXPECT_NE(std::find(dont.begin(), dont.end(), "don't"), dont.end());
}

TEST(BuiltinDictionaryTest, AMalformedTableIsRefused) {
  // Words ("0the" and two weight digits) in key order, "#", the start of a sentence's followers,
  // then each first word's place and its followers (steps of places, each with its weight).
  const std::string_view good = "0a~~\n0the~~\n#\n. 1~~\n0 1~~\n";
  ASSERT_TRUE(Dictionary::from_table(good).has_value());
  EXPECT_EQ(Dictionary::from_table(good)->pairs(), 2u);
  for (std::string_view table : {
           "",                                  // nothing
           "0the~~\n",                          // no pairs' part
           "0the~~\n#\n",                       // no line for the start of a sentence
           "0the~\n#\n. \n",                    // one weight digit
           "0thea~\n#\n. \n",                   // a letter for a weight digit
           "5the~~\n#\n. \n",                   // more shared than the word before has
           "0the~~\n0a~~\n#\n. \n",             // out of order
           "0a~~\n0the~~\n#\n. \n1 0~~\n1 0~~\n",  // a first word past the last
           "0a~~\n0the~~\n#\n. \n0 1~~",          // the last line cut short
           "0a9~~\n#\n. \n",                    // a digit in a word
       }) {
    EXPECT_FALSE(Dictionary::from_table(table).has_value()) << table;
  }
  // A word's followers are read when asked for: a malformed line offers none of them.
  for (std::string_view table : {
           "0a~~\n0the~~\n#\n. 2~~\n",          // a follower past the last word
           "0a~~\n0the~~\n#\n. \n0 1~~0~~\n",  // the same follower twice
           "0a~~\n0the~~\n#\n. \n0 1~\n",      // one weight digit
       }) {
    const std::optional<Dictionary> dictionary = Dictionary::from_table(table);
    ASSERT_TRUE(dictionary.has_value()) << table;
    EXPECT_TRUE(dictionary->followers(".").words.empty()) << table;
    EXPECT_TRUE(dictionary->followers("a").words.empty()) << table;
  }
  EXPECT_EQ(Dictionary::from_table(good)->followers("a").words.size(), 1u);
}

}  // namespace
}  // namespace keyrelay::testing
