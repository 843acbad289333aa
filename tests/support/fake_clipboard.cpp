/*
 * Counts each put, even one told to fail, and keeps the last text that succeeded; a preset read
 * result takes precedence over it.
 */
#include "support/fake_clipboard.h"

namespace keyrelay::testing {

ClipboardResult FakeClipboard::put_text(TextView text) {
  ++puts;
  if (failure) return *failure;
  content = Text(text);
  return {};
}

delivery::ClipboardContent FakeClipboard::get_text() {
  using Status = delivery::ClipboardContent::Status;
  if (read) return *read;
  if (!content) return {Status::Empty, {}, {}};
  return {Status::Text, *content, {}};
}

}  // namespace keyrelay::testing
