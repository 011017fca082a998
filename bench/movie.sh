#!/usr/bin/env bash
# How long cycloid-trace takes to film a run as a GIF, per frame, and how large the file is: the
# default run, and a wild one whose frames change over most of the picture.
#   bench/movie.sh [RUNS]   (default 5; the figure is the median; the wild run is filmed once)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}"
cycloid_build release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# film RUNS FRAMES ARGUMENTS...: the median time of RUNS films of the run the arguments make.
film() {
  local count=$1 frames=$2
  shift 2
  local times=() start end
  for _ in $(seq "$count"); do
    start=$(date +%s%N)
    build/release/trace/cycloid-trace --movie "$work/run.gif" "$@"
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((count + 1) / 2))p")
  awk -v ns="$median" -v bytes="$(stat -c %s "$work/run.gif")" -v runs="$count" \
    -v frames="$frames" -v what="cycloid-trace --movie run.gif $*" 'BEGIN {
    printf "%s (%d frames): %.2f s (median of %d), %.2f ms a frame, %.0f KB\n",
      what, frames, ns / 1e9, runs, ns / 1e6 / frames, bytes / 1024
  }'
}
film "$runs" 301
film 1 20000 --dt 1 --steps 19999
