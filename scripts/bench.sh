#!/usr/bin/env bash
# Prints Zentipo's speed figures (installing what it needs): the cost of a key press through
# the main window by the length of the text already in the box (and the pass of Qt's text
# engine over one paragraph that any edit of it costs), and through the exam's box, the
# character count per million characters, the clock's catch-up after a stall, the marking of
# an exam, the start-up time to the main window, the practice journal's costs (a write at a
# minute's close, 10,000 practices written, their list read), the progress window opening on
# 10,000 practices, and the real program under X (scripts/bench_programa.sh): start-up, memory,
# idle CPU in every state and CPU per key typed; the classroom against a PostgreSQL of its own.
# Release build in build/bench; ZENTIPO_BENCH_REPOSO sets the seconds of each idle measurement
# (20), ZENTIPO_BENCH_TECLAS the keys typed at each pace (2000).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
reposo=${ZENTIPO_BENCH_REPOSO:-20}

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTIPO_BENCH=ON \
  -DZENTIPO_TESTS=OFF >/dev/null
cmake --build build/bench -j "$jobs" --target bench_engine bench_ventana bench_diario bench_aula zentipo mapeo suelo \
  >/dev/null

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

echo "== key press through the main window, by characters already in the box"
echo "   (pinta:1 with the repaint the user sees; parrafos:0 = one paragraph, never an Enter;"
echo "   diario:0 with the practice journal off)"
build/bench/bench/bench_ventana --benchmark_filter=BM_PulsacionVentana \
  --benchmark_min_time=0.5 2>/dev/null | tee build/bench/ventana.txt | grep '^BM_'
echo "   and a pass of Qt's text engine over one paragraph alone, which every edit of it costs"
build/bench/bench/bench_ventana --benchmark_filter=BM_PasadaParrafo 2>/dev/null \
  | tee -a build/bench/ventana.txt | grep '^BM_'
awk '/^BM_PulsacionVentana\/texto:0\/pinta:1\/parrafos:1\/diario:1 / { vacio = $4 }
     /^BM_PulsacionVentana\/texto:1000000\/pinta:1\/parrafos:1\/diario:1 / { lineas = $4 }
     /^BM_PulsacionVentana\/texto:0\/pinta:0\/parrafos:1\/diario:1 / { encendido = $4 }
     /^BM_PulsacionVentana\/texto:0\/pinta:0\/parrafos:1\/diario:0 / { apagado = $4 }
     /^BM_PulsacionVentana\/texto:50000\/pinta:1\/parrafos:0\/diario:1 / { p50 = $4 }
     /^BM_PulsacionVentana\/texto:1000000\/pinta:1\/parrafos:0\/diario:1 / { p1m = $4 }
     /^BM_PasadaParrafo\/texto:50000 / { s50 = $4 }
     /^BM_PasadaParrafo\/texto:1000000 / { s1m = $4 }
     END {
       if (vacio <= 0) exit
       printf "   times the empty box (CPU time):\n"
       printf "     1,000,000 characters in many lines:  %8.2f\n", lineas / vacio
       printf "     50,000 characters in one paragraph:  %8.2f\n", p50 / vacio
       printf "     1,000,000 characters in one paragraph: %6.2f\n", p1m / vacio
       printf "     the engine pass alone, 50,000 / 1,000,000 characters: %.2f / %.2f more\n",
              s50 / vacio, s1m / vacio
       if (apagado > 0)
         printf "   journal on: %.2f times the journal off (CPU time, empty box, no repaint)\n", encendido / apagado
     }' build/bench/ventana.txt

echo "== key press through the exam window's box, the same keys (an exam under way)"
build/bench/bench/bench_ventana --benchmark_filter=BM_PulsacionCajaExamen \
  --benchmark_min_time=0.5 2>/dev/null | tee build/bench/examen.txt | grep '^BM_'
cat build/bench/ventana.txt build/bench/examen.txt |
  awk '$1 ~ /^BM_Pulsacion(Ventana|CajaExamen)\/texto:(0|100000)\/pinta:1\/parrafos:1(\/diario:1)?$/ {
         split($1, p, "/"); t[p[1] "/" p[2]] = $4 }
       END { for (n in t) if (n ~ /CajaExamen/) { v = n; sub("CajaExamen", "Ventana", v)
               if (t[v] > 0) printf "   %s: %.2f times the main window (CPU time)\n", n, t[n] / t[v] } }'

echo "== key press in a lesson of the course (compare, mark, light the next key, repaint what"
echo "   changed; goal: at most 1.2 times the main window's key, in one run)"
build/bench/bench/bench_ventana --benchmark_filter='BM_PulsacionLeccion|BM_PulsacionVentana/texto:0/pinta:./parrafos:1/diario:1$' \
  --benchmark_min_time=0.5 2>/dev/null | tee build/bench/leccion.txt | grep '^BM_'
awk '/^BM_PulsacionLeccion\/pinta:1 / { l = $4 } /^BM_PulsacionVentana\/texto:0\/pinta:1\/parrafos:1\/diario:1 / { v = $4 }
     END { if (v > 0) printf "   a lesson key: %.2f times a main-window key (CPU time, with the repaint)\n", l / v }' \
  build/bench/leccion.txt
echo "== the course window drawn (goal: 100 ms)"
build/bench/bench/bench_ventana --benchmark_filter=BM_AbreCurso 2>/dev/null | grep '^BM_'

echo "== engine: character count of a whole text, a key press kept in step (main window,"
echo "   exam box, statistics per key), the tick after a stall"
build/bench/bench/bench_engine --benchmark_filter='BM_Cuenta|BM_Pulsacion|BM_TicTrasParada' 2>/dev/null | grep '^BM_'
build/bench/bench/bench_engine --benchmark_filter=BM_CuentaCaracteres 2>/dev/null |
  awk '/^BM_CuentaCaracteres/ { printf "   %s us of CPU per million characters (2 MB of UTF-16)\n", $4 * 1000000 / 1048576 }'

echo "== a drill aimed at a user's weakest keys: ten lines, from a drill made (nueva:0) or"
echo "   made with them (nueva:1, the course's 4,000 words looked through)"
build/bench/bench/bench_engine --benchmark_filter='BM_Dirigida' 2>/dev/null | grep '^BM_'

echo "== exam marking: a 59-minute exam (20,000 typed words) against a 1 MB model, by wrong"
echo "   words in a thousand; then input no candidate types, which must end in bounded time"
build/bench/bench/bench_engine --benchmark_filter='BM_Corrige' 2>/dev/null | grep '^BM_'

echo "== the end of that exam in its window: the marking, the results and the typed text marked"
build/bench/bench/bench_ventana --benchmark_filter=BM_FinExamenVentana 2>/dev/null | grep '^BM_'

echo "== practice journal: a write at a minute's close (by minutes already closed), 10,000"
echo "   practices written one commit each, their list read (open, and opened first), CSV"
build/bench/bench/bench_diario 2>/dev/null | grep '^BM_'

echo "== start-up to the main window, in-process (offscreen)"
build/bench/bench/bench_ventana --benchmark_filter=BM_Arranque 2>/dev/null | grep '^BM_'

echo "== the progress window drawn on a journal of 10,000 practices and exams (goal: 300 ms)"
build/bench/bench/bench_ventana --benchmark_filter=BM_AbreProgreso 2>/dev/null | grep '^BM_'

echo "== \"Teclas…\" drawn on a journal of 365 lessons with their statistics per key (goal: 200 ms)"
build/bench/bench/bench_ventana --benchmark_filter=BM_AbreTeclas 2>/dev/null | grep '^BM_'

echo "== the classroom, against a PostgreSQL of the run's own on a Unix socket: a row from its"
echo "   write to the server through the sender's thread (median, 99th percentile), a key with"
echo "   the classroom off and on, \"Clase…\" on 1,000 students of 200 practices (goal: 500 ms),"
echo "   and 30 Zentipos writing a row a second each for ZENTIPO_BENCH_CLASE_SEGUNDOS (120)"
build/bench/bench/bench_aula 2>/dev/null | grep '^BM_'

echo "== the real program under a bare Xvfb, driven by xdotool: start-up to the first window"
echo "   mapped, memory, idle CPU in every state, CPU per key at a typist's pace and at full speed"
pantalla=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then pantalla=":$n"; break; fi
done
[ -n "$pantalla" ] || { echo "no free X display" >&2; exit 1; }
# settings and journal of the run's own, not the user's: see bench_programa.sh
ZENTIPO_BENCH_REPOSO="$reposo" scripts/bench_programa.sh build/bench/src/zentipo build/bench/bench/mapeo \
  build/bench/bench/suelo "$pantalla"
