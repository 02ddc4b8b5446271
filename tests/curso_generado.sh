#!/bin/sh
# The course's generator run again on the course's source gives the course built, byte for
# byte; damaged sources make no course and say why.
# Usage: curso_generado.sh GENERADOR FUENTE PALABRAS CURSO_CONSTRUIDO [TEXTO...]
set -u
gen=$1 fuente=$2 palabras=$3 construido=$4
shift 4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $1"; fallos=$((fallos + 1)); }

if ! "$gen" "$fuente" "$palabras" "$tmp/otra.json" "$@"; then
    falla "the generator failed on the course's source"
elif ! cmp -s "$tmp/otra.json" "$construido"; then
    falla "a second run made another course"
fi

# each damaged source: what it breaks, and a part of the message it must give
danada() {
    que=$1 mensaje=$2
    shift 2
    if "$gen" "$tmp/danada.json" "$palabras" "$tmp/salida.json" "$@" 2>"$tmp/error"; then
        falla "$que: a course was made"
    elif ! grep -q "$mensaje" "$tmp/error"; then
        falla "$que: $(cat "$tmp/error")"
    elif [ -e "$tmp/salida.json" ]; then
        falla "$que: a course file was left"
    fi
}
# the first lesson types an e, a key no lesson has brought in yet
sed 's/"asdf ñlkj asdf ñlkj fdsa jklñ fdsa jklñ"/"asdf ñlkj fe"/' "$fuente" > "$tmp/danada.json"
danada "a key not learnt" "aún no se han aprendido" "$@"
# cut short
head -c 300 "$fuente" > "$tmp/danada.json"
danada "cut short" "JSON no válido" "$@"
# a lesson's lines that are no list
sed 's/"grupos": \[/"grupos": 3, "x": [/' "$fuente" > "$tmp/danada.json"
danada "lines not a list" "no es una lista" "$@"

[ "$fallos" -eq 0 ] && echo "4 passed, 0 failed" || exit 1
