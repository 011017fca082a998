#!/usr/bin/env bash
# Runs the real program on a Wayland compositor (weston, headless), in a session without X: the
# window opens natively, tells the compositor its title and its desktop entry, and animates.
#   window_wayland.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/xvfb.sh"  # $work, and $pids ended on exit
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=cycloid-test --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/cycloid-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/cycloid-test" ] || fail "weston did not start: $(cat "$work/weston.log")"

# A Wayland session as a desktop sets it up: no X display, the platform left to Qt.
env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=cycloid-test \
  WAYLAND_DEBUG=client "$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
sleep 3
kill -0 "$app" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$work/program.log" | head)"
kill "$app"
grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$work/program.log" ||
  fail "no window titled Form1 on the compositor"
grep -q 'set_app_id("org.cycloid.cycloid")' "$work/program.log" ||
  fail "the window does not name its desktop entry"
frames=$(grep -c 'wl_surface@[0-9]*\.commit' "$work/program.log" || true)
echo "window on Wayland: titled Form1, app id org.cycloid.cycloid, $frames frames in 3 s"
[ "$frames" -ge 30 ] || fail "the window does not animate ($frames frames)"
