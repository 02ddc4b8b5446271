#!/usr/bin/env bash
# Builds Zentipo (installing what the build needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTIPO_TESTS=OFF >/dev/null
cmake --build build/release --target zentipo
exec build/release/src/zentipo
