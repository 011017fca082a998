#!/usr/bin/env bash
# How soon the lab is ready (controls and scene drawn, from the navigation) in Chromium, Firefox
# ESR and WebKitGTK, each round in a fresh page, under the C locale.
#   bench/ready.sh [ROUNDS] [ENGINE...]   (default 5 rounds, all three engines; medians)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium firefox-esr webkit2gtk-driver xvfb xauth
export LANG=C.UTF-8 LC_ALL=C.UTF-8
exec xvfb-run -a -s "-screen 0 1600x1200x24" node bench/ready.mjs "$lab" "$@"
