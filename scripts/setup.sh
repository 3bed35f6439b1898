#!/usr/bin/env bash
# Installs, through apt-get, the Debian packages that vorla needs. Installs
# only what is missing; needs root (or sudo) and the network only when
# something is missing.
#
#   setup.sh run    what building, running and packaging the Linux program
#                   needs
#   setup.sh web    what building the page (vorla.html) needs
#   setup.sh test   all of that and what the tests, the benchmarks, CI and
#                   the Windows cross build need (the default)
set -euo pipefail

group=${1:-test}

run_packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-wayland libgl-dev libxkbcommon-dev
  libfontconfig-dev
  libwayland-dev libxcb1-dev fonts-dejavu-core
  # cpack's Debian package: dpkg-shlibdeps finds its dependencies, and file
  # tells it which of its files are programs.
  dpkg-dev file
)
# The page: Debian's Emscripten (node comes with the machine).
web_packages=(
  build-essential cmake ninja-build git emscripten
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  clang clang-tidy clang-format
  xvfb xdotool x11-utils x11-apps imagemagick libx11-dev libxtst-dev
  # The end-to-end tests' CLIPBOARD: text put there and read back.
  xclip
  xauth procps
  x11-xserver-utils x11-xkb-utils openbox weston xwayland
  desktop-file-utils appstream appstream-compose llvm
  # The accessibility tests: a session bus, the accessibility bus, libatspi
  # for the tests' own client, and the Orca screen reader.
  dbus at-spi2-core libatspi2.0-dev gir1.2-atspi-2.0 python3-pyatspi orca
  # The Debian package's review.
  lintian
  # The Windows cross build: mingw-w64 with the posix thread model, and
  # GoogleTest's sources to build it with.
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  googletest
  # Its tests run under 64-bit Wine. 32-bit Wine (wine32:i386) is not
  # installed: its loader is a 32-bit Linux program, which kernels without
  # ia32 emulation, such as those of this project's machines, cannot start.
  wine wine64
  # Its installer (cpack's NSIS generator runs makensis); what the package
  # tests read the installer's files and the Start-menu shortcut with.
  nsis p7zip-full liblnk-utils
  # The page's tests drive it in headless Chromium (its unit tests run under
  # the machine's own Node.js: Debian's nodejs would conflict with it).
  chromium
)

case "$group" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|web|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  echo "setup: run this script as root, or install them by hand" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq; then
  echo "setup: apt-get update failed: is the network or the package mirror reachable?" >&2
  exit 1
fi
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "setup: done"
