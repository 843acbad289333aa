#pragma once
// The one output format of every benchmark, Windows or native. scripts/bench.sh (make bench)
// reads these lines from each program's standard output and writes docs/benchmarks.md from them;
// every other line a benchmark prints goes to its log only.
//   BENCH|<what>|<value>|<unit>|<baseline>|<baseline value>|<goal>   one row of the figures' table
//   NOTE|<text>                                                         one line of "Notes and counts"
// <goal> is the highest ratio value / baseline value that meets it, ">=N" for the lowest, or "-".
// No field may hold a "|".

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace keyrelay::bench {

// A word no dictionary holds, of 3 to 10 letters drawn by their frequency in English, so a
// store filled with such words has the shape of a real one without echoing the dictionary.
inline std::string made_up_word(std::mt19937& random) {
  static const char kLetters[] = "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhh"
                                 "rrrrrrddddllllcccuuummmwwwffggyyppbbvkjxqz";
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::uniform_int_distribution<int> length(3, 10);
  std::string word;
  const int n = length(random);
  for (int i = 0; i < n; ++i) word += kLetters[letter(random)];
  return word;
}

inline double now_ms() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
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
  return median(times);
}

// One figure against its baseline from the same run. goal_ratio > 0: met when value / baseline
// stays at or below it; goal_ratio <= 0: reported for information ("-").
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

// The same for a figure where more is better: met when value / baseline reaches min_ratio.
inline void report_at_least(const char* what, double value, const char* unit,
                            const char* baseline, double baseline_value, double min_ratio) {
  std::printf("BENCH|%s|%.3f|%s|%s|%.3f|>=%.2f\n", what, value, unit, baseline, baseline_value,
              min_ratio);
  std::fflush(stdout);
}

// A line for "Notes and counts", printf-style: what is counted rather than timed, or a figure
// with no baseline of its own, e.g. note("scan presses=%d steps=%d", presses, steps).
#if defined(__MINGW_PRINTF_FORMAT)
__attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)))
#elif defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline void note(const char* format, ...) {
  std::fputs("NOTE|", stdout);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace keyrelay::bench
