#!/usr/bin/env bash
# How a link with many keys opens the lab and switches its language in headless Chromium: from
# the navigation to the first frame with the controls and the scene drawn, and the language
# switch's own task, for the lab's own link and for links of thousands of unknown keys.
#   bench/link.sh [ROUNDS] [KEYS...]   (default 5 rounds; 20000 and 60000 keys; medians)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

lab=$(./web.sh | tail -n 1)
cycloid_install_missing chromium
exec node bench/link.mjs "$lab" "$@"
