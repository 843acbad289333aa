#pragma once
// The engine of the row of suggestions: the text so far in, up to five words out, best first;
// and learning from a text the user sent or copied. Portable, on the program's own text.
//
// Where the text ends inside a word (the letters since the last space or punctuation), the
// words offered complete it; right after a space, or with nothing typed, they are the words
// likely to come next. Each is offered as it would be typed:
// - at the start of the text and after ". ", "! ", "? " or a line break, with a capital;
// - completing a word begun with a capital (or under a pending shift), with that capital;
// - with CAPS on, in capitals;
// - otherwise as the word is known ("I", names).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "prediction/dictionary.h"
#include "prediction/learned_words.h"
#include "prediction/recent_triples.h"

namespace keyrelay::prediction {

inline constexpr std::size_t kSuggestionCount = 5;

// The keyboard's states that decide the case of what is offered.
struct CaseState {
  bool caps_on = false;
  bool shift_pending = false;
};

// How much each kind of evidence counts. A word's score is a mixture of what each says of it,
// each a share (a probability): of the dictionary's words, of the words learned, of the learned
// followers of the word before it, of the dictionary's pairs that begin with that word. So the
// score is proportional to the model's probability of the word, and a word the pairs know for
// the word before gets the pairs' weight on top of its own frequency, where a word they do not
// know falls back to its frequency alone. The defaults are what the replay tool measured best
// on its development texts (tools/suggest_replay).
struct Weights {
  double dictionary = 1.0;     // the word's share of the dictionary's weight
  double learned = 1.0;        // the word's share of everything learned
  double pair = 128.0;         // the share of the previous word's learned followers that it is
  double common_pair = 8.0;    // the same among the followers the dictionary knows for it
  // A previous word learned only a few times says little of what follows it: its followers'
  // shares are taken of (its uses + pair_doubt), not of its uses alone.
  double pair_doubt = 0.0;
  // What was used in the last few texts learned weighs this many times more, fading by half
  // every `recent_half_life` texts.
  double recent = 0.0;
  double recent_half_life = 8.0;
  // The share of the word among those that followed the same two words in the texts learned
  // since the program started (kept in memory only).
  double triple = 256.0;
  // Off only to measure what the case rules save: every word as it is known.
  bool case_rules = true;
};

// The part of a text a suggestion works on.
struct WordAtEnd {
  std::size_t start = 0;      // where the word being typed begins (the text's end if none)
  std::string typed;          // what of it is typed, UTF-8; empty right after a space
  std::string previous_key;   // the word before it, lower case, when only spaces lie between
  std::string before_key;     // the word before that one, the same way
  bool sentence_start = false;
  bool is_word = true;        // false when the typed part cannot begin a word ("x9")
};
WordAtEnd word_at_end(TextView text);

// The box's new text after a suggestion is pressed: its first `keep` units, then `tail` (the
// word and one space).
struct Replacement {
  std::size_t keep;
  Text tail;
};
Replacement accept(TextView text, TextView suggestion);

// Whether a key that types `typed` right after a suggestion takes the place of the space the
// suggestion left: the punctuation that follows a word (. , ; : ! ?).
bool takes_suggestion_space(TextView typed);

// A word that may come at the end of a text, with how strongly the evidence points to it: the
// row shows the first five of these, and whatever else needs to know what is likely next (the
// order a scan visits letters in) reads the same list.
struct Candidate {
  std::string key;   // lower case, as the word is looked up
  std::string form;  // as the word is known ("I", names), before the case rules
  // Larger is likelier, comparable only within one list: proportional to the model's
  // probability of the word (see Weights), the same factor for every word of one list.
  double score = 0;
};

class Predictor {
 public:
  // The dictionary must outlive the predictor; an empty one offers only what is learned.
  explicit Predictor(const Dictionary& dictionary, Weights weights = {},
                     std::size_t cap = LearnedWords::kDefaultCap);
  Predictor(Dictionary&&, Weights = {}, std::size_t = 0) = delete;  // it would not outlive us
  // From now on offers from `dictionary`, which must outlive the predictor; keeps what is learned.
  void use_dictionary(const Dictionary& dictionary) { dictionary_ = &dictionary; }
  void use_dictionary(Dictionary&&) = delete;

  std::vector<Text> suggest(TextView text, CaseState keys = {}) const;
  // The words that may complete the one being typed at the end of `text` (or come next, right
  // after a space), best first, at most `most`; empty where no word can stand there.
  std::vector<Candidate> candidates(TextView text, std::size_t most) const;

  // Learns the words and word pairs of a text the user sent or copied, leaving out what must
  // not be learned: the whole text when it holds no space (a password or a code is one run of
  // characters), and any word with a digit, of one letter other than "a" and "I", or longer
  // than 40 characters. A text sent into a password box is never given here: that is the
  // caller's to know. True when anything was learned.
  bool learn(TextView text);

  // The learned words, for the store to keep and to fill.
  const LearnedWords& learned() const { return learned_; }
  std::size_t recent_triples() const { return triples_.size(); }
  void replace_learned(LearnedWords learned) {
    learned_ = std::move(learned);
    learned_.reindex();  // a copy comes without its index
  }
  void forget() {
    learned_.clear();
    triples_.clear();
  }

 private:
  const Dictionary* dictionary_;
  Weights weights_;
  LearnedWords learned_;
  // What followed two words in the texts learned since the program started: in memory only,
  // forgotten with the rest.
  RecentTriples triples_;
};

}  // namespace keyrelay::prediction
