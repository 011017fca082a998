#!/usr/bin/env bash
# The lab's longest main-thread task in headless Chromium under each input a class gives it:
# opening it, switching its language, resizing the window, dragging a ball, switching to three
# tracks and to the swing, the whole run's charts, a sweep and a language switch beside one, the
# PNG, playing the incline's swing to 50 s, making its GIF there, and switching the language
# during a CSV.
#   bench/longtasks.sh [ROUNDS] [SCENARIO...]   (default 3 rounds, every scenario; medians)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium
exec node bench/longtasks.mjs "$lab" "$@"
