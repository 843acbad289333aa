#!/usr/bin/env bash
# Runs each fuzzer for a bounded time, side by side, and prints how many inputs each ran.
#   fuzz/run.sh BUILD_DIR SECONDS
# The committed corpus (fuzz/corpus/<kind>) is copied into BUILD_DIR/corpus, where libFuzzer
# keeps what it adds; inputs that crash, hang or break a property land in BUILD_DIR/findings.
# Exits non-zero if any fuzzer found something.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2

run_one() {
  local fuzzer=$1 kind=$2 dict=$3
  local corpus=$build/corpus/$fuzzer
  mkdir -p "$corpus" "$build/findings"
  cp -n "$here/corpus/$kind"/* "$corpus"/ 2>/dev/null || true
  # -timeout: one input running this long is a hang. -rss_limit_mb: runaway memory is a finding.
  "$build/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$here/$dict" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$fuzzer-" "$corpus" >"$build/$fuzzer.log" 2>&1
}

pids=()
names=()
# fuzzers.txt names them, with their corpus and dictionary; CMake builds from the same list.
while read -r fuzzer kind dict; do
  case $fuzzer in '' | '#'*) continue ;; esac
  run_one "$fuzzer" "$kind" "$dict" &
  pids+=($!)
  names+=("$fuzzer")
done <"$here/fuzzers.txt"

failed=0
for i in "${!pids[@]}"; do
  fuzzer=${names[$i]}
  if wait "${pids[$i]}"; then status=clean; else status=FINDING; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$fuzzer.log" | tail -1)
  printf '%-26s %12s inputs in %ss  %s\n' "$fuzzer" "${runs:-?}" "$seconds" "$status"
  if [ "$status" != clean ]; then
    grep -E 'ERROR|property broken|runtime error|Test unit written' "$build/$fuzzer.log" | head -5 >&2
  fi
done
exit $failed
