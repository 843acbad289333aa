#!/usr/bin/env bash
# `make bench`: runs every benchmark on the private display and prints one table of figures,
# each with its baseline measured in the same run and the ratio. Also kept in
# BUILD/bench-results.md.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
win32=$build/win32

# An environment of its own: a test run in the same build folder keeps its display and prefix.
"$here/wine-test-env" start "$win32" bench >/dev/null
trap '"$here/wine-test-env" stop "$win32" bench' EXIT
export KEYRELAY_TEST_STATE=$win32/bench-env WINEPREFIX=$win32/bench-prefix KEYRELAY_BUILD_DIR=$win32

lines=()
for exe in "$win32"/bench/*_bench.exe; do
  name=$(basename "$exe" .exe)
  echo "running $name ..." >&2
  if ! out=$(timeout 900 "$here/wine-exec" "$exe" 2>"$build/bench-$name.log" | tr -d '\r'); then
    echo "  $name failed" >&2
  fi
  while IFS= read -r line; do
    [[ $line == BENCH\|* ]] && lines+=("$line")
  done <<<"$out"
done
# Figures measured outside Wine (program size and the like).
for extra in "$here"/bench.d/*.sh; do
  [ -e "$extra" ] || continue
  while IFS= read -r line; do
    [[ $line == BENCH\|* ]] && lines+=("$line")
  done < <(bash "$extra" "$build")
done

{
  echo "| measure | value | baseline (same run) | baseline value | ratio | goal | met |"
  echo "|---|---|---|---|---|---|---|"
  for line in "${lines[@]}"; do
    IFS='|' read -r _ what value unit baseline base goal <<<"$line"
    ratio=$(awk -v a="$value" -v b="$base" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    met="-"
    if [ "$goal" != "-" ] && [ "$ratio" != "-" ]; then
      met=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r <= g) ? "yes" : "no" }')
      goal="<= $goal"
    fi
    echo "| $what | $value $unit | $baseline | $base $unit | $ratio | $goal | $met |"
  done
} | tee "$build/bench-results.md"
