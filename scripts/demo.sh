#!/usr/bin/env bash
# `make demo`: plays keyrelay's main story on a private virtual display. Wine's Notepad and
# keyrelay start side by side; a driver clicks "Refresh List", Notepad's entry, SHIFT H I
# SPACE BAR and "Send to Window with Listed Handle", as a person would, and prints what Notepad
# received. Screenshots before and after the send, and of keyrelay's window, land in the build
# folder; then keyrelay's window with its keys at 200 %, scanning with one switch (the frame on
# a row and on a key), and last the row of word suggestions, for the README.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
build=$(cd "${1:-build}" && pwd)
driver=$build/win32/tests/e2e/keyrelay_demo.exe
for needed in "$driver" "$build/win32/keyrelay.exe"; do
  if [ ! -f "$needed" ]; then
    echo "missing $needed: run 'make demo', which builds it" >&2
    exit 1
  fi
done

# Always a display of our own, so the demo neither needs one nor disturbs the user's.
export WINEPREFIX=$build/demo-prefix
# Room for the window at 200 % (1384 x 800 pixels with its frame at 96 DPI).
KEYRELAY_XVFB_SCREEN=1600x1200x24 keyrelay_start_xvfb
handshake=$build/demo-run
driver_pid=""
cleanup() {
  if [ -n "$driver_pid" ]; then kill "$driver_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  kill "$KEYRELAY_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
echo "Demo on private display $DISPLAY (Wine prefix $WINEPREFIX)"
keyrelay_prepare_prefix
# Wine's background services first, with their output away from ours.
setsid wineserver -p >/dev/null 2>&1 </dev/null &
wineboot >/dev/null 2>&1 </dev/null || true

rm -rf "$handshake"
mkdir -p "$handshake"
: >"$handshake/driver.log"
wine "$driver" "$(winepath -w "$handshake")" >"$handshake/driver.log" 2>&1 </dev/null &
driver_pid=$!
tail -n +1 -f --pid="$driver_pid" "$handshake/driver.log" &
tail_pid=$!

# keyrelay's window alone.
window_shot() {
  local id
  id=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1 || true)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# The driver pauses at each picture until we have taken it.
shot() {
  local name=$1
  local file=$build/demo-$name.png
  if [[ $name == scan-* ]]; then
    if window_shot "$build/demo-$name.png"; then
      echo "Screenshot (scanning, the frame on a ${name#scan-}): $build/demo-$name.png"
    fi
    touch "$handshake/$name.taken"
    return
  fi
  if [ "$name" = suggestions ]; then
    if window_shot "$build/demo-suggestions.png"; then
      echo "Screenshot (word suggestions): $build/demo-suggestions.png"
    fi
    touch "$handshake/$name.taken"
    return
  fi
  if [ "$name" = large ]; then
    if window_shot "$build/demo-window-200.png"; then
      echo "Screenshot (keys at 200 %): $build/demo-window-200.png"
    fi
    touch "$handshake/$name.taken"
    return
  fi
  # Trimmed to the windows: the rest of the virtual screen is empty.
  import -display "$DISPLAY" -window root -trim +repage "$file"
  echo "Screenshot ($name the send): $file"
  if [ "$name" = before ]; then
    # keyrelay's window alone, composed and with Notepad chosen.
    if window_shot "$build/demo-window.png"; then
      echo "Screenshot (keyrelay's window): $build/demo-window.png"
    fi
  fi
  touch "$handshake/$name.taken"
}
deadline=$((SECONDS + 240))
for name in before after large scan-row scan-key suggestions; do
  while [ ! -e "$handshake/$name.ready" ]; do
    if ! kill -0 "$driver_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then break 2; fi
    sleep 0.1
  done
  shot "$name"
done

status=0
while kill -0 "$driver_pid" 2>/dev/null; do
  if [ $SECONDS -ge $deadline ]; then
    echo "the demo driver did not finish within 240 s" >&2
    kill "$driver_pid" 2>/dev/null || true
    status=1
    break
  fi
  sleep 0.1
done
if [ $status -eq 0 ]; then wait "$driver_pid" || status=$?; fi
driver_pid=""
wait "$tail_pid" 2>/dev/null || true
if [ $status -ne 0 ]; then
  echo "demo FAILED (driver exit status $status)" >&2
fi
exit $status
