#!/usr/bin/env bash
# Peak memory of the program and of the bare Qt frame loop when their windows are made huge: the
# window's own picture grows with its size in both; what the program keeps besides should not.
#   bench/peak_memory.sh [WIDTHxHEIGHT]   (default 16000x16000)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

size=${1:-16000x16000}
[[ "$size" =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]] || { echo "usage: $0 [WIDTHxHEIGHT]" >&2; exit 2; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}" xvfb xauth xdotool
cycloid_build release >/dev/null

source scripts/xvfb.sh

peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# Starts the program on a display of its own, makes its window huge, lets it paint a few seconds
# and puts its peak resident memory in kB into the variable named $1.
measure() {
  local -n peak_out=$1
  local name=$2 title=$3 pid
  shift 3
  start_on_xvfb pid "$name" "$@"
  local wid
  wid=$(DISPLAY=$xvfb_display timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  sleep 1
  DISPLAY=$xvfb_display xdotool windowsize "$wid" "$width" "$height"
  # A paint of a huge window takes seconds: wait until the peak has stood still for a while.
  local last=0 still=0
  for _ in $(seq 120); do
    sleep 1
    local now
    now=$(peak_kb "$pid")
    if [ "$now" -eq "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$now
    [ "$still" -ge 5 ] && break
  done
  kill -0 "$pid" || { echo "$name died" >&2; exit 1; }
  peak_out=$(peak_kb "$pid")
  kill "$pid"
}

measure program cycloid '^Form1$' build/release/view/cycloid
measure bare bareloop '^bare loop$' build/release/bench/cycloid-bareloop
awk -v p="$program" -v b="$bare" -v s="$size" 'BEGIN {
  printf "peak resident memory with a %s window: cycloid %.0f MB, bare Qt loop %.0f MB, ratio %.2f\n",
    s, p / 1024, b / 1024, p / b
}'
