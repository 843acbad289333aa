#!/usr/bin/env bash
# The size of the single program file against the bare window built with the same flags.
build=$1
exe=$build/win32/keyrelay.exe
bare=$build/win32/bench/bare_window.exe
[ -f "$exe" ] && [ -f "$bare" ] || exit 0
kib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1024 }'; }
echo "BENCH|size of keyrelay.exe (static, no DLLs beside it)|$(kib "$exe")|KiB|bare window, same flags|$(kib "$bare")|-"
