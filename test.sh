#!/usr/bin/env bash
# Builds and runs every test: the release build, the same under AddressSanitizer and UBSan, the
# web pages (their simulation under Node, the pages in Chromium), both pages in each of the three
# browser engines (a row each) and the Debian package. Every stage runs even when one before it
# failed; the run ends with a table of the stages and one line of totals, and exits non-zero when
# anything failed.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# shellcheck disable=SC2046
cycloid_install_missing "${CYCLOID_TEST_PACKAGES[@]}" "${CYCLOID_WEB_TEST_PACKAGES[@]}" \
  $(cycloid_node_packages) || exit 1

# Qt wants a private runtime folder; the test processes share one of their own.
XDG_RUNTIME_DIR=$(mktemp -d) || exit 1
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

stages=(release asan web chromium firefox webkit package)
declare -A passed failed took built
run_start=$SECONDS

duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# Runs ctest for a preset (with ctest's further options) as a stage; its counts land in
# passed/failed (a ctest that ran nothing, or that could not run at all, counts as one failure).
run_ctest() {
  local stage=$1 preset=$2 log=build/$2/ctest-$1.log summary
  shift 2
  ctest --preset "$preset" "$@" 2>&1 | tee "$log"
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    local total fails
    fails=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    passed[$stage]=$((total - fails))
    failed[$stage]=$fails
  else
    passed[$stage]=0
    failed[$stage]=1
  fi
}

run_stage() {
  local stage=$1 start=$SECONDS
  passed[$stage]=0
  failed[$stage]=0
  rm -f build/*/ctest-"$stage".log
  echo "== $stage (the run so far: $(duration $((SECONDS - run_start))))"
  case $stage in
    release | asan)
      if cycloid_build "$stage"; then
        built[$stage]=yes
        echo "-- $stage built in $(duration $((SECONDS - start))); testing"
        run_ctest "$stage" "$stage"
      else
        echo "FAIL: the $stage build failed" >&2
        failed[$stage]=1
      fi
      ;;
    web)
      # Its tests compare runs with the release build's.
      if [ "${built[release]:-}" != yes ]; then
        echo "FAIL: the web stage needs the release build, which failed" >&2
        failed[$stage]=1
      elif ! cycloid_npm_install; then
        echo "FAIL: npm ci in web/ failed" >&2
        failed[$stage]=1
      elif cycloid_build web; then
        built[web]=yes
        echo "-- web built in $(duration $((SECONDS - start))); testing"
        run_ctest web web --label-exclude engine
      else
        echo "FAIL: the web build failed" >&2
        failed[$stage]=1
      fi
      ;;
    chromium | firefox | webkit)
      if [ "${built[web]:-}" != yes ]; then
        echo "FAIL: the $stage stage needs the web build, which failed" >&2
        failed[$stage]=1
      else
        run_ctest "$stage" web --tests-regex "^engine\\.$stage"
      fi
      ;;
    package)
      local deb
      if [ "${built[release]:-}" != yes ]; then
        echo "FAIL: the package stage needs the release build, which failed" >&2
        failed[$stage]=1
      elif deb=$(./package.sh) && tests/package_test.sh "$deb"; then
        passed[$stage]=1
      else
        failed[$stage]=1
      fi
      ;;
  esac
  took[$stage]=$((SECONDS - start))
}

for stage in "${stages[@]}"; do run_stage "$stage"; done

# What failed, again at the end, where a log cut short in the middle still shows it: ctest's
# failed tests and the browser tests' failed checks, from each stage's log.
for stage in "${stages[@]}"; do
  for log in build/*/ctest-"$stage".log; do
    [ -f "$log" ] || continue
    grep -E '\*\*\*(Failed|Timeout|Exception)|^ *FAIL ' "$log" | head -n 40 |
      sed "s/^/[$stage] /" || true
  done
done

total_passed=0 total_failed=0
echo
printf '%-10s %7s %7s %9s\n' stage passed failed time
for stage in "${stages[@]}"; do
  printf '%-10s %7d %7d %9s\n' "$stage" "${passed[$stage]}" "${failed[$stage]}" \
    "$(duration "${took[$stage]}")"
  total_passed=$((total_passed + passed[$stage]))
  total_failed=$((total_failed + failed[$stage]))
done
printf '%-10s %7d %7d %9s\n' total "$total_passed" "$total_failed" \
  "$(duration $((SECONDS - run_start)))"
echo
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
