#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Zentipo needs, when any is
# missing. Usage: scripts/deps.sh run|test|paquete
set -euo pipefail

build_pkgs=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite
            qt6-charts-dev
            libx11-dev fonts-liberation2 qt6-translations-l10n librsvg2-bin)
# Qt Charts' CMake files need Qt OpenGL's, which Debian 12's qt6-charts-dev does not pull in
build_pkgs+=(libqt6opengl6-dev)
# the Spanish word list the course's lessons take their words from, at build time
build_pkgs+=(wspanish)
# the classroom: Qt's PostgreSQL driver, and the desktop's password store for its password
build_pkgs+=(libqt6sql6-psql qtkeychain-qt6-dev)
# the Debian package: cpack finds the libraries the program links with file and dpkg-shlibdeps
paquete_pkgs=(dpkg-dev file)
test_pkgs=(xvfb xauth xdotool x11-xkb-utils imagemagick libbenchmark-dev pulseaudio pulseaudio-utils
           x11-utils x11-xserver-utils xclip dbus-x11 at-spi2-core python3-pyatspi)

# the classroom's tests start a PostgreSQL server of their own, with a certificate of
# their own made by openssl
test_pkgs+=(postgresql openssl)

# libFuzzer: clang, and the runtime Debian 12 packs apart from it
test_pkgs+=(clang libclang-rt-14-dev)
# static checks
test_pkgs+=(clang-tidy)
# the end-to-end suite on Wayland: Debian's weston (headless backend), Qt's Wayland plugin for
# the program under test only (the package does not depend on it), and libweston's headers
# for the compositor module that types on the Spanish keymap
test_pkgs+=(weston qt6-wayland libweston-10-dev pkgconf)
# checks of the package and of its menu entry and metadata
test_pkgs+=("${paquete_pkgs[@]}" lintian desktop-file-utils appstream)

case "${1:-run}" in
  run) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  paquete) wanted=("${build_pkgs[@]}" "${paquete_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|paquete" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
