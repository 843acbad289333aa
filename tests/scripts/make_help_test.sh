#!/usr/bin/env bash
# `make help` names every target of the Makefile's .PHONY list: one of the trees' targets
# (build-native, configure-win32) as its TREE form (build-TREE).
#   make_help_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
help=$(make --no-print-directory help)
# The database of the Makefile as read, without running anything.
targets=$( (make --no-print-directory -pRrq -f Makefile 2>/dev/null || true) | sed -n "s/^\.PHONY: //p")
[ -n "$targets" ] || { echo "no .PHONY targets read from the Makefile"; exit 1; }
missing=()
for target in $targets; do
  name=$(sed -E 's/-(native|asan|win32|win64)$/-TREE/' <<<"$target")
  [ "$target" = all ] && continue  # `make` alone, said on build's line
  grep -qE "^make $name( |$)" <<<"$help" || missing+=("$target")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make help has no line for: ${missing[*]}"
  echo "$help"
  exit 1
fi
