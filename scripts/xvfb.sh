# Shared by the window tests and the benchmarks: display servers of their own, and clean-up.
# Sourcing it makes a scratch folder $work and ends every process in $pids on exit.

work=$(mktemp -d)
pids=()
xvfb_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

# Starts an Xvfb server on a free display and puts its name (":N") in $xvfb_display; a display
# of its own keeps runs side by side from meeting. Not to be called in a subshell, which would
# keep the server's process id from $pids.
xvfb_start() {
  local name=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$name.display" \
    2>"$work/$name.xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$name.display" ] && break; sleep 0.05; done
  [ -s "$work/$name.display" ] || { echo "Xvfb did not start: $(cat "$work/$name.xvfb.log")" >&2; return 1; }
  xvfb_display=":$(cat "$work/$name.display")"
}

# Starts a program ($3...) on a display of its own named $2; its process id lands in the variable
# named $1.
start_on_xvfb() {
  local -n pid_out=$1
  local name=$2
  shift 2
  xvfb_start "$name"
  DISPLAY=$xvfb_display "$@" >/dev/null 2>&1 &
  pid_out=$!
  pids+=($pid_out)
}
