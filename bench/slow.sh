#!/usr/bin/env bash
# The lab on the school's slowest laptop: at 1366 × 768 with three tracks, how soon it is ready
# and how it plays in headless Chromium slowed by DevTools' CPU throttling (1×, 4× and 6×), and
# unthrottled in Firefox ESR and WebKitGTK; then the sweeps and the 100,000-step CSV files
# against the tool's time (bench/lab.mjs). Medians of ROUNDS fresh pages each.
#   bench/slow.sh [ROUNDS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

rounds=${1:-5}
lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium firefox-esr webkit2gtk-driver xvfb xauth
cycloid_npm_install
cycloid_build release >/dev/null
node bench/slow.mjs "$lab" "$rounds" 4 1 4 6
LANG=C.UTF-8 LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1600x1200x24" \
  node bench/ready.mjs "$lab" "$rounds" firefox webkit
node bench/lab.mjs "$lab" build/release/trace/cycloid-trace "$rounds"
