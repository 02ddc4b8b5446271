#!/usr/bin/env bash
# The real program under a bare Xvfb with the Spanish layout, driven as a user drives it:
# start-up to the first window mapped (median of several starts), resident memory 5 s after
# start, idle CPU in every state (start screen; main window stopped, running, paused with
# "Pausa" blinking) and CPU per key typed by xdotool at a typist's pace and at full speed.
# usage: bench_programa.sh PROGRAM MAPEO [DISPLAY]
# ZENTIPO_BENCH_REPOSO: seconds of each idle measurement (20); ZENTIPO_BENCH_TECLAS: keys of
# each typing measurement (2000); ZENTIPO_BENCH_ARRANQUES: starts timed (7).
set -euo pipefail
programa_bin=$1
mapeo=$2
pantalla=${3:-:60}
reposo=${ZENTIPO_BENCH_REPOSO:-20}
teclas=${ZENTIPO_BENCH_TECLAS:-2000}
arranques=${ZENTIPO_BENCH_ARRANQUES:-7}

Xvfb "$pantalla" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
programa=""
casa=$(mktemp -d)
limpia() {
  [ -z "$programa" ] || kill "$programa" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$casa"
}
trap limpia EXIT
export DISPLAY="$pantalla" LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
# settings and journal of a fresh user, never the caller's
export HOME="$casa" XDG_CONFIG_HOME="$casa/config" XDG_DATA_HOME="$casa/data"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
setxkbmap es

# CPU time of all the program's threads in nanoseconds (the scheduler's own count: clock
# ticks of 10 ms are too coarse for a program that should sit near zero)
cpu() { cat /proc/"$programa"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# start-up: each start timed to its first window, then ended
tiempos=()
for _ in $(seq "$arranques"); do
  read -r ms pid _ _ < <("$mapeo" "$programa_bin")
  tiempos+=("$ms")
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
done
printf '   start-up to the first window mapped: median %s ms (of %s: %s)\n' \
  "$(printf '%s\n' "${tiempos[@]}" | mediana)" "$arranques" "${tiempos[*]}"

read -r _ programa ventana _ < <("$mapeo" "$programa_bin")
sleep 5
echo "   resident memory 5 s after start: $(awk '/VmRSS/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$programa/status")"

# CPU over $1 seconds, as a share of one core
reposa() {
  local antes despues
  antes=$(cpu)
  sleep "$reposo"
  despues=$(cpu)
  awk -v d="$((despues - antes))" -v s="$reposo" -v q="$1" \
    'BEGIN { printf "   idle CPU, %s: %.3f %% of one core\n", q, d / 1e7 / s }'
}
reposa "start screen"

xdotool windowfocus --sync "$ventana" 2>/dev/null || true
xdotool key --clearmodifiers Return
principal=""
for _ in $(seq 200); do
  for w in $(xdotool search --onlyvisible --pid "$programa" 2>/dev/null); do
    tam=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ { print $2 }')
    # the client area is 810 x 553, with the menu bar above it
    if [ "${tam%%x*}" = 810 ] && [ "${tam#*x}" -ge 553 ]; then principal=$w; fi
  done
  [ -n "$principal" ] && break
  sleep 0.05
done
[ -n "$principal" ] || { echo "the main window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$principal" 2>/dev/null || true
sleep 2
reposa "main window stopped"

# plain letters and blanks: one key press each
texto() { yes 'la mecanografa teclea sin mirar el teclado ' | tr -d '\n' | head -c "$1"; }
teclea() {
  local demora=$1 q=$2 antes despues
  antes=$(cpu)
  xdotool type --delay "$demora" "$(texto "$teclas")"
  sleep 1
  despues=$(cpu)
  awk -v d="$((despues - antes))" -v n="$teclas" -v q="$q" \
    'BEGIN { printf "   CPU per key, %s: %.0f us (%d keys)\n", q, d / 1e3 / n, n }'
}
teclea 60 "60 ms apart"
teclea 0 "full speed"
sleep 2
reposa "main window running"
xdotool key --clearmodifiers alt+p
sleep 2
reposa "main window paused, \"Pausa\" blinking"
