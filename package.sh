#!/usr/bin/env bash
# Builds the Debian package of the program, the trace tool and the two web pages, and prints where
# it is.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# shellcheck disable=SC2046
cycloid_install_missing "${CYCLOID_PACKAGE_PACKAGES[@]}" "${CYCLOID_WEB_PACKAGES[@]}" \
  $(cycloid_node_packages)
cycloid_npm_install
cycloid_build web >&2
cycloid_build release >&2
rm -f build/release/cycloid_*.deb
cpack --preset package >&2
ls "$PWD"/build/release/cycloid_*.deb
