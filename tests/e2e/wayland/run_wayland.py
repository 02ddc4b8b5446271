#!/usr/bin/python3
"""Runs the end-to-end suite on Wayland: the real program natively on weston (Qt's Wayland
plugin) with the Spanish keyboard, typed at through the compositor's own keyboard, read over
AT-SPI, and the same keys on X11 beside it for the table of counts.

usage: run_wayland.py ZENTIPO_BINARY --modulo TECLADO_WESTON_SO [--shots DIR] [-k PATTERN ...]

Screenshots go to DIR, and the table of counts to DIR/pulsaciones-x11-wayland.txt as well.
The test that waits a real minute runs beside the others, on a desktop of its own. Without
weston, Qt's Wayland plugin, the keyboard module (built only where libweston's headers are)
or the X suite's tools it cannot run: it says SKIPPED and ends with 0 (scripts/deps.sh test
installs them, so CI always runs it).
"""
import argparse
import glob
import os
import shutil
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(AQUI))
sys.path.insert(0, AQUI)
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree

import run_e2e  # noqa: E402


def que_falta(modulo):
    faltan = run_e2e.que_falta()
    if shutil.which("weston") is None:
        faltan.append("weston")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        faltan.append("qt6-wayland")
    if not modulo or not os.path.exists(modulo):
        faltan.append("the keyboard module (libweston-10-dev, to build it)")
    return faltan


def main():
    args = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    args.add_argument("binario")
    args.add_argument("--modulo")
    args.add_argument("--shots")
    args.add_argument("-k", dest="patrones", action="append")
    args.add_argument("--pruebas", nargs="+", help=argparse.SUPPRESS)
    opciones = args.parse_args()
    if opciones.pruebas:
        return run_e2e.ejecuta_pruebas(opciones.pruebas)

    faltan = que_falta(opciones.modulo)
    if faltan:
        print("SKIPPED: the Wayland end-to-end suite needs " + ", ".join(faltan)
              + " (scripts/deps.sh test installs them)")
        return 0
    binario = os.path.abspath(opciones.binario)
    if not os.access(binario, os.X_OK):
        print("no program at " + binario, file=sys.stderr)
        return 2
    fotos = os.path.abspath(opciones.shots or os.path.join(
        os.path.dirname(os.path.dirname(binario)), "e2e-wayland-shots"))

    import escritorio_wayland

    def registro_weston(esc):
        with open(esc.registro_weston, errors="replace") as registro:
            sys.stdout.write("--- weston's log ---\n" + registro.read()[-3000:])
    modulo = os.path.abspath(opciones.modulo)
    return run_e2e.corre(run_e2e.reparte(opciones.patrones, AQUI),
                         lambda: escritorio_wayland.EscritorioWayland(fotos, modulo), __file__,
                         binario, fotos, "Wayland end-to-end suite", registro_weston)


if __name__ == "__main__":
    sys.exit(main())
