#!/usr/bin/env bash
# Writes an English text the word suggestions were never tuned on to FILE, one paragraph a line:
# Jane Austen's "Persuasion" (1818, public domain), from the Debian package r-cran-janeaustenr
# (scripts/install-deps.sh installs it), read with R.
#   tools/suggest_replay/unseen_text.sh FILE
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE" >&2; exit 2; }
command -v Rscript >/dev/null || { echo "$0: Rscript is missing (r-cran-janeaustenr)" >&2; exit 1; }
Rscript --vanilla -e '
  lines <- trimws(janeaustenr::persuasion)
  paragraph <- cumsum(lines == "")
  keep <- lines != ""
  writeLines(unname(tapply(lines[keep], paragraph[keep], paste, collapse = " ")), commandArgs(TRUE)[1])
' "$1"
