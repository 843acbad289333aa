#pragma once
// Picking a window by its title from the command line: "*" stands for any run of characters,
// "?" for any one, and letters match in either case.

#include <optional>
#include <span>

#include "core/types.h"
#include "window_access/window_list.h"

namespace keyrelay::command_line {

// Whether the whole of `title` matches the whole of `pattern`.
bool title_matches(TextView pattern, TextView title);

// The first entry, in the list's order, whose title matches; empty if none does.
std::optional<WindowHandle> find_window(TextView pattern,
                                        std::span<const window_access::WindowEntry> windows);

}  // namespace keyrelay::command_line
