/*
 * Finds the words likely at the end of a text and learns from texts that are finished.
 * word_at_end() splits off the letters typed and up to two words before them; candidates() gathers
 * short lists from the dictionary, the learned words, both kinds of pairs and the recent triples,
 * and scores each key by a weighted sum of shares. suggest() gives the best of them their
 * capitals, and accept() tells what to put in place of the typed letters. learn() feeds the
 * learned words and the triples, whose counts and clock the next call to candidates() reads.
 */
#include "prediction/predictor.h"

#include <algorithm>
#include <cmath>

#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

// How many of the dictionary's and of the learned words' best a prefix keeps before all the
// evidence is weighed: enough that a word ranked low by one and high by another still comes in.
constexpr std::size_t kShortList = 24;

bool is_space(char32_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool is_boundary(char32_t c) { return is_word_boundary(c); }
bool ends_sentence(char32_t c) { return c == u'.' || c == u'!' || c == u'?'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string ascii_of(TextView text) { return to_utf8(text); }

// Only ever raises letters, so a word known with capitals, such as "English", keeps them. CAPS
// overrides the rest; a pending SHIFT counts only before the first letter, and after that the
// first typed letter decides: "Th" shows "the" as "The".
std::string shown(std::string word, const WordAtEnd& at, CaseState keys) {
  if (keys.caps_on) {
    for (char& c : word) {
      if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
    }
    return word;
  }
  const bool capital = at.sentence_start || (at.typed.empty() && keys.shift_pending) ||
                       (!at.typed.empty() && is_upper(at.typed.front()));
  if (capital && !word.empty() && is_lower(word.front())) {
    word.front() = static_cast<char>(word.front() - 'a' + 'A');
  }
  return word;
}

// The learnable words of a text, in order, each with whether it is joined to the one before
// it by spaces alone and whether it begins a sentence.
struct Token {
  std::string word;
  bool joined = false;
  bool sentence_start = false;
};
// Cuts the text at white space into runs and strips each run's edges. "Go home, now." gives "Go"
// (starts a sentence), "home" (joined) and "now" (not joined, because of the comma). The bytes are
// cast to unsigned char so that those of non-ASCII letters do not turn into huge values when
// widened.
std::vector<Token> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  bool joined = false;
  bool sentence_start = true;
  std::size_t at = 0;
  while (at < text.size()) {
    if (is_space(static_cast<unsigned char>(text[at]))) {
      // A line break both parts words and begins a sentence, so no pair is learned across lines.
      if (text[at] == '\n' || text[at] == '\r') {
        sentence_start = true;
        joined = false;
      }
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !is_space(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view run = text.substr(at, end - at);
    // Moved on before the tests below, so that a skipped run cannot be read again for ever.
    at = end;
    // A key name of the keystroke notation ("{ENTER}", "{TAB 2}") is not a word of the text.
    if (run.find_first_of("{}") != std::string_view::npos) {
      joined = false;
      continue;
    }
    // Punctuation around a word is not part of it and parts it from its neighbours.
    std::size_t first = 0;
    while (first < run.size() && (is_boundary(static_cast<unsigned char>(run[first])) ||
                                  run[first] == '\'')) {
      ++first;
    }
    std::size_t last = run.size();
    while (last > first && (is_boundary(static_cast<unsigned char>(run[last - 1])) ||
                            run[last - 1] == '\'')) {
      --last;
    }
    const std::string_view core = run.substr(first, last - first);
    const std::string_view after = run.substr(last);
    if (is_learnable(core)) {
      // Joined needs both sides clear: nothing stripped after the previous word and nothing before
      // this one.
      tokens.push_back({std::string(core), joined && first == 0, sentence_start});
      joined = after.empty();
    } else {
      joined = false;
    }
    // A sentence mark may stand anywhere in what follows the word, as in a closing quote after a
    // full stop. A run of punctuation alone leaves the state as it was, so an opening mark does
    // not use up the sentence's start.
    sentence_start = std::any_of(after.begin(), after.end(),
                                 [](char c) { return ends_sentence(static_cast<unsigned char>(c)); }) ||
                     (core.empty() && sentence_start);
  }
  return tokens;
}

}  // namespace

WordAtEnd word_at_end(TextView text) {
  WordAtEnd at;
  std::size_t start = text.size();
  while (start > 0 && !is_boundary(text[start - 1])) --start;
  // An opening quote is not the word's.
  while (start < text.size() && text[start] == u'\'') ++start;
  at.start = start;
  at.typed = ascii_of(text.substr(start));
  for (std::size_t i = 0; i < at.typed.size(); ++i) {
    const char c = at.typed[i];
    // Anything but ASCII letters and inner apostrophes, such as a digit or a byte of an accented
    // letter, makes this no word, and candidates() then offers nothing.
    if (!(is_lower(c) || is_upper(c) || (c == '\'' && i > 0))) at.is_word = false;
  }
  // The word before, when only spaces part it from this one.
  std::size_t before = start;
  while (before > 0 && text[before - 1] == u' ') --before;
  const bool spaced = before < start;
  if (spaced && before > 0 && !is_boundary(text[before - 1])) {
    std::size_t word_start = before;
    while (word_start > 0 && !is_boundary(text[word_start - 1])) --word_start;
    const std::string previous = ascii_of(text.substr(word_start, before - word_start));
    if (is_word_text(previous)) at.previous_key = lower_key(previous);
    std::size_t before_end = word_start;
    while (before_end > 0 && text[before_end - 1] == u' ') --before_end;
    // The second word back is looked for only when the first was a word, so before_key is never
    // set without previous_key.
    if (!at.previous_key.empty() && before_end < word_start && before_end > 0 &&
        !is_boundary(text[before_end - 1])) {
      std::size_t before_start = before_end;
      while (before_start > 0 && !is_boundary(text[before_start - 1])) --before_start;
      const std::string word = ascii_of(text.substr(before_start, before_end - before_start));
      if (is_word_text(word)) at.before_key = lower_key(word);
    }
  }
  // Testing for 0 first keeps the index in range. A full stop begins a new sentence only with a
  // space after it, so "go." is not yet at a sentence's start.
  at.sentence_start = before == 0 || text[before - 1] == u'\n' || text[before - 1] == u'\r' ||
                      (spaced && ends_sentence(text[before - 1]));
  return at;
}

// Replaces the typed letters as a whole instead of adding the missing ones, so "engl" can become
// "English ". The space at the end leaves the text ready for the next word.
Replacement accept(TextView text, TextView suggestion) {
  const WordAtEnd at = word_at_end(text);
  Text tail(suggestion);
  tail += u' ';
  return {at.start, std::move(tail)};
}

bool takes_suggestion_space(TextView typed) {
  // The length is tested first because front() needs a character; an empty text and "?!" both give
  // false.
  return typed.size() == 1 && TextView(u".,;:!?").find(typed.front()) != TextView::npos;
}

// Keeps the address of the dictionary, not a copy: it has to stay alive and in place as long as
// the predictor is used.
Predictor::Predictor(const Dictionary& dictionary, Weights weights, std::size_t cap)
    : dictionary_(&dictionary), weights_(weights), learned_(cap) {}

std::vector<Text> Predictor::suggest(TextView text, CaseState keys) const {
  const WordAtEnd at = word_at_end(text);
  std::vector<Text> out;
  // A few more than the row holds: two keys can be shown alike ("us", "US" under CAPS).
  for (const Candidate& candidate : candidates(text, kSuggestionCount * 2)) {
    // Candidates come best first, so of two shown alike the better place is kept, and the row may
    // end up shorter than kSuggestionCount.
    if (out.size() == kSuggestionCount) break;
    Text word = to_text(weights_.case_rules ? shown(candidate.form, at, keys) : candidate.form);
    if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(std::move(word));
  }
  return out;
}

std::vector<Candidate> Predictor::candidates(TextView text, std::size_t most) const {
  const WordAtEnd at = word_at_end(text);
  if (!at.is_word) return {};
  // Right after punctuation ("go.", "the,") a word neither goes on nor has begun.
  if (at.typed.empty() && at.start > 0 && !is_space(text[at.start - 1])) return {};
  const std::string prefix = lower_key(at.typed);
  // The previous word goes before the sentence's start as context. With neither, as after "the, ",
  // it stays empty and the evidence of pairs is left out. One mark serves both the dictionary and
  // the learned pairs, since each uses "." for a sentence's start.
  const std::string_view context = !at.previous_key.empty() ? std::string_view(at.previous_key)
                                   : at.sentence_start      ? LearnedWords::kSentenceStart
                                                            : std::string_view();

  // The few best of each kind of evidence: every lookup below takes a short list from an index,
  // so a press costs the same with a full store as with an empty one.
  std::vector<std::string_view> keys;
  std::vector<const DictionaryWord*> dictionary_words;
  dictionary_->best_with_prefix(prefix, kShortList, dictionary_words);
  for (const DictionaryWord* entry : dictionary_words) keys.push_back(entry->key);
  std::vector<const LearnedWord*> learned_words;
  learned_.best_with_prefix(prefix, kShortList, learned_words);
  std::vector<std::string> learned_keys;
  // `keys` holds views, and these strings are what some of them look into: all are made before the
  // first view is taken, because a growing vector would move them.
  learned_keys.reserve(learned_words.size());
  for (const LearnedWord* word : learned_words) learned_keys.push_back(lower_key(word->word));
  keys.insert(keys.end(), learned_keys.begin(), learned_keys.end());
  std::vector<DictionaryFollower> common_followers;
  std::vector<LearnedWords::Follower> learned_followers;
  const Dictionary::Followers common =
      context.empty() ? Dictionary::Followers() : dictionary_->followers(context);
  if (!context.empty()) {
    if (!common.words.empty()) {
      const std::span<const DictionaryWord> under = dictionary_->with_prefix(prefix);
      // With letters typed and no dictionary word under them, no common follower can match either.
      if (prefix.empty() || !under.empty()) common.best(under, kShortList, common_followers);
    }
    for (const DictionaryFollower& next : common_followers) keys.push_back(next.word->key);
    learned_.best_followers(context, prefix, kShortList, learned_followers);
    for (const LearnedWords::Follower& next : learned_followers) keys.push_back(*next.key);
  }
  std::vector<RecentTriples::Follower> triple_followers;
  // Without two words of context, or with a weight of zero, the triples are not asked at all.
  const bool two_words = !at.before_key.empty() && weights_.triple > 0;
  const auto triple_total =
      two_words ? static_cast<double>(triples_.total(at.before_key, at.previous_key)) : 0.0;
  if (triple_total > 0) {
    triples_.best(at.before_key, at.previous_key, prefix, kShortList, triple_followers);
    for (const RecentTriples::Follower& next : triple_followers) keys.push_back(*next.key);
  }
  // One word may come from several lists; sorting brings its copies together so that unique()
  // leaves one, and each key is scored once.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

  const double dictionary_total = dictionary_->total_weight();
  const auto learned_total = static_cast<double>(learned_.total_count());
  const double common_total = common.total;
  const auto followers_total =
      context.empty() ? 0.0 : static_cast<double>(learned_.followers_count(context));
  const LearnedWords::Followers* followers =
      context.empty() ? nullptr : learned_.followers(context);
  // A whole of zero, as in an empty store, gives a share of 0 instead of a division by zero.
  auto share = [](double part, double whole) { return whole > 0 ? part / whole : 0.0; };
  const double clock = static_cast<double>(learned_.clock());
  // Lifts a count by how lately it was used: from 1 + recent for the last learning down towards 1.
  // With recent = 2 and a half-life of 10, a use stamped 40 read at clock 51 is 10 learnings old
  // and gives 1 + 2 * 0.5 = 2. A stamp of 0 gets no lift.
  auto recently = [&](std::uint64_t last_used) {
    if (weights_.recent <= 0 || last_used == 0) return 1.0;
    return 1.0 + weights_.recent * std::exp2(-(clock - 1 - static_cast<double>(last_used)) /
                                             weights_.recent_half_life);
  };

  std::vector<Candidate> ranked;
  ranked.reserve(keys.size());
  for (std::string_view key : keys) {
    // The word just written is seldom the next one too.
    if (prefix.empty() && key == at.previous_key) continue;
    const DictionaryWord* entry = dictionary_->find(key);
    const LearnedWord* word = learned_.find(key);
    // Pairs are dropped apart from words, so a follower may name a word neither store holds any
    // more. Past this line at least one of the two is there, which the choice of form below relies
    // on.
    if (entry == nullptr && word == nullptr) continue;
    double pair = 0;
    if (followers != nullptr) {
      auto found = followers->find(key);
      if (found != followers->end()) {
        pair = found->second.count * recently(found->second.last_used);
      }
    }
    const double common_pair = entry != nullptr ? common.weight(*entry) : 0.0;
    const double triple =
        triple_total > 0 ? triples_.count(at.before_key, at.previous_key, key) : 0.0;
    // Each count is divided by the total of its own kind, so that large dictionary counts and
    // small learned ones can be added. pair_doubt holds back thin evidence: with a doubt of 2 and
    // no lift, 3 uses out of 3 give 3 / 5 = 0.6, while 300 out of 300 give about 0.99.
    const double score =
        weights_.dictionary * share(entry != nullptr ? entry->weight : 0.0, dictionary_total) +
        weights_.learned *
            share(word != nullptr ? word->count * recently(word->last_used) : 0.0, learned_total) +
        weights_.pair * share(pair, followers_total + weights_.pair_doubt) +
        weights_.common_pair * share(common_pair, common_total) +
        weights_.triple * share(triple, triple_total);
    // The form the user wrote goes before the dictionary's.
    ranked.push_back({std::string(key),
                      word != nullptr ? word->word : std::string(entry->word), score});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    // Keys are unique here, so equal scores still come in one fixed order and the row does not
    // shuffle between presses.
    return a.score != b.score ? a.score > b.score : a.key < b.key;
  });
  if (ranked.size() > most) ranked.resize(most);
  return ranked;
}

bool Predictor::learn(TextView text) {
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return is_space(c); })) return false;
  const std::vector<Token> tokens = tokens_of(to_utf8(text));
  const Token* previous = nullptr;
  const Token* before = nullptr;
  for (const Token& token : tokens) {
    std::string form = token.word;
    // A capital that only begins a sentence says nothing of how the word is written.
    const bool only_initial = token.sentence_start && is_upper(form.front()) &&
                              std::none_of(form.begin() + 1, form.end(), is_upper);
    // The learned form is asked first, then the dictionary's, so "English" keeps its capital where
    // "The" becomes "the". A word neither knows is lowered, unless it is a single letter.
    if (only_initial) {
      const std::string key = lower_key(form);
      if (const LearnedWord* known = learned_.find(key)) {
        form = known->word;
      } else if (const DictionaryWord* entry = dictionary_->find(key)) {
        form = std::string(entry->word);
      } else if (form.size() > 1) {
        form = key;
      }
    }
    learned_.add_word(form);
    // Pairs take the word as it stands in the text; add_pair lowers it, so the corrected form
    // makes no difference.
    if (previous != nullptr && token.joined) {
      learned_.add_pair(previous->word, token.word);
      // The previous word must be joined to its own predecessor too, or the triple would reach
      // over punctuation or a line break.
      if (before != nullptr && previous->joined) {
        triples_.add(lower_key(before->word), lower_key(previous->word), lower_key(token.word));
      }
    } else if (token.sentence_start) {
      learned_.add_pair(LearnedWords::kSentenceStart, token.word);
    }
    before = previous;
    previous = &token;
  }
  // Without a word the clocks stay still, so such a text does not make earlier uses look older.
  if (tokens.empty()) return false;
  // Ticks come once, after the whole text: its words share one time, and the cap is applied when
  // all of them are counted.
  learned_.tick();
  triples_.tick();
  return true;
}

}  // namespace keyrelay::prediction
