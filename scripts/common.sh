# Shared by run.sh and test.sh: install what is missing, then configure and build a preset.

# Packages a fresh Debian or Ubuntu machine needs to build and run the project, and to test it:
# window tests run the real program on Xvfb, bare and under openbox, and on weston (Wayland).
# The program loads Qt's platform plugins (X11 and Wayland) and its SVG icon engine at run time;
# the theory is integrated with Boost's header-only Odeint, and fmt's header-only Dragonbox writes
# the web pages' numbers.
CYCLOID_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libxcb1-dev libgif-dev libgtest-dev
  libboost-dev libfmt-dev libbenchmark-dev help2man fonts-dejavu-core qt6-qpa-plugins qt6-wayland libqt6svg6)
CYCLOID_PACKAGE_PACKAGES=("${CYCLOID_BUILD_PACKAGES[@]}" dpkg-dev lintian)
CYCLOID_TEST_PACKAGES=("${CYCLOID_PACKAGE_PACKAGES[@]}" xvfb xauth x11-utils xdotool openbox
  wmctrl weston locales imagemagick man-db groff-base desktop-file-utils appstream)

# Installs those of the named Debian packages that are missing, without the packages they merely
# recommend: one line on the terminal, apt's own output in build/install.log.
cycloid_install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them with:  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
      echo "(as root, without sudo: apt-get install -y --no-install-recommends ${missing[*]})" >&2
      exit 1
    fi
  fi
  mkdir -p build
  local log=$PWD/build/install.log
  echo "Installing ${#missing[@]} packages: ${missing[*]} (apt's output: build/install.log)" >&2
  {
    echo "== $(date '+%F %T') apt-get install ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
      "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
  } >>"$log" 2>&1 || {
    echo "Could not install ${missing[*]}; the last lines of build/install.log:" >&2
    tail -n 15 "$log" >&2
    exit 1
  }
}

# Configures the preset on first use (and whenever CMake sees a reason), then builds what changed.
cycloid_build() {
  local preset=$1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || return 1
  fi
  cmake --build --preset "$preset" || return 1
}

# The web page: Emscripten, whose tools need Debian's acorn module on Node's module path; its
# tests run in Node and drive Debian's Chromium, Firefox ESR and WebKitGTK.
CYCLOID_WEB_PACKAGES=(cmake ninja-build emscripten node-acorn libboost-dev libfmt-dev)
# The three engines the pages are tested in; WebKitGTK's needs a display (xvfb-run), and its
# run under a German locale the locale's sources (locales).
CYCLOID_WEB_TEST_PACKAGES=("${CYCLOID_WEB_PACKAGES[@]}" chromium firefox-esr webkit2gtk-driver
  xvfb xauth locales)
# Node.js and npm may come from elsewhere than Debian (NodeSource, say); install them only when
# there are none.
cycloid_node_packages() {
  command -v node >/dev/null && command -v npm >/dev/null || echo nodejs npm
}

# The test drivers' npm packages, exactly as the lock file pins them.
cycloid_npm_install() {
  if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error) >&2
  fi
}
