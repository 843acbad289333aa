#!/usr/bin/env bash
# `make test`: every test layer, one after another, each going on when an earlier one failed.
#   scripts/test.sh BUILD_DIR JOBS FUZZ_SECONDS
# The layers: unit (native GoogleTest, one CTest per case), the same unit tests under
# ASan+UBSan, the fuzzers, win32 (the Win32 adapters under Wine) and e2e (the real program driven
# under Wine); beside the last two, the release's reproducibility check. While a layer runs it
# shows its progress (the Windows tests one line as each ends, the unit cases a count every ten
# seconds); then one line of its counts, for what failed the failing tests' output, and each
# skipped case with the reason it gave. The whole of each layer's output is kept in
# BUILD_DIR/<layer>-test.log. The last line is "total: N passed, N failed" (CI reads it); the
# exit status is non-zero if anything failed.
#
# What counts: a test case. A Windows test program runs under Wine as one CTest and counts as
# the cases it ran (GoogleTest's own lines); one that broke without a failing case counts one
# failure more. The CTests that set up or tear down the Wine display (label "fixture") are no
# tests: they count only when one failed and nothing else did, as one failure. Each fuzzer is one
# test. A unit test counts once in the total, failed if it failed in either unit layer. A layer
# that breaks before it can count its tests counts as one failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
jobs=$2
fuzz_seconds=$3

records=$(mktemp)  # one line per counted test: "KIND NAME PASSED FAILED SKIPPED"
dist_pid=""
trap 'rm -f "$records"; if [ -n "$dist_pid" ]; then kill "$dist_pid" 2>/dev/null; fi' EXIT

layer_line() {  # layer_line LAYER PASSED FAILED SKIPPED SECONDS LOG
  local skipped=""
  if [ "$4" -gt 0 ]; then skipped=", $4 skipped"; fi
  if [ "$3" -eq 0 ]; then
    printf '%-24s %d passed, 0 failed%s (%d s)\n' "$1:" "$2" "$skipped" "$5"
  else
    printf '%-24s %d passed, %d FAILED%s (%d s; all output in %s)\n' "$1:" "$2" "$3" "$skipped" \
      "$5" "$6"
  fi
}

# progress each|count: from CTest's console on standard input, one line as each test ends
# ("each": for the Windows layers, whose tests take seconds to minutes apiece) or how many have
# ended, every ten seconds ("count": for the hundreds of quick unit cases).
progress() {
  local mode=$1 line last=$SECONDS re='^ *([0-9]+)/([0-9]+) Test +#[0-9]+: ([^ ]+) [ .]*(.*[^ ]) +([0-9.]+) sec$'
  while IFS= read -r line; do
    [[ $line =~ $re ]] || continue
    local done=${BASH_REMATCH[1]} all=${BASH_REMATCH[2]} name=${BASH_REMATCH[3]}
    local outcome=${BASH_REMATCH[4]} seconds=${BASH_REMATCH[5]%.*}
    if [ "$mode" = each ]; then
      case $outcome in
        Passed) outcome=passed ;;
        \*\*\*Skipped) outcome=skipped ;;
        \*\*\*Failed) outcome=FAILED ;;
        *) outcome="FAILED (${outcome#\*\*\*})" ;;
      esac
      printf '  %*d/%d %s: %s (%d s)\n' "${#all}" "$done" "$all" "$name" "$outcome" "$seconds"
    elif [ $((SECONDS - last)) -ge 10 ]; then
      last=$SECONDS
      printf '  %d of %d tests done\n' "$done" "$all"
    fi
  done
}

# ctest_layer LAYER KIND TREE PROGRESS CTEST_SELECTION... : runs the tree's selected CTests,
# showing its progress (each|count). Afterwards the lines that only say a test started or passed
# are left out; everything else (failures with their output, the list of failed tests) is
# shown, then the counts and every skipped case with the reason it gave.
ctest_layer() {
  local layer=$1 kind=$2 tree=$3 mode=$4
  shift 4
  local log=$build/$kind-test.log start=$SECONDS status
  echo "$layer..."
  # Listed first: any CTest run, even this listing, rewrites LastTest.log.
  local fixtures
  fixtures=$(cd "$build/$tree" && ctest -N -L '^fixture$' 2>/dev/null |
    sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
  rm -f "$build/$tree/Testing/Temporary/LastTest.log"
  (cd "$build/$tree" && ctest -j "$jobs" --output-on-failure --no-label-summary "$@") \
    2>&1 </dev/null | tee "$log" | progress "$mode"
  status=${PIPESTATUS[0]}
  grep -Ev '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^Test project |^$|^[0-9]+% tests passed, |^Total Test time ' \
    "$log"
  local passed=0 failed=0 skipped=0 fixture_failed=0 name p f s
  while read -r name p f s; do
    if [[ " $fixtures " == *" $name "* ]]; then
      [ "$f" -gt 0 ] && fixture_failed=1
      continue
    fi
    echo "$kind $name $p $f $s" >>"$records"
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  done < <("$here/ctest-count" "$build/$tree/Testing/Temporary/LastTest.log" "$log")
  # CTest failed and no test did (a set-up step, or CTest itself): one failure.
  if [ "$failed" -eq 0 ] && { [ "$status" -ne 0 ] || [ "$fixture_failed" -ne 0 ]; }; then
    if [ "$fixture_failed" -ne 0 ]; then echo "  a set-up or clean-up step failed"; fi
    failed=1
    echo "$kind ${kind}-layer 0 1 0" >>"$records"
  fi
  layer_line "$layer" "$passed" "$failed" "$skipped" $((SECONDS - start)) "$log"
  "$here/ctest-count" --skipped "$build/$tree/Testing/Temporary/LastTest.log" "$log" |
    sed 's/^/  skipped: /'
}

fuzz_layer() {
  local layer="fuzz (${fuzz_seconds} s each)" start=$SECONDS
  local log=$build/fuzz-test.log
  echo "$layer..."
  # run.sh prints one line per fuzzer, ending "clean" or "FINDING", and what each one found:
  # shown as they come.
  "${MAKE:-make}" --no-print-directory fuzz BUILD="$build" JOBS="$jobs" \
    FUZZ_SECONDS="$fuzz_seconds" 2>&1 </dev/null | tee "$log" |
    grep --line-buffered -E ' inputs in .*(clean|FINDING)$|ERROR|property broken|runtime error|Test unit written'
  local status=${PIPESTATUS[0]}
  local expected clean finding
  expected=$(grep -cE '^[A-Za-z0-9_]' "$here/../fuzz/fuzzers.txt")
  clean=$(grep -cE ' inputs in .* clean$' "$log")
  finding=$((expected - clean))
  if [ "$status" -ne 0 ] && [ "$finding" -eq 0 ]; then finding=1; fi
  if [ "$status" -ne 0 ] && ! grep -qE ' inputs in ' "$log"; then
    tail -n 20 "$log"  # it broke before any fuzzer ran: show why
  fi
  echo "fuzz fuzzers $clean $finding 0" >>"$records"
  layer_line "$layer" "$clean" "$finding" 0 $((SECONDS - start)) "$log"
}

# The release's reproducibility (packaging/check-dist.sh: the zip of the committed HEAD built
# twice, in two folders, the same byte for byte, and without a warning). Its two builds of the
# program run beside the Windows layers, which wait on Wine far more than they compute: two
# compilers at a time at the lowest priority, so the tests that keep time under Wine get the
# processors first. Counted as one test.
dist_start() {
  dist_log=$build/dist-test.log
  dist_began=$SECONDS
  echo "release check: building the release twice, beside the Windows layers"
  nice -n 19 "$here/../packaging/check-dist.sh" 2 >"$dist_log" 2>&1 </dev/null &
  dist_pid=$!
}
dist_layer() {
  local status=0 passed=1 failed=0
  wait "$dist_pid" || status=$?
  if [ "$status" -ne 0 ]; then
    passed=0 failed=1
    tail -n 20 "$dist_log"
  fi
  echo "dist release-reproducible $passed $failed 0" >>"$records"
  # The time it took itself, as it says on its last line; it ran beside the layers before.
  local took
  took=$(sed -n 's/^check-dist: .*(\([0-9]*\) s)$/\1/p' "$dist_log")
  layer_line "release reproducible" "$passed" "$failed" 0 "${took:-$((SECONDS - dist_began))}" \
    "$dist_log"
}

ctest_layer "unit" unit native count
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest_layer "unit under ASan+UBSan" asan asan count
fuzz_layer
dist_start
# Everything in the Windows tree that is not e2e, so no test goes unrun for want of a label.
ctest_layer "win32" win32 win32 each -LE '^(e2e|fixture)$'
ctest_layer "e2e" e2e win32 each -L '^e2e$'
dist_layer

# The total: a unit test once, whichever of its two runs failed.
read -r total_passed total_failed < <(awk '
  $1 == "unit" || $1 == "asan" {
    key = $2
    if (!(key in cases)) order[++n] = key
    if ($3 + $4 > cases[key]) cases[key] = $3 + $4
    if ($4 > failed[key]) failed[key] = $4
    next
  }
  { p += $3; f += $4 }
  END {
    for (i = 1; i <= n; i++) { p += cases[order[i]] - failed[order[i]]; f += failed[order[i]] }
    print p + 0, f + 0
  }' "$records")
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
