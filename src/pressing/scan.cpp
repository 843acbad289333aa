/*
 * Steps a highlight over groups_ and, once inside a group, over its items. group_ and item_ hold
 * the position, with item_ at -1 for the whole group; since_ times the step and passes_ counts
 * rounds inside the group. tick moves the position, press enters a group or answers an item, and
 * set_groups carries the position over to a new list.
 */
#include "pressing/scan.h"

#include <algorithm>

namespace keyrelay::pressing {

void ScanPress::set_step(int step_ms, Millis now) {
  const bool was_on = on();
  step_ms_ = std::max(step_ms, 0);
  // Going from one running step time to another keeps the position and restarts only the timing.
  if (!was_on && on()) {
    start_over(now);
  } else {
    since_ = now;
  }
}

void ScanPress::set_groups(std::vector<Group> groups, Millis now) {
  // Stored groups therefore have at least one item, which press relies on when it takes item 0.
  std::erase_if(groups, [](const Group& group) { return group.items.empty(); });
  if (groups == groups_) return;
  std::optional<int> key;
  std::optional<int> item;
  // Key and item are copied out before groups_ is replaced, since the old indexes mean nothing in
  // the new list.
  if (group_ < static_cast<int>(groups_.size())) {
    key = groups_[static_cast<std::size_t>(group_)].key;
    if (item_ >= 0) item = groups_[static_cast<std::size_t>(group_)].items[static_cast<std::size_t>(item_)];
  }
  groups_ = std::move(groups);
  const auto same = std::find_if(groups_.begin(), groups_.end(),
                                 [&](const Group& group) { return key && group.key == *key; });
  if (same == groups_.end()) {
    start_over(now);
    return;
  }
  group_ = static_cast<int>(same - groups_.begin());
  if (item_ < 0) return;
  // item is set here: a matching key means the old group existed, and item_ is not negative.
  const auto found = std::find(same->items.begin(), same->items.end(), *item);
  if (found != same->items.end()) {
    item_ = static_cast<int>(found - same->items.begin());
  } else {
    // The item went (a list entry): stay in the group, at the place it stood, or its last.
    item_ = std::min(item_, static_cast<int>(same->items.size()) - 1);
  }
}

void ScanPress::start_over(Millis now) { to_group(0, now); }

void ScanPress::to_group(int group, Millis now) {
  group_ = group;
  item_ = -1;
  passes_ = 0;
  since_ = now;
}

bool ScanPress::tick(Millis now) {
  if (!on() || groups_.empty()) return false;
  // With a step of 1000, a tick at 1300 moves since_ on by 1000, so the next step is due 700
  // later; at 2000 or more since_ becomes now.
  const Millis elapsed = now - since_;
  if (elapsed < step_ms_) return false;
  // One step a tick; a tick later than a whole further step times the next step from now, so
  // a stalled caller never sees the highlight race.
  since_ = elapsed >= 2 * static_cast<Millis>(step_ms_) ? now : since_ + step_ms_;
  if (item_ < 0) {
    group_ = (group_ + 1) % static_cast<int>(groups_.size());
    return true;
  }
  const int count = static_cast<int>(groups_[static_cast<std::size_t>(group_)].items.size());
  // After the second pass group_ is unchanged, so the same group is framed whole before the next
  // step leaves it.
  if (++item_ < count) return true;
  if (++passes_ >= kPassesPerGroup) {
    // Nothing chosen in two passes: the user wanted another group.
    item_ = -1;
    passes_ = 0;
  } else {
    item_ = 0;
  }
  return true;
}

bool ScanPress::take_switch(Millis now) {
  // With presses at 0, 200 and 450 only the first is taken: the third is 250 after the second,
  // which was itself ignored.
  const bool tremor = last_switch_ && now - *last_switch_ < kTremorMs;
  last_switch_ = now;
  return !tremor;
}

std::optional<ScanPress::Press> ScanPress::press(Millis now) {
  if (!on() || groups_.empty()) return std::nullopt;
  if (!take_switch(now)) return std::nullopt;
  const Group& group = groups_[static_cast<std::size_t>(group_)];
  // Falls through to the choice below, so one press is enough.
  if (item_ < 0 && group.alone) item_ = 0;
  if (item_ < 0) {
    item_ = 0;
    passes_ = 0;
    since_ = now;
    return std::nullopt;
  }
  const Press chosen{group.key, group.items[static_cast<std::size_t>(item_)]};
  if (restart_ == Restart::FirstGroup) {
    start_over(now);
  } else {
    item_ = 0;
    passes_ = 0;
    since_ = now;
  }
  return chosen;
}

ScanPress::Highlight ScanPress::highlight() const {
  if (!on() || groups_.empty()) return {};
  return {group_, item_};
}

}  // namespace keyrelay::pressing
