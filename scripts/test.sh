#!/usr/bin/env bash
# Builds Zentipo and runs every test (installing what they need). Tests run on Qt's
# offscreen platform; suites that need real keyboard input start their own X server.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage says how long it took, so that a slow CI run tells where its time went.
etapa() {
  [ -z "${etapa_nombre:-}" ] || echo "   (${etapa_nombre}: $((SECONDS - etapa_inicio)) s)"
  etapa_nombre=$1
  etapa_inicio=$SECONDS
  [ -z "$1" ] || echo "== $1"
}
trap 'etapa ""' EXIT
scripts/deps.sh test
jobs=$(nproc)

# No room of the source includes one above it, and no two units need each other.
etapa "rooms"
python3 scripts/salas.py

etapa "build and unit tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTIPO_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# Static checks of our own sources (.clang-tidy); every warning fails the run.
etapa "clang-tidy"
run-clang-tidy -p build/test -quiet -j "$jobs" "$PWD/src/" > build/test/clang-tidy.log 2>&1 \
  || { grep -E 'error:|warning:' build/test/clang-tidy.log | grep -v 'warnings generated' | head -40; exit 1; }
echo "clang-tidy: no warnings"

# The Debian package from its own Release build: what it holds, its menu entry and metadata
# validated, lintian, its dependencies, and the program unpacked from it started.
etapa "package"
scripts/paquete.sh
tests/paquete/prueba_paquete.sh build/paquete/zentipo_*.deb

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: any report
# stops the test that made it, and fails the run. Leaks inside system libraries that the
# program cannot free are listed, each with its reason, in tests/lsan.supp.
etapa "sanitizers: every test under ASan and UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTIPO_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# A short fuzz run of each engine target, from the corpus kept in tests/fuzz/corpus; what
# it finds stays in build/fuzz/corpus (ZENTIPO_FUZZ_GUARDA=1 merges it into the kept corpus).
segundos=${ZENTIPO_FUZZ_SEGUNDOS:-30}
etapa "fuzzing: ${segundos} s a target"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZENTIPO_TESTS=OFF -DZENTIPO_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_caracteres fuzz_teclas fuzz_ediciones fuzz_correccion fuzz_estadisticas
for t in caracteres teclas ediciones correccion estadisticas; do
  mkdir -p "build/fuzz/corpus/$t"
  opciones=(-max_total_time="$segundos" -artifact_prefix="build/fuzz/fallo-$t-" -print_final_stats=1)
  # the dictionary holds UTF-16 code units, which only the character targets read as such
  case "$t" in caracteres|ediciones) opciones+=(-dict=tests/fuzz/caracteres.dict) ;; esac
  echo "-- fuzz_$t"
  build/fuzz/tests/fuzz/fuzz_$t "${opciones[@]}" "build/fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
    2>"build/fuzz/$t.log" || { tail -40 "build/fuzz/$t.log"; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units)' "build/fuzz/$t.log" || true
  if [ "${ZENTIPO_FUZZ_GUARDA:-0}" = 1 ]; then
    build/fuzz/tests/fuzz/fuzz_$t -merge=1 "tests/fuzz/corpus/$t" "build/fuzz/corpus/$t" 2>/dev/null
  fi
done
echo "fuzzing: no failure"
