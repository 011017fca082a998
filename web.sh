#!/usr/bin/env bash
# Builds the two self-contained web pages, the demonstration and the lab, and prints where they
# are.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# shellcheck disable=SC2046
cycloid_install_missing "${CYCLOID_WEB_PACKAGES[@]}" $(cycloid_node_packages)
cycloid_npm_install
cycloid_build web >&2
echo "$PWD/build/web/web/cycloid.html"
echo "$PWD/build/web/web/lab.html"
