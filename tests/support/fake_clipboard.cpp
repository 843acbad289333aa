#include "support/fake_clipboard.h"

namespace keyrelay::testing {

ClipboardResult FakeClipboard::put_text(TextView text) {
  ++puts;
  if (failure) return *failure;
  content = Text(text);
  return {};
}

}  // namespace keyrelay::testing
