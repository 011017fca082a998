#!/usr/bin/env bash
# Builds the program if needed and runs it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

cycloid_install_missing "${CYCLOID_BUILD_PACKAGES[@]}"
cycloid_build release >&2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Built: build/release/view/cycloid; the headless tool is build/release/trace/cycloid-trace." >&2
  exit 1
fi
exec build/release/view/cycloid "$@"
