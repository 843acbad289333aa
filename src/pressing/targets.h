#pragma once
// What a window offers to be pressed other than by a click: the buttons hover presses, and the
// groups scanning steps through. The window's layout fills it in; pressing knows no control by
// name.

#include <vector>

namespace keyrelay::pressing {

struct ScanGroup {
  std::vector<int> buttons;  // control identifiers, in the order the highlight takes them
  int list = 0;              // instead: a list box's identifier, whose entries are the items
  friend bool operator==(const ScanGroup&, const ScanGroup&) = default;
};

struct PressTargets {
  std::vector<int> buttons;
  std::vector<ScanGroup> groups;
  // After a press of one of these (a send or a copy) the window comes back to the front and
  // scanning starts again at the first group.
  std::vector<int> start_over_after;
  // The key of the group of the row of suggestions (its first button), 0 when it has none: the
  // likeliest-first order puts it where it measured best.
  int suggestion_row = 0;
  // The scanning frame's width, and the client height of the layout it is measured in, both in
  // the layout's units: the frame grows with the window's size and DPI as the keys do.
  int frame_width = 0;
  int client_height = 0;
};

}  // namespace keyrelay::pressing
