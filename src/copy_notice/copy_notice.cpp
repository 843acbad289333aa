#include "copy_notice/copy_notice.h"

#include "core/message.h"

namespace keyrelay::main_window {

std::size_t characters_of(TextView text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
    } else {
      code_point_at(text, i);
    }
    ++count;
  }
  return count;
}

Text copy_notice(TextView copied) {
  if (copied.empty()) return Message() << "Copied the empty text: the clipboard is now empty";
  const std::size_t count = characters_of(copied);
  return Message() << "Copied " << count << (count == 1 ? " character" : " characters");
}

}  // namespace keyrelay::main_window
