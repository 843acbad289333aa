#!/usr/bin/env bash
# `make bench`: runs every benchmark and writes docs/benchmarks.md from what they print, so the
# committed file is always one run's output and never edited by hand.
#   scripts/bench.sh BUILD_DIR [OUTPUT]   (OUTPUT defaults to docs/benchmarks.md)
# The benchmarks are every *_bench program in BUILD_DIR/native/bench (run natively) and
# BUILD_DIR/win32/bench (run under Wine on a private display), then every scripts/bench.d/*.sh
# (figures taken outside a program, such as the program's size). Each prints the lines of
# bench/bench.h on its standard output:
#   BENCH|<what>|<value>|<unit>|<baseline>|<baseline value>|<goal>   a row of the table
#   NOTE|<text>                                                         a line of "Notes and counts"
# Anything else it prints goes to BUILD_DIR/bench-<name>.log only. What the figures mean is
# bench/figures.md, copied in below the table. The exit status is non-zero when a benchmark
# failed; the file then says which.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
output=${2:-$root/docs/benchmarks.md}
win32=$build/win32

started=$(date -u '+%Y-%m-%d %H:%M UTC')
load=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()     # BENCH lines, in the order the benchmarks ran
notes=()    # "name: text"
failed=()

# collect NAME COMMAND...: runs one benchmark and keeps its BENCH and NOTE lines.
collect() {
  local name=$1 out status=0
  shift
  echo "running $name ..." >&2
  out=$(timeout 900 "$@" 2>"$build/bench-$name.log" | tr -d '\r') || status=$?
  printf '%s\n' "$out" >>"$build/bench-$name.log"
  if [ "$status" -ne 0 ]; then
    echo "  $name failed (exit status $status; see $build/bench-$name.log)" >&2
    failed+=("$name (exit status $status)")
  fi
  local line
  while IFS= read -r line; do
    case $line in
      BENCH\|*) rows+=("$line") ;;
      NOTE\|*) notes+=("$name: ${line#NOTE|}") ;;
    esac
  done <<<"$out"
}

shopt -s nullglob
for exe in "$build"/native/bench/*_bench; do
  [ -x "$exe" ] && collect "$(basename "$exe")" "$exe"
done
win32_benches=("$win32"/bench/*_bench.exe)
if [ ${#win32_benches[@]} -gt 0 ]; then
  # An environment of its own: a test run in the same build folder keeps its display and prefix.
  "$here/wine-test-env" start "$win32" bench >/dev/null
  trap '"$here/wine-test-env" stop "$win32" bench' EXIT
  export KEYRELAY_TEST_STATE=$win32/bench-env WINEPREFIX=$win32/bench-prefix KEYRELAY_BUILD_DIR=$win32
  for exe in "${win32_benches[@]}"; do
    collect "$(basename "$exe" .exe)" "$here/wine-exec" "$exe"
  done
fi
for extra in "$here"/bench.d/*.sh; do
  collect "$(basename "$extra" .sh)" bash "$extra" "$build"
done

# One row of the table from one BENCH line.
table_row() {
  local what value unit baseline base goal ratio met
  IFS='|' read -r _ what value unit baseline base goal <<<"$1"
  ratio=$(awk -v a="$value" -v b="$base" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  met="-"
  if [ "$goal" != "-" ] && [ "$ratio" != "-" ]; then
    if [[ $goal == '>='* ]]; then
      met=$(awk -v r="$ratio" -v g="${goal#>=}" 'BEGIN { print (r >= g) ? "yes" : "no" }')
      goal=">= ${goal#>=}"
    else
      met=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r <= g) ? "yes" : "no" }')
      goal="<= $goal"
    fi
  fi
  # A whole number reads as one: "172 steps", not "172.000 steps".
  value=${value%.000} base=${base%.000}
  echo "| $what | $value $unit | $baseline | $base $unit | $ratio | $goal | $met |"
}

machine() {
  local cpu memory os wine_version
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
  memory=$(awk '/^MemTotal:/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
  os=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-Linux}")
  wine_version=$(wine --version 2>/dev/null || echo "no Wine")
  local cores
  cores=$(nproc)
  if [ "$cores" != "$(nproc --all)" ]; then cores="$cores of $(nproc --all)"; fi
  echo "$cores cores (${cpu:-unknown CPU}), $memory, $os, $wine_version on Xvfb"
}

program_size() {
  local exe=$win32/keyrelay.exe
  if [ -f "$exe" ]; then
    awk -v b="$(stat -c %s "$exe")" 'BEGIN { printf "%.1f KiB (%d bytes)", b / 1024, b }'
  else
    echo "not built"
  fi
}

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no -- src bench 2>/dev/null)" ]; then
  commit="$commit with uncommitted changes"
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$win32/CMakeCache.txt" 2>/dev/null || true)

{
  echo "# Benchmarks"
  echo
  echo "<!-- Written by \`make bench\` (scripts/bench.sh) from the run below: do not edit by hand."
  echo "     What the figures mean is bench/figures.md. -->"
  echo
  echo "Every figure below comes from one run of \`make bench\`, each measured against its baseline"
  echo "in the same run, so the ratios hold on a slower or busier machine even when the milliseconds"
  echo "do not."
  echo
  echo "- Run: started $started, commit $commit, load average $load at the start"
  echo "- Machine: $(machine)"
  echo "- Program: keyrelay.exe $(program_size), built ${build_type:-?} with mingw-w64 (i686, static)"
  echo
  echo "| measure | value | baseline (same run) | baseline value | ratio | goal | met |"
  echo "|---|---|---|---|---|---|---|"
  for line in "${rows[@]}"; do table_row "$line"; done
  if [ ${#failed[@]} -gt 0 ]; then
    echo
    echo "**Failed in this run** (their figures are missing above):"
    for f in "${failed[@]}"; do echo "- $f"; done
  fi
  if [ ${#notes[@]} -gt 0 ]; then
    echo
    echo "## Notes and counts"
    echo
    for n in "${notes[@]}"; do echo "- $n"; done
  fi
  echo
  cat "$root/bench/figures.md"
} >"$output.new"
mv "$output.new" "$output"

# The table on the terminal too.
sed -n '/^| measure /,/^$/p' "$output"
echo "Written: $output" >&2
[ ${#failed[@]} -eq 0 ]
