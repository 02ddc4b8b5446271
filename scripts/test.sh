#!/usr/bin/env bash
# Builds Zentipo and runs every test (installing what they need). Tests run on Qt's
# offscreen platform; suites that need real keyboard input start their own X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "== build and unit tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTIPO_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
