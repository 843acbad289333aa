/*
 * Builds the scanning list from odds: it adds up the odds of each button, sorts them, puts the
 * likeliest in groups of their own and the next few in one group, then places the window's groups
 * around and behind these. Buttons brought forward also stay in their own rows.
 */
#include "pressing/scan_order.h"

#include <algorithm>

namespace keyrelay::pressing {

std::vector<ScanPress::Group> likeliest_first(std::vector<ScanPress::Group> rows,
                                              std::span<const Likely> likely, int suggestion_row,
                                              const LikelyShape& shape) {
  // Only what the window offers now: a button of none of its groups (a blank suggestion, a key
  // the layout lacks) is left out.
  auto offered = [&](int id) {
    return std::any_of(rows.begin(), rows.end(), [&](const ScanPress::Group& group) {
      return std::find(group.items.begin(), group.items.end(), id) != group.items.end();
    });
  };
  std::vector<Likely> best;
  for (const Likely& one : likely) {
    // Tested before the weight is applied, so a word weighted down to 0 still enters the list.
    if (one.odds <= 0 || !offered(one.id)) continue;
    const auto same = std::find_if(best.begin(), best.end(), [&](const Likely& b) { return b.id == one.id; });
    Likely weighed = one;
    if (weighed.word) weighed.odds *= shape.word_weight;
    if (same == best.end()) {
      best.push_back(weighed);
    } else {
      // Two letters that both need SHIFT first, at 0.20 and 0.15, give it 0.35, enough to stand
      // alone by the default shape.
      same->odds += weighed.odds;
    }
  }
  std::stable_sort(best.begin(), best.end(), [](const Likely& a, const Likely& b) { return a.odds > b.odds; });

  std::vector<ScanPress::Group> groups;
  int key = kLikelyGroupKey;
  std::size_t next = 0;
  // The list is sorted, so the first button below alone_from ends the search. By default 0.50,
  // 0.32 and 0.31 put two alone and leave the third for the group.
  while (next < best.size() && static_cast<int>(next) < shape.most_alone && best[next].odds >= shape.alone_from) {
    // Keys follow the place, not the button: -1000, then -1001, and the shared group takes the
    // next one down.
    groups.push_back({key--, {best[next].id}, true});
    ++next;
  }
  auto suggestions = std::find_if(rows.begin(), rows.end(),
                                  [&](const ScanPress::Group& group) { return suggestion_row != 0 && group.key == suggestion_row; });
  std::optional<ScanPress::Group> row;
  if (suggestions != rows.end()) {
    row = std::move(*suggestions);
    rows.erase(suggestions);
  }
  if (row && !shape.suggestions_after_group) groups.push_back(*row);
  ScanPress::Group group{key--, {}, false};
  // Skipped words do not count towards group_size.
  for (; next < best.size() && static_cast<int>(group.items.size()) < shape.group_size; ++next) {
    // A word stays in its row: a group of keys frames keys alone.
    if (!best[next].word) group.items.push_back(best[next].id);
  }
  if (!group.items.empty()) groups.push_back(std::move(group));
  if (row && shape.suggestions_after_group) groups.push_back(*row);
  for (ScanPress::Group& rest : rows) groups.push_back(std::move(rest));
  return groups;
}

}  // namespace keyrelay::pressing
