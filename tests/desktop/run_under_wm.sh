#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own with a window manager.
#   run_under_wm.sh WM WIDTHxHEIGHT PROGRAM [ARGS...]
# WM is the window manager's command (openbox, xfwm4, metacity, icewm). Both are ended
# when the program ends.
set -euo pipefail
wm=$1 size=$2
shift 2
for tool in Xvfb "$wm"; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh test installs it)" >&2; exit 1; }
done
home=$(mktemp -d)
cleanup() {
  # The window manager runs in a process group of its own, with what it started.
  [ -n "${wm_pid:-}" ] && kill -- "-$wm_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
# The server picks a free display number and writes it to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -dpi 96 2>"$home/xvfb.log")
x_pid=$!
read -r -t 20 number <&3 || { echo "Xvfb did not start:" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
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
set +e
"$@"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then echo "--- $wm said:" >&2; cat "$home/wm.log" >&2; fi
exit "$rc"
