#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own with a window manager.
#   run_under_wm.sh WM WIDTHxHEIGHT PROGRAM [ARGS...]
# WM is the window manager's command (openbox, xfwm4, metacity, icewm). Both are ended
# when the program ends.
# The desktop can be set up further, as a clinic's may be:
#   DESKTOP_MONITORS="LEFT:1366x768+0+0 *RIGHT:1920x1080+1366+0"
#       the screen split into monitors (RANDR), the one marked * the primary;
#   DESKTOP_DPI=192   the desktop scaled (the X resource Xft.dpi, 96 unscaled);
#   DESKTOP_PANEL=tint2   a panel started beside the window manager.
# The program is told the primary monitor, in the X server's pixels, as
# EVU_TEST_PRIMARY=x,y,width,height (the whole screen without DESKTOP_MONITORS).
set -euo pipefail
wm=$1 size=$2
shift 2
needed=(Xvfb "$wm")
if [ -n "${DESKTOP_MONITORS:-}" ]; then needed+=(xrandr); fi
if [ -n "${DESKTOP_DPI:-}" ]; then needed+=(xrdb); fi
if [ -n "${DESKTOP_PANEL:-}" ]; then needed+=("$DESKTOP_PANEL"); fi
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh test installs it)" >&2; exit 1; }
done
home=$(mktemp -d)
cleanup() {
  # The window manager runs in a process group of its own, with what it started.
  local groups=()
  [ -n "${panel_pid:-}" ] && groups+=("-$panel_pid")
  [ -n "${wm_pid:-}" ] && groups+=("-$wm_pid")
  [ ${#groups[@]} -gt 0 ] && kill -- "${groups[@]}" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  # One that does not end on its own in two seconds is ended (fluxbox can hang in its handler
  # of the signal), so that the run never waits for it.
  local g _
  for _ in $(seq 20); do
    local alive=0
    for g in "${groups[@]}"; do kill -0 -- "$g" 2>/dev/null && alive=1; done
    [ "$alive" = 1 ] || break
    sleep 0.1
  done
  for g in "${groups[@]}"; do kill -KILL -- "$g" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
# The server picks a free display number and writes it to the pipe. It keeps what is set
# on it (the desktop's resources) when its clients come and go.
exec 3< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset -dpi 96 2>"$home/xvfb.log")
x_pid=$!
read -r -t 20 number <&3 || { echo "Xvfb did not start:" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
primary="0,0,${size%x*},${size#*x}"
if [ -n "${DESKTOP_MONITORS:-}" ]; then
  # Each monitor its place on the screen; the primary one takes the server's only output,
  # the others none (monitors of a screen shared out, as xrandr --setmonitor makes them).
  for m in $DESKTOP_MONITORS; do
    name=${m%%:*} geom=${m#*:}
    w=${geom%%x*} rest=${geom#*x}
    h=${rest%%+*} pos=${rest#*+}
    x=${pos%%+*} y=${pos#*+}
    output=none
    if [ "${name#\*}" != "$name" ]; then output=screen primary="$x,$y,$w,$h"; fi
    # Millimetres as at 96 dpi.
    xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output" >/dev/null
  done
fi
export EVU_TEST_PRIMARY="$primary"
if [ -n "${DESKTOP_DPI:-}" ]; then echo "Xft.dpi: $DESKTOP_DPI" | xrdb -merge; fi
# The window manager's settings and the desktop's caches go to a folder of this run.
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
# No accessibility bus started on the window manager's behalf.
export NO_AT_BRIDGE=1
case "$wm" in
  # xfwm4 keeps its settings in a service on the session bus: it gets a bus of its own.
  xfwm4) setsid dbus-run-session -- "$wm" --compositor=off >"$home/wm.log" 2>&1 </dev/null & ;;
  *) setsid "$wm" >"$home/wm.log" 2>&1 </dev/null & ;;
esac
wm_pid=$!
# A test may stop the window manager for a while (a busy computer): its process group.
export EVU_TEST_WM_GROUP="$wm_pid"
if [ -n "${DESKTOP_PANEL:-}" ]; then
  setsid "$DESKTOP_PANEL" >"$home/panel.log" 2>&1 </dev/null &
  panel_pid=$!
fi
set +e
"$@"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then echo "--- $wm said:" >&2; cat "$home/wm.log" >&2; fi
exit "$rc"
