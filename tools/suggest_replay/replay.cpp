/*
 * Replays a line as key presses and counts them twice: typed key by key, and with suggested words
 * pressed where that is cheaper. Both counts go through presses_for, which carries the CAPS state
 * from one character to the next, so characters must be fed in order. compose_line grows a copy of
 * the text as it goes, asks the predictor about that copy, and checks it against the line before
 * the predictor may learn it.
 */
#include "replay.h"

#include <algorithm>
#include <stdexcept>

#include "prediction/words.h"

namespace keyrelay::replay {
namespace {

constexpr std::u16string_view kShifted = u"!@#$%^&*()_+{}|:\"<>?";
constexpr std::u16string_view kUnshifted = u"1234567890-=[]\\;',./ ";

bool is_upper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool is_lower(char16_t c) { return c >= u'a' && c <= u'z'; }

// The presses that type line[at], with CAPS as a user would use it: on before a run of three
// or more capitals, off again before the next small letter.
std::size_t presses_for(TextView line, std::size_t at, bool& caps_on, std::size_t* off_keyboard) {
  const char16_t c = line[at];
  if (is_upper(c)) {
    if (caps_on) return 1;
    // Counted from here on, so "ABC" costs 2+1+1 and one more to release CAPS, while "AB" takes
    // SHIFT twice and costs 4.
    std::size_t run = 0;
    while (at + run < line.size() && is_upper(line[at + run])) ++run;
    if (run >= 3) caps_on = true;
    return 2;  // CAPS or SHIFT, then the letter
  }
  if (is_lower(c)) {
    if (!caps_on) return 1;
    caps_on = false;
    return 2;
  }
  // Digits, marks and spaces leave CAPS as it is, so "ABC DEF" turns it on just once.
  if (kShifted.find(c) != TextView::npos) return 2;
  if (kUnshifted.find(c) == TextView::npos && off_keyboard != nullptr) ++*off_keyboard;
  return 1;
}

}  // namespace

// Adds raw counts, so ksr() of a sum weighs long lines more than short ones.
Counts& Counts::operator+=(const Counts& other) {
  characters += other.characters;
  clicks_without += other.clicks_without;
  clicks_with += other.clicks_with;
  suggestions_pressed += other.suggestions_pressed;
  off_keyboard += other.off_keyboard;
  return *this;
}

std::size_t clicks_without(TextView line) {
  bool caps_on = false;
  std::size_t presses = 0;
  for (std::size_t i = 0; i < line.size(); ++i) presses += presses_for(line, i, caps_on, nullptr);
  return presses + (caps_on ? 1 : 0);  // CAPS off again for whatever comes next
}

Counts compose_line(prediction::Predictor& predictor, TextView line, const Options& options) {
  Counts counts;
  counts.characters = line.size();
  counts.clicks_without = clicks_without(line);
  Text text;
  bool caps_on = false;
  std::size_t presses = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!prediction::is_word_boundary(line[i])) {
      // text matches the first i characters of line, so this index into text also serves for line;
      // it lies before i once part of the word is typed.
      const std::size_t start = prediction::word_at_end(text).start;
      std::size_t end = i;
      while (end < line.size() && !prediction::is_word_boundary(line[end])) ++end;
      const bool then_space = end < line.size() && line[end] == u' ';
      const bool then_mark = end < line.size() && options.space_rule &&
                             prediction::takes_suggestion_space(line.substr(end, 1));
      // Pressing costs the press, and a BACKSPACE where the suggestion's space must go again.
      const std::size_t press_cost = 1 + (then_space || then_mark ? 0 : 1);
      // A copy, because this only prices the typing; the real CAPS state must not move.
      bool caps_after_typing = caps_on;
      std::size_t typing_cost = then_space ? 1 : 0;
      for (std::size_t k = i; k < end; ++k) {
        typing_cost += presses_for(line, k, caps_after_typing, nullptr);
      }
      // A tie goes to typing: one small letter left costs 2 with its space, against 1 for
      // pressing, but 1 against 2 at the end of the line.
      if (press_cost < typing_cost) {
        const TextView wanted = line.substr(start, end - start);
        const std::vector<Text> offered = predictor.suggest(text, {.caps_on = caps_on});
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) {
          const prediction::Replacement replaced = prediction::accept(text, wanted);
          text.resize(replaced.keep);
          text += replaced.tail;
          ++presses;
          ++counts.suggestions_pressed;
          if (then_space) {
            // The suggestion brought the space along, so it is skipped, not typed.
            i = end + 1;
          } else if (then_mark) {
            text.pop_back();  // the mark takes the space's place; it is typed below
            i = end;
          } else {
            text.pop_back();
            ++presses;  // BACKSPACE
            i = end;
          }
          continue;
        }
      }
    }
    presses += presses_for(line, i, caps_on, &counts.off_keyboard);
    text += line[i];
    ++i;
  }
  presses += caps_on ? 1 : 0;
  if (text != line) throw std::logic_error("the replay composed another text than the line");
  counts.clicks_with = presses;
  // Learned last, so a line's own words cannot help to compose it.
  if (options.learn) predictor.learn(line);
  return counts;
}

}  // namespace keyrelay::replay
