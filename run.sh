#!/usr/bin/env bash
# Builds the program if needed and runs it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}"
cycloid_build release >&2
exec build/release/view/cycloid "$@"
