#!/usr/bin/env bash
# Runs the program and a bare Qt frame loop side by side, each on its own Xvfb display, and
# compares the CPU time they use over the same seconds of steady animation; then reports the
# intervals between their ticks, as seen in their calls to the X server.
# The two share the machine's cores with their X servers, so a single measurement varies by a
# fair amount; it is taken in three rounds and the median ratio is the figure.
#   bench/cpu_ratio.sh [SECONDS]   (seconds per round, default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seconds=${1:-20}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}" xvfb xauth strace
cycloid_build release >/dev/null

source scripts/xvfb.sh

# CPU time of all the process's threads in nanoseconds, as the scheduler counts it (exact, unlike
# the tick-sampled figures of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {printf "%d\n", sum}'; }

start_on_xvfb program cycloid build/release/view/cycloid
start_on_xvfb bare bareloop build/release/bench/cycloid-bareloop
sleep 3  # start-up, first paints, the track picture kept

echo "CPU time over $seconds s of steady animation (30 ms ticks), three rounds:"
ratios=()
for round in 1 2 3; do
  p0=$(cpu_ns "$program") b0=$(cpu_ns "$bare")
  sleep "$seconds"
  p1=$(cpu_ns "$program") b1=$(cpu_ns "$bare")
  ratio=$(awk -v p=$((p1 - p0)) -v b=$((b1 - b0)) -v s="$seconds" -v r="$round" 'BEGIN {
    printf "  round %d: cycloid %.3f s (%.1f %% of a core), bare Qt loop %.3f s (%.1f %%), ratio %.2f\n",
      r, p / 1e9, 100 * p / 1e9 / s, b / 1e9, 100 * b / 1e9 / s, p / b > "/dev/stderr"
    printf "%.2f\n", p / b
  }')
  ratios+=("$ratio")
done 2>&1
echo "median ratio: $(printf '%s\n' "${ratios[@]}" | sort -n | sed -n 2p)"

# A tick wakes the GUI thread, which paints and writes to the X server: the first write after a
# quiet gap of 10 ms or more starts a tick.
tick_intervals() {
  local pid=$1 name=$2
  timeout 5 strace -tt -e trace=writev -p "$pid" -o "$work/$name.strace" 2>/dev/null || true
  awk -v pid="$pid" '
    $0 ~ /writev\(/ {
      split($1, t, ":"); now = (t[1] * 3600 + t[2] * 60 + t[3]) * 1000
      if (last == "" || now - last >= 10) { if (start != "") d[n++] = now - start; start = now }
      last = now
    }
    END { for (i = 0; i < n; i++) print d[i] }' "$work/$name.strace" | sort -n |
    awk -v name="$name" '{ d[NR] = $1 }
      END {
        if (NR == 0) { print "  " name ": no ticks seen"; exit }
        printf "  %-14s median %5.1f ms, worst %5.1f ms over %d ticks\n", name, d[int((NR + 1) / 2)], d[NR], NR
      }'
}
echo "tick intervals (5 s each, under strace):"
tick_intervals "$program" cycloid
tick_intervals "$bare" "bare Qt loop"
