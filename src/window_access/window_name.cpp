#include "window_access/window_name.h"

#include "core/message.h"
#include "window_access/window_list.h"

namespace keyrelay::window_access {
namespace {

// Cut at a code point, never between the halves of a surrogate pair.
Text shortened(TextView title) {
  if (title.size() <= kNamedTitleLength) return Text(title);
  std::size_t keep = kNamedTitleLength - 1;
  if (is_low_surrogate(title[keep])) --keep;
  return Text(trim_spaces(title.substr(0, keep))) + u"\u2026";
}

}  // namespace

Text window_name(const WindowIdentity& identity, WithHandle with_handle) {
  // Trimmed as the list trims, so the name reads as the entry the user picked; a title of
  // blanks only shows nothing the user could know the window by.
  const TextView title = trim_spaces(identity.title);
  Message name;
  if (!title.empty()) {
    name << "\"" << shortened(title) << "\" (";
  } else {
    name << "without a title (";
  }
  // What cannot be read is said so, not guessed.
  if (!identity.program.empty()) {
    name << identity.program;
  } else {
    name << "its program cannot be read";
  }
  if (title.empty()) name << ", class \"" << identity.class_name << "\"";
  if (with_handle == WithHandle::Yes) name << ", handle " << identity.handle;
  return name << ")";
}

Text window_name(WindowHandle handle, WindowSystem& windows, WithHandle with_handle) {
  return window_name(identify(handle, windows), with_handle);
}

}  // namespace keyrelay::window_access
