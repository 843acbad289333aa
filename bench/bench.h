#pragma once
// The one output format of every benchmark; scripts/bench.sh turns these lines into a table.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace keyrelay::bench {

inline double now_ms() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Median of `runs` timings of `work`, each after `prepare` (not timed).
inline double median_ms(int runs, const std::function<void()>& prepare,
                        const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    const double start = now_ms();
    work();
    times.push_back(now_ms() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// goal_ratio <= 0 prints "-": a figure reported for information.
inline void report(const char* what, double value, const char* unit, const char* baseline,
                   double baseline_value, double goal_ratio) {
  if (goal_ratio > 0) {
    std::printf("BENCH|%s|%.3f|%s|%s|%.3f|%.2f\n", what, value, unit, baseline, baseline_value,
                goal_ratio);
  } else {
    std::printf("BENCH|%s|%.3f|%s|%s|%.3f|-\n", what, value, unit, baseline, baseline_value);
  }
  std::fflush(stdout);
}

}  // namespace keyrelay::bench
