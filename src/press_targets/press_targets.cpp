#include "press_targets/press_targets.h"

#include <algorithm>
#include <map>

#include "layout/layout.h"

namespace keyrelay::main_window {
namespace {

using layout::Action;
using layout::ControlKind;
using layout::ControlSpec;

constexpr int kSpaceBarCommand = 38;

// The buttons that go with SPACE BAR in one group: the commands that act on the whole text or
// the list, however far apart the layout puts them.
bool is_command_button(const ControlSpec& entry) {
  return entry.command == kSpaceBarCommand || entry.action == Action::ListWindows ||
         entry.action == Action::SendKeys || entry.action == Action::CopyToClipboard;
}

std::vector<int> left_to_right(std::vector<const ControlSpec*> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const ControlSpec* a, const ControlSpec* b) {
    return a->left != b->left ? a->left < b->left : a->top < b->top;
  });
  std::vector<int> ids;
  for (const ControlSpec* entry : entries) ids.push_back(layout::control_id(*entry));
  return ids;
}

}  // namespace

pressing::PressTargets press_targets() {
  pressing::PressTargets targets;
  targets.frame_width = 45;  // 3 pixels at 96 DPI and 100 %
  targets.client_height = layout::kClientHeightTwips;
  std::map<int, std::vector<const ControlSpec*>> rows;  // by top edge
  std::vector<const ControlSpec*> commands;
  int list = 0;
  for (const ControlSpec& entry : layout::controls()) {
    if (entry.kind == ControlKind::List) list = layout::control_id(entry);
    if (entry.kind != ControlKind::Button) continue;
    targets.buttons.push_back(layout::control_id(entry));
    if (entry.action == Action::SendKeys || entry.action == Action::CopyToClipboard) {
      targets.start_over_after.push_back(layout::control_id(entry));
    }
    if (is_command_button(entry)) {
      commands.push_back(&entry);
    } else {
      rows[entry.top].push_back(&entry);
    }
  }
  // The row of suggestions, while it is shown: its buttons exist only then, and the window
  // leaves out a group none of whose buttons it shows.
  std::vector<const ControlSpec*> suggestions;
  for (const ControlSpec& entry : layout::suggestion_controls()) {
    targets.buttons.push_back(layout::control_id(entry));
    suggestions.push_back(&entry);
  }
  if (!suggestions.empty()) {
    targets.groups.push_back({left_to_right(suggestions), 0});
    targets.suggestion_row = targets.groups.back().buttons.front();
  }
  for (const auto& [top, row] : rows) targets.groups.push_back({left_to_right(row), 0});
  targets.groups.push_back({left_to_right(commands), 0});
  if (list != 0) targets.groups.push_back({{}, list});
  return targets;
}

}  // namespace keyrelay::main_window
