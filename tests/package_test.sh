#!/usr/bin/env bash
# Checks the Debian package as a user meets it: lintian finds no error, it holds the programs,
# their manual pages, the desktop entry, the icon and the metadata; installed with apt-get the
# programs run, and removing it takes them away again. Where installing is not possible (no
# root, no sudo), the package is unpacked into a throw-away folder and run from there.
#   package_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "lintian $deb"
findings=$(lintian --info --fail-on error --allow-root "$deb") || fail "lintian found errors: $findings"
# The programs are built with Debian's hardening flags.
if grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' <<<"$findings"; then
  fail "lintian says the programs are not hardened"
fi

contents=$(dpkg-deb -c "$deb")
for path in usr/bin/cycloid usr/bin/cycloid-trace usr/share/man/man1/cycloid.1.gz \
  usr/share/man/man1/cycloid-trace.1.gz usr/share/applications/org.cycloid.cycloid.desktop \
  usr/share/icons/hicolor/scalable/apps/org.cycloid.cycloid.svg \
  usr/share/metainfo/org.cycloid.cycloid.metainfo.xml usr/share/doc/cycloid/copyright \
  usr/share/cycloid/cycloid.html usr/share/cycloid/lab.html \
  usr/share/applications/org.cycloid.lab.desktop; do
  grep -q " \./$path\$" <<<"$contents" || fail "the package has no $path"
done
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "the package is not in section science"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependencies found by dpkg-shlibdeps"

# Runs the installed programs under $1 (/ for the machine).
check_installed() {
  local root=$1
  "$root/usr/bin/cycloid-trace" --summary | grep -q 'theory with damping 0.335 /s: 2.1609 s' ||
    fail "the installed cycloid-trace --summary"
  [ "$("$root/usr/bin/cycloid" --version)" = "cycloid 1.0.0" ] || fail "the installed cycloid --version"
  # The lab's desktop entry is valid and opens the installed page.
  local entry=$root/usr/share/applications/org.cycloid.lab.desktop page
  desktop-file-validate "$entry" || fail "desktop-file-validate finds fault with the lab's entry"
  page=$(sed -n 's/^Exec=xdg-open //p' "$entry")
  [ -n "$page" ] && grep -q '<title>Cycloid lab' "$root$page" ||
    fail "the lab's entry does not open the installed lab.html ($page)"
}

sudo=()
[ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null && sudo=(sudo); }
if [ "$(id -u)" -eq 0 ] || [ ${#sudo[@]} -gt 0 ]; then
  echo "installing with apt-get"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1 ||
    fail "apt-get could not install the package"
  check_installed ""
  man -w cycloid-trace >/dev/null || fail "man does not find cycloid-trace(1)"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cycloid >/dev/null 2>&1
  [ ! -e /usr/bin/cycloid ] && [ ! -e /usr/share/man/man1/cycloid.1.gz ] ||
    fail "removing the package left its files"
else
  echo "no root and no sudo: unpacking into a throw-away folder instead of installing"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  check_installed "$root"
fi
echo "package test passed"
