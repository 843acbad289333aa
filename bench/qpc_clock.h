#pragma once
// The clock of the recording target's record (tests/target): QueryPerformanceCounter in
// microseconds. The messages' own times count whole milliseconds, too coarse for a figure of a
// few milliseconds whose goal is a ratio.

#include <windows.h>

namespace keyrelay::bench {

inline unsigned long long now_us() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<unsigned long long>(now.QuadPart / frequency.QuadPart * 1000000 +
                                         now.QuadPart % frequency.QuadPart * 1000000 /
                                             frequency.QuadPart);
}

}  // namespace keyrelay::bench
