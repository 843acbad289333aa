#pragma once
#include <memory>

#include "delivery/clipboard.h"

namespace keyrelay::win32 {
std::unique_ptr<Clipboard> make_clipboard();
}  // namespace keyrelay::win32
