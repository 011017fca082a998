#!/usr/bin/env bash
# Builds and runs every test, in the release build and under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

cycloid_install_missing "${CYCLOID_TEST_PACKAGES[@]}"
for preset in release asan; do
  echo "== $preset"
  cycloid_build "$preset"
  ctest --preset "$preset"
done
