#!/usr/bin/env bash
# The demonstration page's main-thread time against a bare canvas page's, in headless Chromium.
#   bench/page_cpu.sh [ROUNDS] [SECONDS]   (default 5 rounds of 12 s each; the median ratio)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# web.sh prints the demonstration page's path, then the lab's (sed reads both, so that web.sh is
# never cut off mid-write).
page=$(./web.sh | sed -n 1p)
cycloid_install_missing chromium
cycloid_npm_install
exec node bench/page_cpu.mjs "$page" bench/bare_page.html "$@"
