#!/usr/bin/env bash
# Builds the demonstration as one self-contained web page and prints where it is.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# shellcheck disable=SC2046
cycloid_install_missing "${CYCLOID_WEB_PACKAGES[@]}" $(cycloid_node_packages)
cycloid_build web >&2
echo "$PWD/build/web/web/cycloid.html"
