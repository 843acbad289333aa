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
  # Wine's own fonts (Debian's fonts-wine): this Wine does not pick them up from its data folder,
  # so a fresh prefix has no Marlett (its title-bar buttons then read "0 1 r") and no Tahoma.
  # Windows keeps its fonts in C:\windows\Fonts, and Wine reads that folder: copy them there.
  local fonts=/usr/share/wine/fonts windows_fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -d "$fonts" ] && [ -d "$windows_fonts" ] && [ ! -e "$windows_fonts/marlett.ttf" ]; then
    cp -n "$fonts"/* "$windows_fonts"/ 2>/dev/null || true
  fi
}

# Starts Xvfb on a free display and sets KEYRELAY_XVFB_PID and DISPLAY. Xvfb picks the number
# itself (-displayfd), so runs that start at the same moment cannot end up sharing a display.
# KEYRELAY_XVFB_SCREEN overrides the screen (e.g. 1600x1200x24 for a window at 200 %).
keyrelay_start_xvfb() {
  local number_file
  number_file=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 "${KEYRELAY_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$number_file" >/dev/null 2>&1 </dev/null &
  KEYRELAY_XVFB_PID=$!
  local i n=""
  for i in $(seq 1 200); do
    n=$(tr -dc '0-9' <"$number_file")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    if ! kill -0 "$KEYRELAY_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      rm -f "$number_file"
      return 1
    fi
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$n" ]; then
    echo "Xvfb did not report its display" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
