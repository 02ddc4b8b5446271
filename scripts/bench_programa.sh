#!/usr/bin/env bash
# The real program under a bare Xvfb with the Spanish layout, driven as a user drives it:
# start-up to the first window mapped (median of several starts), resident memory 5 s after
# start, idle CPU in every state (start screen; main window stopped, running, paused with
# "Pausa" blinking) and CPU per key typed by xdotool at a typist's pace and at full speed;
# then the same for bare Qt on the same server (SUELO: a clock label ticking once a second, a
# text box), the floor each figure is read against. Idle is measured from 11 s after the
# last input, once the text cursor rests (it blinks for 10 s after each key or click).
# usage: bench_programa.sh PROGRAM MAPEO SUELO [DISPLAY]
# ZENTIPO_BENCH_REPOSO: seconds of each idle measurement (20); ZENTIPO_BENCH_TECLAS: keys of
# each typing measurement (2000); ZENTIPO_BENCH_ARRANQUES: starts timed (7).
set -euo pipefail
programa_bin=$1
mapeo=$2
suelo=$3
pantalla=${4:-:60}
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
# CPU sampled by perf at a fixed 100 us period, where perf is installed and allowed: the host
# of a virtual machine can take its CPU away for a while, which the scheduler's count above
# takes as the program's own time and a sampler does not. Printed beside it, in brackets.
perf_ok=""
if command -v perf >/dev/null && perf record -e cpu-clock -c 100000 -o /dev/null true >/dev/null 2>&1; then
  perf_ok=1
fi
muestras=""
perf_pid=""
muestreo_inicia() {
  [ -n "$perf_ok" ] || return 0
  muestras=$(mktemp)
  perf record -e cpu-clock -c 100000 -p "$programa" -o "$muestras" >/dev/null 2>&1 &
  perf_pid=$!
  sleep 0.5
}
# the sampled CPU time in microseconds into $muestreado, or nothing (not in a subshell: the
# sampler must be waited for by the shell that started it)
muestreado=""
muestreo_fin() {
  muestreado=""
  [ -n "$perf_ok" ] || return 0
  kill -INT "$perf_pid" 2>/dev/null || true
  wait "$perf_pid" 2>/dev/null || true
  muestreado=$(($(perf script -i "$muestras" -F time 2>/dev/null | wc -l) * 100))
  rm -f "$muestras"
}
# voluntary and forced context switches of all its threads: each costs a wake-up of a thread,
# dear on a virtual machine
cambios() { cat /proc/"$programa"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'; }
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

# CPU over $reposo seconds, as a share of one core; the figure is kept in $ultimo
ultimo=0
reposa() {
  local antes despues
  muestreo_inicia
  antes=$(cpu)
  sleep "$reposo"
  despues=$(cpu)
  muestreo_fin
  ultimo=$(awk -v d="$((despues - antes))" -v s="$reposo" 'BEGIN { printf "%.4f", d / 1e7 / s }')
  printf '   idle CPU, %s: %.3f %% of one core' "$1" "$ultimo"
  [ -z "$muestreado" ] || awk -v m="$muestreado" -v s="$reposo" 'BEGIN { printf " (sampled %.3f %%)", m / 1e4 / s }'
  echo
  # the ratios to the floor take the sampled figure where there is one
  [ -z "$muestreado" ] || ultimo=$(awk -v m="$muestreado" -v s="$reposo" 'BEGIN { printf "%.4f", m / 1e4 / s }')
}
reposa "start screen"
inicio=$ultimo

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
sleep 11
reposa "main window stopped"
en_reposo=("$ultimo")

# plain letters and blanks: one key press each
texto() { yes 'la mecanografa teclea sin mirar el teclado ' | tr -d '\n' | head -c "$1"; }
teclea() {
  local demora=$1 q=$2 antes despues c0 c1
  muestreo_inicia
  antes=$(cpu)
  c0=$(cambios)
  xdotool type --delay "$demora" "$(texto "$teclas")"
  sleep 1
  despues=$(cpu)
  c1=$(cambios)
  muestreo_fin
  ultimo=$(awk -v d="$((despues - antes))" -v n="$teclas" 'BEGIN { printf "%.1f", d / 1e3 / n }')
  awk -v t="$ultimo" -v c="$((c1 - c0))" -v n="$teclas" -v q="$q" -v m="$muestreado" \
    'BEGIN { printf "   CPU per key, %s: %.0f us", q, t
             if (m != "") printf " (sampled %.0f us)", m / n
             printf ", %.1f thread wake-ups a key (%d keys)\n", c / n, n }'
  [ -z "$muestreado" ] || ultimo=$(awk -v m="$muestreado" -v n="$teclas" 'BEGIN { printf "%.1f", m / n }')
}
teclea 60 "60 ms apart"
por_tecla=("$ultimo")
teclea 0 "full speed"
por_tecla+=("$ultimo")
sleep 11
reposa "main window running"
en_reposo+=("$ultimo")
xdotool key --clearmodifiers alt+p
sleep 11
reposa "main window paused, \"Pausa\" blinking"
kill "$programa" 2>/dev/null || true
while kill -0 "$programa" 2>/dev/null; do sleep 0.05; done

# the floor: bare Qt on the same server
"$suelo" reloj >/dev/null 2>&1 &
programa=$!
sleep 3
reposa "floor: a bare Qt label showing the time, set once a second"
reloj=$ultimo
kill "$programa"
wait "$programa" 2>/dev/null || true
"$suelo" caja >/dev/null 2>&1 &
programa=$!
sleep 2
for w in $(xdotool search --onlyvisible --pid "$programa" 2>/dev/null); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
done
sleep 0.5
teclea 60 "floor: a bare Qt text box, 60 ms apart"
caja=("$ultimo")
teclea 0 "floor: a bare Qt text box, full speed"
caja+=("$ultimo")
awk -v r="$reloj" -v i="$inicio" -v a="${en_reposo[0]}" -v b="${en_reposo[1]}" \
    -v t0="${por_tecla[0]}" -v t1="${por_tecla[1]}" -v c0="${caja[0]}" -v c1="${caja[1]}" 'BEGIN {
  if (r > 0) printf "   times the floor (sampled CPU where perf runs), idle: start screen %.2f, main window stopped %.2f, running %.2f\n", i / r, a / r, b / r
  if (c0 > 0 && c1 > 0) printf "   times the floor (sampled CPU where perf runs), per key: 60 ms apart %.2f, full speed %.2f\n", t0 / c0, t1 / c1
}'
