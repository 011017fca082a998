#!/usr/bin/env bash
# The manual pages render without a single warning, with man and with groff -ww, and say what a
# manual page says.
#   manpages_test.sh PAGE.1.gz...
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for page in "$@"; do
  echo "checking $page"
  warnings=$(zcat "$page" | groff -ww -man -Tutf8 -z 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff -ww warns about $page: $warnings"
  text=$(MANWIDTH=80 man --warnings -l "$page" 2>"${TMPDIR:-/tmp}/man.err.$$") ||
    fail "man -l $page failed: $(cat "${TMPDIR:-/tmp}/man.err.$$")"
  warnings=$(cat "${TMPDIR:-/tmp}/man.err.$$")
  rm -f "${TMPDIR:-/tmp}/man.err.$$"
  [ -z "$warnings" ] || fail "man -l warns about $page: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "SEE ALSO"; do
    grep -q "^$section" <<<"$text" || fail "$page has no $section"
  done
  grep -q -- "--version" <<<"$text" || fail "$page does not mention --version"
done
echo "manual pages render cleanly"
