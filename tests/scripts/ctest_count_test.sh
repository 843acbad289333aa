#!/usr/bin/env bash
# What `make test` counts from a CTest run (scripts/ctest-count), against a real CTest run of
# tests/scripts/ctest_run, whose tests pass, fail, crash, time out, are missing, skip, do not
# run for a broken set-up step, and run several GoogleTest-like cases.
#   ctest_count_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
cmake -S "$source_dir/tests/scripts/ctest_run" -B "$work" >/dev/null
(cd "$work" && ctest -j 4 >"$work/console.log" 2>&1) || true
actual=$("$source_dir/scripts/ctest-count" "$work/Testing/Temporary/LastTest.log" \
  "$work/console.log" | sort)
# NAME PASSED FAILED SKIPPED
expected=$(sort <<'END'
passes 1 0 0
fails 0 1 0
crashes 0 1 0
times_out 0 1 0
is_missing 0 1 0
skips 0 0 1
broken_setup 0 1 0
needs_broken_setup 0 1 0
cases_pass 2 0 0
cases_mixed 1 1 1
cases_then_crash 1 1 0
cases_pass_then_exit_fails 1 1 0
END
)
skipped=$("$source_dir/scripts/ctest-count" --skipped "$work/Testing/Temporary/LastTest.log" \
  "$work/console.log" | sort)
expected_skipped=$(sort <<'END'
skips: skipped by CTest (its program asked to be)
cases_mixed: B.c: why B.c
END
)
if [ "$skipped" != "$expected_skipped" ]; then
  echo "skipped, as named:"
  echo "$skipped"
  echo "expected:"
  echo "$expected_skipped"
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "counted:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  echo "CTest's console:"
  cat "$work/console.log"
  exit 1
fi
