#!/usr/bin/env bash
# `make test`: every test layer, one after another, each going on when an earlier one failed.
#   scripts/test.sh BUILD_DIR JOBS FUZZ_SECONDS
# Each layer prints one line of its own and, for what failed, the failing tests' output; the whole
# of each layer's output is kept in BUILD_DIR/<layer>-test.log. The last line totals every layer
# as "N passed, N failed" (CI reads that line); the exit status is non-zero if anything failed.
# A CTest is one test (a Windows test binary is one, as it runs under Wine as one); each fuzzer
# counts as one test; a layer that breaks before it can count its tests counts as one failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
jobs=$2
fuzz_seconds=$3

total_passed=0
total_failed=0

count() {  # count LAYER PASSED FAILED SECONDS
  total_passed=$((total_passed + $2))
  total_failed=$((total_failed + $3))
  if [ "$3" -eq 0 ]; then
    printf '%-28s all %d passed (%d s)\n' "$1:" "$2" "$4"
  else
    printf '%-28s %d of %d FAILED (%d s; all output in %s)\n' "$1:" "$3" $(($2 + $3)) "$4" "$log"
  fi
}

# ctest_layer LAYER TREE [ENV=VALUE...]: runs the tree's CTests. The lines that only say a test
# started or passed are left out; everything else (failures with their output, the list of
# failed tests) is shown.
ctest_layer() {
  local layer=$1 tree=$2
  shift 2
  log=$build/$tree-test.log
  local start=$SECONDS status summary
  echo "$layer..."
  (cd "$build/$tree" && env "$@" ctest -j "$jobs" --output-on-failure --no-label-summary) \
    >"$log" 2>&1 </dev/null
  status=$?
  grep -Ev '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Test project |^$|^[0-9]+% tests passed, |^Total Test time ' \
    "$log"
  # "97% tests passed, 3 tests failed out of 120"
  summary=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -1)
  local failed=1 all=1
  if [ -n "$summary" ]; then read -r failed all <<<"$summary"; fi
  # CTest failed without naming a failed test (a fixture, a crash of its own): one failure more.
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; all=$((all + 1)); fi
  count "$layer" $((all - failed)) "$failed" $((SECONDS - start))
}

fuzz_layer() {
  local layer="Fuzzers, ${fuzz_seconds} s each" start=$SECONDS
  log=$build/fuzz-test.log
  echo "$layer..."
  "${MAKE:-make}" --no-print-directory fuzz BUILD="$build" JOBS="$jobs" \
    FUZZ_SECONDS="$fuzz_seconds" >"$log" 2>&1 </dev/null
  local status=$?
  # run.sh prints one line per fuzzer, ending "clean" or "FINDING", and what each one found.
  grep -E ' inputs in .*(clean|FINDING)$|ERROR|property broken|runtime error|Test unit written' "$log"
  local expected clean finding
  expected=$(grep -cE '^[A-Za-z0-9_]' "$here/../fuzz/fuzzers.txt")
  clean=$(grep -cE ' inputs in .* clean$' "$log")
  finding=$((expected - clean))
  if [ "$status" -ne 0 ] && [ "$finding" -eq 0 ]; then finding=1; fi
  if [ "$status" -ne 0 ] && ! grep -qE ' inputs in ' "$log"; then
    tail -n 20 "$log"  # it broke before any fuzzer ran: show why
  fi
  count "$layer" "$clean" "$finding" $((SECONDS - start))
}

ctest_layer "Unit tests" native
ctest_layer "Unit tests under ASan+UBSan" asan \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_layer
ctest_layer "Windows and e2e under Wine" win32

echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
