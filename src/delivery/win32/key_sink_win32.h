#pragma once
// The key sink over SendInput.

#include <windows.h>

#include <memory>
#include <vector>

#include "delivery/key_sink.h"

namespace keyrelay::delivery::win32 {

std::unique_ptr<KeySink> make_key_sink();

// The INPUT records for `events`: units as Unicode events, keys with their scan code and the
// extended flag where the key has one. Exposed for the benchmark's raw baseline.
std::vector<INPUT> to_inputs(std::span<const KeyEvent> events);

}  // namespace keyrelay::delivery::win32
