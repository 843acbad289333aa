#!/usr/bin/env bash
# The presses the row of word suggestions saves, first pass and second (tools/suggest_replay), on
# two English texts the model was never tuned on: the held-out text and a novel (Jane Austen's
# "Persuasion", tools/suggest_replay/unseen_text.sh). The presses with suggestions against those
# without, so the ratio is 1 - ksr; the goals on the novel: a saving of at least 0.50 the first
# time, 0.65 the second. Beside them, the model before word-pair counts: main's suggest_replay at 2a10317 on
# the same texts, recorded once (it has no build of its own here).
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
replay=$build/native/tools/suggest_replay/suggest_replay
[ -x "$replay" ] || exit 0
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

# measure NAME FILE FIRST SECOND: both passes of one text, each against its goal.
measure() {
  local out first second
  out=$("$replay" --passes 2 "$2") || return 0
  first=$(grep '^pass 1:' <<<"$out")
  second=$(tail -n 1 <<<"$out")
  echo "BENCH|presses with word suggestions, $1, first pass (ksr $(field ksr "$first"))|$(field clicks_with "$first")|presses|the keyboard alone|$(field clicks_without "$first")|$3"
  echo "BENCH|presses with word suggestions, $1, second pass (ksr $(field ksr "$second"))|$(field clicks_with "$second")|presses|the keyboard alone|$(field clicks_without "$second")|$4"
}
# recorded NAME PASS WITH WITHOUT KSR: the old model's figure.
recorded() {
  echo "BENCH|the old model (main at 2a10317, recorded), $1, $2 pass (ksr $5)|$3|presses|the keyboard alone|$4|-"
}

# The held-out text keeps the goals it had (savings of 0.45 and 0.60).
measure "held-out text" "$root/tools/suggest_replay/held_out.txt" 0.55 0.40
recorded "held-out text" first 2657 4919 0.460
recorded "held-out text" second 1589 4919 0.677
novel=$build/native/persuasion.txt
if [ -f "$novel" ] || "$root/tools/suggest_replay/unseen_text.sh" "$novel" 2>/dev/null; then
  measure "a novel never tuned on (Persuasion)" "$novel" 0.50 0.35
  recorded "a novel never tuned on (Persuasion)" first 239208 476027 0.497
  recorded "a novel never tuned on (Persuasion)" second 194251 476027 0.592
fi
