#pragma once
// An in-memory clipboard that can be told to fail.

#include <optional>

#include "delivery/clipboard.h"

namespace keyrelay::testing {

using delivery::Clipboard;
using delivery::ClipboardResult;

class FakeClipboard : public Clipboard {
 public:
  ClipboardResult put_text(TextView text) override;
  // The content as text; `read` answers instead when set.
  delivery::ClipboardContent get_text() override;

  std::optional<Text> content;  // empty until something was put
  // When set, put_text answers this and leaves the content alone.
  std::optional<ClipboardResult> failure;
  int puts = 0;
  std::optional<delivery::ClipboardContent> read;
};

}  // namespace keyrelay::testing
