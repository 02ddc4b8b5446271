#!/usr/bin/env bash
# Builds the Debian package of Zentipo from a Release build (installing what it needs):
# build/paquete/zentipo_<version>_<arch>.deb (the only one there), whose path it prints last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh paquete
jobs=$(nproc)

# Debian's own hardening flags (stack protector, fortified functions, read-only relocations,
# immediate binding), as a package built by Debian's tools would get them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B build/paquete -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTIPO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/paquete -j "$jobs"
rm -f build/paquete/zentipo_*.deb
(cd build/paquete && cpack -G DEB >/dev/null)
ls build/paquete/zentipo_*.deb
