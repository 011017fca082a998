#!/usr/bin/env bash
# Builds and runs every test: the release build, the same under AddressSanitizer and UBSan, and
# the web page (its simulation under Node, the page in Chromium).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# shellcheck disable=SC2046
cycloid_install_missing "${CYCLOID_TEST_PACKAGES[@]}" "${CYCLOID_WEB_TEST_PACKAGES[@]}" \
  $(cycloid_node_packages)
cycloid_npm_install
# The web build compares its runs with the release build's, so that one comes first.
for preset in release asan web; do
  echo "== $preset"
  cycloid_build "$preset"
  ctest --preset "$preset"
done
echo "== package"
tests/package_test.sh "$(./package.sh)"
