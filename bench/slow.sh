#!/usr/bin/env bash
# The lab on a slow machine: ready time, frames, long tasks and the main thread's busy share while
# three tracks play at 1366 × 768, in headless Chromium slowed by DevTools' CPU throttling.
#   bench/slow.sh [ROUNDS] [SECONDS] [RATE...]   (default 5 rounds of 4 s at 1×, 4× and 6×)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium
cycloid_npm_install
exec node bench/slow.mjs "$lab" "$@"
