#pragma once
// Scanning with one switch: a highlight steps through groups of buttons, and through the items
// of a group once the switch chooses it; the switch then presses the highlighted item. A plain
// state machine on a clock the caller supplies: the caller ticks it, reports the switch, draws
// the highlight it names and carries out the press it answers, as a click would.

#include <cstdint>
#include <optional>
#include <vector>

namespace keyrelay::pressing {

class ScanPress {
 public:
  using Millis = std::int64_t;
  // A switch press this soon after the one before it is a tremor, not a press.
  static constexpr Millis kTremorMs = 300;
  // Passes over a group's items without a press before the highlight goes back to the groups.
  static constexpr int kPassesPerGroup = 2;

  struct Group {
    int key = 0;             // the caller's name for the group, kept while groups change
    std::vector<int> items;  // the caller's names for its items, in scanning order
    // A group of one item that a press on the group presses at once: a key so likely next
    // that it is offered alone, with no step into it.
    bool alone = false;
    friend bool operator==(const Group&, const Group&) = default;
  };

  // Where the highlight goes after an item is pressed: back to the first group, or on in the
  // group of the item, from its first item.
  enum class Restart { FirstGroup, SameGroup };

  struct Highlight {
    int group = -1;  // index into the groups; -1: nothing is highlighted
    int item = -1;   // index into that group's items; -1: the whole group
    friend bool operator==(const Highlight&, const Highlight&) = default;
  };

  struct Press {
    int group = 0;  // the group's key
    int item = 0;   // the item's name
    friend bool operator==(const Press&, const Press&) = default;
  };

  // The time the highlight stays on each group or item; 0 turns scanning off. Turning it on
  // starts at the first group.
  void set_step(int step_ms, Millis now);
  int step() const { return step_ms_; }
  bool on() const { return step_ms_ > 0; }
  void set_restart(Restart rule) { restart_ = rule; }
  Restart restart() const { return restart_; }

  // The groups as they are now; groups without items are left out. The highlight stays on the
  // group with the same key (and on its item, where that still exists); when that group is gone
  // it starts again at the first group.
  void set_groups(std::vector<Group> groups, Millis now);
  const std::vector<Group>& groups() const { return groups_; }

  // Back to the first group, its step timed from now: when the window comes to the front, and
  // after a send.
  void start_over(Millis now);

  // Moves the highlight on when its step is up; true when it moved. A late tick moves it once.
  bool tick(Millis now);

  // The switch was pressed: false when it came sooner than kTremorMs after the one before, and
  // should be ignored. Every press counts as the one before the next, taken or not, so a
  // shaking hand presses nothing until it has been still that long. press() asks it itself; a
  // switch that answers a message box instead asks it alone.
  bool take_switch(Millis now);

  // The switch was pressed. On a group it moves into the group's items (a group `alone` answers
  // its item at once); on an item it answers the item to press, and the highlight restarts by
  // the rule. Nothing when scanning is off,
  // nothing is highlighted, or the press was a tremor.
  std::optional<Press> press(Millis now);

  Highlight highlight() const;

 private:
  void to_group(int group, Millis now);

  int step_ms_ = 0;
  Restart restart_ = Restart::FirstGroup;
  std::vector<Group> groups_;
  int group_ = 0;
  int item_ = -1;
  int passes_ = 0;  // complete passes over the current group's items
  Millis since_ = 0;
  std::optional<Millis> last_switch_;
};

}  // namespace keyrelay::pressing
