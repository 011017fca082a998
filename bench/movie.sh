#!/usr/bin/env bash
# How long cycloid-trace takes to film the default run as a GIF, and how large the file is.
#   bench/movie.sh [RUNS]   (default 5; the figure is the median)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}"
cycloid_build release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  build/release/trace/cycloid-trace --movie "$work/run.gif"
  end=$(date +%s%N)
  times+=($((end - start)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
awk -v ns="$median" -v bytes="$(stat -c %s "$work/run.gif")" -v runs="$runs" 'BEGIN {
  printf "cycloid-trace --movie run.gif (301 frames): %.2f s (median of %d), %.0f KB\n",
    ns / 1e9, runs, bytes / 1024
}'
