#!/usr/bin/env bash
# `make run`: starts keyrelay.exe under Wine. On the user's display it uses the user's own Wine
# prefix, so it can type into their other Wine programs. With no display it runs on a private
# virtual display, saves a screenshot of the window into the build folder, and stops.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
build=$(cd "${1:-build}" && pwd)
exe=$build/win32/keyrelay.exe

if [ -n "${DISPLAY:-}" ] && xwininfo -root >/dev/null 2>&1; then
  echo "Starting keyrelay on display $DISPLAY (Wine prefix ${WINEPREFIX:-$HOME/.wine})"
  exec wine "$exe"
fi

echo "No display: running keyrelay on a private virtual display for a screenshot."
export WINEPREFIX=$build/run-prefix
keyrelay_start_xvfb
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$KEYRELAY_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
keyrelay_prepare_prefix
wine "$exe" >/dev/null 2>&1 </dev/null &

# Wait for the window to be mapped, then give it a moment to paint.
geometry=""
for _ in $(seq 1 200); do
  id=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1 || true)
  if [ -n "$id" ]; then
    eval "$(xdotool getwindowgeometry --shell "$id")"
    geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
    break
  fi
  sleep 0.1
done
if [ -z "$geometry" ]; then
  echo "keyrelay's window did not appear within 20 s" >&2
  exit 1
fi
sleep 1
shot=$build/keyrelay-screenshot.png
import -display "$DISPLAY" -window root -crop "$geometry" +repage "$shot"
echo "Screenshot of the window: $shot"
