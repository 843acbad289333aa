#include "prediction/predictor.h"

#include <algorithm>
#include <unordered_map>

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
std::vector<Token> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  bool joined = false;
  bool sentence_start = true;
  std::size_t at = 0;
  while (at < text.size()) {
    if (is_space(static_cast<unsigned char>(text[at]))) {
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
      tokens.push_back({std::string(core), joined && first == 0, sentence_start});
      joined = after.empty();
    } else {
      joined = false;
    }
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
  }
  at.sentence_start = before == 0 || text[before - 1] == u'\n' || text[before - 1] == u'\r' ||
                      (spaced && ends_sentence(text[before - 1]));
  return at;
}

Replacement accept(TextView text, TextView suggestion) {
  const WordAtEnd at = word_at_end(text);
  Text tail(suggestion);
  tail += u' ';
  return {at.start, std::move(tail)};
}

bool takes_suggestion_space(TextView typed) {
  return typed.size() == 1 && TextView(u".,;:!?").find(typed.front()) != TextView::npos;
}

Predictor::Predictor(const Dictionary& dictionary, Weights weights, std::size_t cap)
    : dictionary_(&dictionary), weights_(weights), learned_(cap) {}

std::vector<Text> Predictor::suggest(TextView text, CaseState keys) const {
  const WordAtEnd at = word_at_end(text);
  std::vector<Text> out;
  // A few more than the row holds: two keys can be shown alike ("us", "US" under CAPS).
  for (const Candidate& candidate : candidates(text, kSuggestionCount * 2)) {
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

  struct Evidence {
    std::string_view form;
    bool known = false;
    double dictionary = 0, learned = 0, pair = 0, common_pair = 0;
  };
  std::unordered_map<std::string, Evidence> candidates;
  auto take = [&](std::string_view key) -> Evidence& { return candidates[std::string(key)]; };

  if (prefix.empty()) {
    for (const DictionaryWord* entry : dictionary_->most_common()) take(entry->key);
    for (const LearnedWord* word : learned_.most_used()) take(lower_key(word->word));
  } else {
    std::vector<const DictionaryWord*> best;
    for (const DictionaryWord& entry : dictionary_->with_prefix(prefix)) best.push_back(&entry);
    const std::size_t keep = std::min(kShortList, best.size());
    std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(keep), best.end(),
                      [](const DictionaryWord* a, const DictionaryWord* b) {
                        return a->weight > b->weight;
                      });
    for (std::size_t i = 0; i < keep; ++i) take(best[i]->key);

    std::vector<std::pair<std::uint32_t, const std::string*>> learned;
    const auto& words = learned_.words();
    for (auto it = words.lower_bound(prefix);
         it != words.end() && std::string_view(it->first).starts_with(prefix); ++it) {
      learned.emplace_back(it->second.count, &it->first);
    }
    const std::size_t keep_learned = std::min(kShortList, learned.size());
    std::partial_sort(learned.begin(), learned.begin() + static_cast<std::ptrdiff_t>(keep_learned),
                      learned.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keep_learned; ++i) take(*learned[i].second);
  }

  std::uint64_t followers_total = 0;
  const std::string_view context = !at.previous_key.empty() ? std::string_view(at.previous_key)
                                   : at.sentence_start      ? LearnedWords::kSentenceStart
                                                            : std::string_view();
  if (const LearnedWords::Followers* followers =
          context.empty() ? nullptr : learned_.followers(context)) {
    for (const auto& [next, pair] : *followers) {
      followers_total += pair.count;
      if (std::string_view(next).starts_with(prefix)) take(next).pair = pair.count;
    }
  }

  const double common_total = context.empty() ? 0.0 : dictionary_->followers_weight(context);
  if (const auto* followers = context.empty() ? nullptr : dictionary_->followers(context)) {
    for (const DictionaryFollower& next : *followers) {
      if (std::string_view(next.key).starts_with(prefix)) take(next.key).common_pair = next.weight;
    }
  }

  for (auto& [key, evidence] : candidates) {
    if (const DictionaryWord* entry = dictionary_->find(key)) {
      evidence.form = entry->word;
      evidence.known = true;
      evidence.dictionary = entry->weight;
    }
    if (const LearnedWord* word = learned_.find(key)) {
      evidence.form = word->word;
      evidence.known = true;
      evidence.learned = word->count;

    }
  }

  auto share = [](double part, double whole) { return whole > 0 ? part / whole : 0.0; };
  std::vector<std::pair<double, const std::string*>> ranked;
  for (auto& [key, evidence] : candidates) {
    if (!evidence.known) continue;
    // The word just written is seldom the next one too.
    if (prefix.empty() && key == at.previous_key) continue;
    const double score =
        weights_.dictionary * share(evidence.dictionary, dictionary_->total_weight()) +
        weights_.learned * share(evidence.learned, static_cast<double>(learned_.total_count())) +
        weights_.pair * share(evidence.pair, static_cast<double>(followers_total)) +
        weights_.common_pair * share(evidence.common_pair, common_total);
    ranked.emplace_back(score, &key);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : *a.second < *b.second;
  });

  std::vector<Candidate> out;
  for (const auto& [score, key] : ranked) {
    if (out.size() == most) break;
    out.push_back({*key, std::string(candidates[*key].form), score});
  }
  return out;
}

bool Predictor::learn(TextView text) {
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return is_space(c); })) return false;
  const std::vector<Token> tokens = tokens_of(to_utf8(text));
  const Token* previous = nullptr;
  for (const Token& token : tokens) {
    std::string form = token.word;
    // A capital that only begins a sentence says nothing of how the word is written.
    const bool only_initial = token.sentence_start && is_upper(form.front()) &&
                              std::none_of(form.begin() + 1, form.end(), is_upper);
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
    if (previous != nullptr && token.joined) {
      learned_.add_pair(previous->word, token.word);
    } else if (token.sentence_start) {
      learned_.add_pair(LearnedWords::kSentenceStart, token.word);
    }
    previous = &token;
  }
  if (tokens.empty()) return false;
  learned_.tick();
  return true;
}

}  // namespace keyrelay::prediction
