#!/usr/bin/env bash
# Runs the program and two bare Qt frame loops side by side (one repainting its whole window each
# tick, one only the rectangles its discs left and entered), each on its own Xvfb display, and
# compares the CPU time they use over the same seconds of steady animation; then reports the
# intervals between their ticks, as seen in their calls to the X server.
# They share the machine's cores with their X servers, so a single measurement varies by a fair
# amount; it is taken in five rounds, each with the three started afresh, and the median ratio
# is the figure.
#   bench/cpu_ratio.sh [SECONDS]   (seconds per round, default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seconds=${1:-30}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}" xvfb xauth xdotool strace
cycloid_build release >/dev/null

source scripts/xvfb.sh

# CPU time of all the process's threads in nanoseconds, as the scheduler counts it (exact, unlike
# the tick-sampled figures of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f\n", sum}'; }

# The three share one core (their X servers the others): left to the scheduler, which program
# shares a core with which X server changes from run to run, and the figures with it.
pin=()
cores=$(nproc)
[ "$cores" -gt 1 ] && pin=(taskset -c $((cores - 1)))

# The program's run comes to rest after about 6 s, and then nothing moves and nothing is
# repainted; to measure animation, "Neustart" is clicked every 6 s, as in a lesson. Each bare
# loop gets the same click at the same place (which it ignores), so that all three handle the
# same input.
click_every_6s() {
  local display=$1 title=$2 wid
  wid=$(DISPLAY=$display xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  (
    while true; do
      DISPLAY=$display xdotool mousemove --window "$wid" 117 540 click 1 >/dev/null 2>&1
      sleep 6
    done
  ) &
  pids+=($!)
}

# Starts the three, each on a display of its own, and their clicks. Where one program's ticks
# fall between another's stays so for as long as they run, and it changes what each costs by a
# fair amount; so each round starts them afresh.
start_round() {
  round_from=${#pids[@]}
  start_on_xvfb program cycloid "${pin[@]}" build/release/view/cycloid
  program_display=$xvfb_display
  start_on_xvfb bare bareloop "${pin[@]}" build/release/bench/cycloid-bareloop
  bare_display=$xvfb_display
  start_on_xvfb damage bareloop-damage "${pin[@]}" build/release/bench/cycloid-bareloop --damage
  damage_display=$xvfb_display
  sleep 3  # start-up, first paints, the track picture kept
  click_every_6s "$program_display" '^Form1$'
  click_every_6s "$bare_display" '^bare loop$'
  click_every_6s "$damage_display" '^bare loop, damage only$'
}
end_round() {
  local pid
  local round=("${pids[@]:$round_from}")
  for pid in "${round[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${round[@]}" 2>/dev/null || true
  pids=("${pids[@]:0:$round_from}")
  rm -f "$work"/*.display
}

echo "CPU time over $seconds s of animation (30 ms ticks, the program restarted every 6 s), five rounds:"
full_ratios=()
damage_ratios=()
for round in 1 2 3 4 5; do
  start_round
  p0=$(cpu_ns "$program") b0=$(cpu_ns "$bare") d0=$(cpu_ns "$damage")
  sleep "$seconds"
  p1=$(cpu_ns "$program") b1=$(cpu_ns "$bare") d1=$(cpu_ns "$damage")
  read -r full partial < <(awk -v p=$((p1 - p0)) -v b=$((b1 - b0)) -v d=$((d1 - d0)) \
    -v s="$seconds" -v r="$round" 'BEGIN {
    printf "  round %d: cycloid %.3f s (%.1f %% of a core), bare loop %.3f s (%.1f %%), damage-only bare loop %.3f s (%.1f %%)\n",
      r, p / 1e9, 100 * p / 1e9 / s, b / 1e9, 100 * b / 1e9 / s, d / 1e9, 100 * d / 1e9 / s > "/dev/stderr"
    printf "%.2f %.2f\n", (b > 0 ? p / b : 0), (d > 0 ? p / d : 0)
  }')
  full_ratios+=("$full")
  damage_ratios+=("$partial")
  [ "$round" -lt 5 ] && end_round
done 2>&1
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
echo "median ratio to the full-repaint bare loop: $(median "${full_ratios[@]}")"
echo "median ratio to the damage-only bare loop:  $(median "${damage_ratios[@]}")"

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
tick_intervals "$damage" "damage only"
