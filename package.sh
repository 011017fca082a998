#!/usr/bin/env bash
# Builds the Debian package of the program and the trace tool, and prints where it is.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

cycloid_install_missing "${CYCLOID_PACKAGE_PACKAGES[@]}"
cycloid_build release >&2
rm -f build/release/cycloid_*.deb
cpack --preset package >&2
ls "$PWD"/build/release/cycloid_*.deb
