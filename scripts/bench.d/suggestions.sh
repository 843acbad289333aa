#!/usr/bin/env bash
# The presses the row of word suggestions saves on the held-out text, first pass and second
# (tools/suggest_replay): the presses with suggestions against those without, so the ratio is
# 1 - ksr. The goals: a saving of at least 0.45 the first time, 0.60 the second.
build=$1
replay=$build/native/tools/suggest_replay/suggest_replay
text=$(cd "$(dirname "$0")/../.." && pwd)/tools/suggest_replay/held_out.txt
[ -x "$replay" ] && [ -f "$text" ] || exit 0
out=$("$replay" --passes 2 "$text") || exit 0
first=$(grep '^pass 1:' <<<"$out")
second=$(tail -n 1 <<<"$out")
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
echo "BENCH|presses with word suggestions, held-out text, first pass (ksr $(field ksr "$first"))|$(field clicks_with "$first")|presses|the keyboard alone|$(field clicks_without "$first")|0.55"
echo "BENCH|presses with word suggestions, held-out text, second pass (ksr $(field ksr "$second"))|$(field clicks_with "$second")|presses|the keyboard alone|$(field clicks_without "$second")|0.40"
