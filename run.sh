#!/usr/bin/env bash
# Builds the program if needed and runs it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

cycloid_install_missing "${CYCLOID_PACKAGES[@]}"
cycloid_build release >&2
exec build/release/trace/cycloid-trace --summary "$@"
