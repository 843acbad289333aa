# Sourced by the scripts that run Windows programs: Wine's quiet, self-contained settings.
# Skip the Mono and Gecko installers a fresh prefix would otherwise offer to download.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32

# Prepares $WINEPREFIX once: created, and tuned for a display without a window manager.
keyrelay_prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.keyrelay-ready" ]; then
    mkdir -p "$WINEPREFIX"
    # The first Wine process starts services that hold its output open: never pipe it.
    wineboot -i >/dev/null 2>&1 </dev/null
    # Unmanaged windows: without a window manager, Wine otherwise waits about 2 s each time a
    # managed window is hidden or destroyed. No crash dialog either: a crash should just fail.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.keyrelay-ready"
  fi
}

# Starts Xvfb on the first free display from 90 up; sets KEYRELAY_XVFB_PID and DISPLAY.
keyrelay_start_xvfb() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 </dev/null &
  KEYRELAY_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    if ! kill -0 "$KEYRELAY_XVFB_PID" 2>/dev/null; then
      echo "Xvfb :$n did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$n"
}
