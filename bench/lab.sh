#!/usr/bin/env bash
# The lab page in headless Chromium: its sweep of 100 depths as the lab opens and on all three
# tracks at dt 0.0005 s, computed and drawn, against the native tool's time for the same sweep's
# CSV and chart; and playback of the three tracks racing, in frames a second and the page's work
# per frame.
#   bench/lab.sh [ROUNDS]   (default 5; medians)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium
cycloid_build release >/dev/null
exec node bench/lab.mjs "$lab" build/release/trace/cycloid-trace "$@"
