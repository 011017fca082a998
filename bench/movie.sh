#!/usr/bin/env bash
# How long cycloid-trace takes to film a run as a GIF, per frame, how large the file is and the
# most memory it took: the default run, a wild one whose frames change over most of the picture,
# and lesson movies of the V swing over the longest run a setting allows, whose balls pass the
# lowest point over a million times each where the strongest gravity swings them.
#   bench/movie.sh [RUNS]   (default 5; the figure is the median; the others are filmed once)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}" time
cycloid_build release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# film RUNS FRAMES ARGUMENTS...: the median time of RUNS films of the run the arguments make, and
# the peak memory of the last.
film() {
  local count=$1 frames=$2
  shift 2
  local times=() start end
  for _ in $(seq "$count"); do
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/peak" build/release/trace/cycloid-trace --movie "$work/run.gif" "$@"
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((count + 1) / 2))p")
  awk -v ns="$median" -v bytes="$(stat -c %s "$work/run.gif")" -v runs="$count" \
    -v frames="$frames" -v peak="$(tail -n 1 "$work/peak")" \
    -v what="cycloid-trace --movie run.gif $*" 'BEGIN {
    printf "%s (%d frames): %.2f s (median of %d), %.2f ms a frame, %.0f KB, %.0f MB at most\n",
      what, frames, ns / 1e9, runs, ns / 1e6 / frames, bytes / 1024, peak / 1024
  }'
}
film "$runs" 301
film 1 20000 --dt 1 --steps 19999
# The V swing's lesson over 9,999,999 steps: the time follows the frames, 1,000 to 20,000 (the
# most a movie may have), whatever the steps and the passes through the lowest point.
for every in 10000 2500 500; do
  film 1 $((9999999 / every + 1)) --swing --movie-style lesson --track incline --steps 9999999 \
    --movie-every "$every"
done
# The fullest charts a lesson draws: undamped under 1000 m/s^2, every ball passes the lowest point
# some 1.4 million times, and each curve keeps all the points its chart's width may hold.
film 1 20000 --swing --movie-style lesson --track incline --gravity 1000 --damping 1 \
  --steps 9999999 --movie-every 500
