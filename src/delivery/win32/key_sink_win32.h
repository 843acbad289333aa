#pragma once
#include <memory>

#include "delivery/key_sink.h"

namespace keyrelay::win32 {
std::unique_ptr<KeySink> make_key_sink();
}  // namespace keyrelay::win32
