#pragma once
// The clipboard over user32's clipboard calls, Unicode text only; the system makes the older
// text formats from it on request.

#include <memory>

#include "delivery/clipboard.h"

namespace keyrelay::delivery::win32 {

std::unique_ptr<Clipboard> make_clipboard();

}  // namespace keyrelay::delivery::win32
