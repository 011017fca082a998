#!/usr/bin/env bash
# How soon cycloid-trace stops when the reader of its output goes away, with SIGPIPE ignored
# (the write fails and the tool reports it) and with SIGPIPE as usual (the signal ends it), on a
# run of 10,000,000 steps that takes about 20 s to write in full.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}"
cycloid_build release >/dev/null

tool=build/release/trace/cycloid-trace
for mode in ignored default; do
  trap_pipe=""
  [ "$mode" = ignored ] && trap_pipe="trap '' PIPE;"
  start=$(date +%s%N)
  status=$(bash -c "$trap_pipe \"$tool\" --steps 10000000 2>/dev/null | head -n 1 >/dev/null; echo \${PIPESTATUS[0]}")
  end=$(date +%s%N)
  awk -v m="$mode" -v s="$status" -v ns=$((end - start)) \
    'BEGIN { printf "SIGPIPE %-8s exit status %3d after %.3f s\n", m, s, ns / 1e9 }'
done
