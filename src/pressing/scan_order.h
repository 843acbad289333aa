#pragma once
// The order scanning visits things in. Rows: the window's groups as they stand (the row of
// suggestions, the key rows top to bottom, the commands, the list). Likeliest letters first: after
// every press the frame visits first what is most likely wanted next, where it stands on the
// window, best first: the one or two likeliest things alone (a press takes each at once), then a
// group of the next few; then the window's groups as in rows. Which keys and words are likely is
// the caller's to say; this only shapes the groups from the odds.

#include <optional>
#include <span>
#include <vector>

#include "pressing/scan.h"

namespace keyrelay::pressing {

enum class ScanOrder { Rows = 0, Likeliest = 1 };

// A button likely to be wanted next, with how likely: a key's odds of typing the next character,
// or a suggestion's odds of being the word that is wanted.
struct Likely {
  int id = 0;         // the button
  double odds = 0;    // 0 to 1
  bool word = false;  // a suggestion, not a key
  friend bool operator==(const Likely&, const Likely&) = default;
};

// The shape of the likeliest-first groups. The defaults are what the replay tool measured best
// (tools/scan_replay) on the tuning text.
struct LikelyShape {
  int most_alone = 2;         // at most this many things alone at the front ...
  double alone_from = 0.30;   // ... each at least this likely
  int group_size = 8;         // then a group of the next likeliest, as many at most
  double word_weight = 0.0;   // a word's odds count this much against a key's (0: never alone)
  // The row of suggestions right after the group (true), or after the things alone.
  bool suggestions_after_group = true;
};

// The groups of Likely keys take names from here down, one each, so they never meet a button's.
inline constexpr int kLikelyGroupKey = -1000;

// The groups for likeliest letters first: `rows` (the window's groups, in rows order) behind the
// groups made of `likely`, best first. `suggestion_row` names the group of the suggestions in
// `rows` (0: none), which comes where `shape` puts it.
std::vector<ScanPress::Group> likeliest_first(std::vector<ScanPress::Group> rows,
                                              std::span<const Likely> likely,
                                              int suggestion_row, const LikelyShape& shape = {});

}  // namespace keyrelay::pressing
