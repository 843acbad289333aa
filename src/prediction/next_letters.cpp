#include "prediction/next_letters.h"

#include <algorithm>
#include <map>
#include <string>

#include "prediction/words.h"

namespace keyrelay::prediction {
namespace {

// How many candidates vote: the predictor keeps a short list per kind of evidence, so more
// would add little.
constexpr std::size_t kVoters = 64;

// What follows a whole word, as shares of its vote; what is left over is spread over nothing
// (the rows still hold every key).
constexpr double kSpaceAfterWord = 0.80;
constexpr double kCommaAfterWord = 0.06;
constexpr double kFullStopAfterWord = 0.06;
// After . , ; : ! ? a space nearly always comes.
constexpr double kSpaceAfterMark = 0.90;

bool is_upper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
char16_t lower(char16_t c) { return is_upper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

std::vector<LetterOdds> next_letters(const Predictor& predictor, TextView text, CaseState keys) {
  std::vector<LetterOdds> out;
  if (!text.empty() && is_word_boundary(text.back()) && text.back() != u' ' && text.back() != u'\n' &&
      text.back() != u'\r') {
    if (takes_suggestion_space(text.substr(text.size() - 1))) out.push_back({u' ', kSpaceAfterMark});
    return out;
  }
  const WordAtEnd at = word_at_end(text);
  const std::vector<Candidate> candidates = predictor.candidates(text, kVoters);
  if (candidates.empty()) return out;
  const std::size_t typed = at.typed.size();
  // A capital begins the word at a sentence's start or under a pending SHIFT; CAPS makes all
  // capitals; otherwise a letter is as the word is known ("I", names).
  const bool first_capital = typed == 0 && (at.sentence_start || keys.shift_pending);
  double total = 0;
  std::map<char16_t, double> votes;
  for (const Candidate& candidate : candidates) {
    const double score = std::max(candidate.score, 0.0);
    total += score;
    if (candidate.key.size() > typed) {
      const char16_t known = static_cast<unsigned char>(candidate.form.size() > typed ? candidate.form[typed] : candidate.key[typed]);
      char16_t next = lower(known);
      if (keys.caps_on || first_capital || is_upper(known)) next = upper(next);
      votes[next] += score;
    } else {
      votes[u' '] += score * kSpaceAfterWord;
      votes[u','] += score * kCommaAfterWord;
      votes[u'.'] += score * kFullStopAfterWord;
    }
  }
  if (total <= 0) return out;
  for (const auto& [character, vote] : votes) out.push_back({character, vote / total});
  std::stable_sort(out.begin(), out.end(), [](const LetterOdds& a, const LetterOdds& b) { return a.odds > b.odds; });
  return out;
}

std::vector<double> word_odds(const Predictor& predictor, TextView text, const std::vector<Text>& words) {
  const std::vector<Candidate> candidates = predictor.candidates(text, kVoters);
  double total = 0;
  for (const Candidate& candidate : candidates) total += std::max(candidate.score, 0.0);
  std::vector<double> out;
  for (const Text& word : words) {
    const std::string key = lower_key(to_utf8(word));
    double odds = 0;
    for (const Candidate& candidate : candidates) {
      if (candidate.key == key && total > 0) odds += std::max(candidate.score, 0.0) / total;
    }
    out.push_back(odds);
  }
  return out;
}

}  // namespace keyrelay::prediction
