#!/bin/sh
# Runs a command under a German locale, de_DE.UTF-8: the system's, or one made from Debian's
# locale sources (the locales package) in a folder of the run's own where the system has none.
#   german_locale.sh COMMAND [ARGS...]
set -eu
made=
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  made=$(mktemp -d)
  trap 'rm -rf "$made"' EXIT
  localedef -i de_DE -f UTF-8 "$made/de_DE.UTF-8"
  export LOCPATH="$made"
fi
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de_DE
"$@"
