#!/usr/bin/python3
"""Runs the end-to-end suite: the real program on an X server of its own with the Spanish
keyboard layout, driven by xdotool and read over AT-SPI.

usage: run_e2e.py ZENTIPO_BINARY [--shots DIR] [-k PATTERN ...]

Screenshots of every window go to DIR (default: e2e-shots beside the binary's build
tree). The test that waits a real minute runs beside the others, on a second X server.
Without Xvfb, xdotool or pyatspi the suite cannot run: it says SKIPPED and ends with 0
(scripts/deps.sh test installs them, so CI always runs it).
"""
import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree

PROGRAMAS = {
    "Xvfb": "xvfb", "xdotool": "xdotool", "setxkbmap": "x11-xkb-utils", "xev": "x11-utils",
    "xprop": "x11-utils", "xset": "x11-xserver-utils", "xclip": "xclip",
    "import": "imagemagick",
    "dbus-launch": "dbus-x11",
}


def que_falta():
    faltan = sorted({paquete for programa, paquete in PROGRAMAS.items()
                     if shutil.which(programa) is None})
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        faltan.append("at-spi2-core")
    # only look for it: importing pyatspi would connect before our bus exists
    if importlib.util.find_spec("pyatspi") is None:
        faltan.append("python3-pyatspi (run with Debian's /usr/bin/python3)")
    return faltan


def casos(suite):
    for t in suite:
        if isinstance(t, unittest.TestSuite):
            yield from casos(t)
        else:
            yield t


def reparte(patrones, carpeta=AQUI):
    """The chosen tests in two groups, each to run on a desktop of its own at the same
    time: those that wait for real time (ESPERA_REAL) and the rest."""
    cargador = unittest.TestLoader()
    if patrones:
        cargador.testNamePatterns = ["*%s*" % p for p in patrones]
    todas = list(casos(cargador.discover(carpeta, pattern="test_*.py", top_level_dir=carpeta)))
    lentas = [t.id() for t in todas if getattr(t, "ESPERA_REAL", False)]
    rapidas = [t.id() for t in todas if not getattr(t, "ESPERA_REAL", False)]
    return [g for g in (lentas, rapidas) if g]


def ejecuta_pruebas(nombres):
    """The tests themselves, in a child process, on the desktop its parent started."""
    suite = unittest.TestLoader().loadTestsFromNames(nombres)
    resultado = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    return 0 if resultado.wasSuccessful() else 1


def main():
    args = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    args.add_argument("binario")
    args.add_argument("--shots")
    args.add_argument("-k", dest="patrones", action="append")
    args.add_argument("--pruebas", nargs="+", help=argparse.SUPPRESS)
    opciones = args.parse_args()
    if opciones.pruebas:
        return ejecuta_pruebas(opciones.pruebas)

    faltan = que_falta()
    if faltan:
        print("SKIPPED: the end-to-end suite needs " + ", ".join(faltan)
              + " (scripts/deps.sh test installs them)")
        return 0
    binario = os.path.abspath(opciones.binario)
    if not os.access(binario, os.X_OK):
        print("no program at " + binario, file=sys.stderr)
        return 2
    fotos = os.path.abspath(opciones.shots or os.path.join(
        os.path.dirname(os.path.dirname(binario)), "e2e-shots"))

    import escritorio
    return corre(reparte(opciones.patrones), lambda: escritorio.Escritorio(fotos), __file__,
                 binario, fotos, "end-to-end suite")


def corre(grupos, escritorio_nuevo, guion, binario, fotos, nombre, tras_fallo=None):
    """Each group of tests in a child process running guion --pruebas, on a desktop of its
    own (escritorio_nuevo() before it starts), all at the same time; their reports in order,
    and tras_fallo(desktop) after a failed one's."""
    inicio = time.monotonic()
    escritorios, hijos, codigos = [], [], []
    try:
        for grupo in grupos:
            esc = escritorio_nuevo().arranca()
            escritorios.append(esc)
            salida = tempfile.TemporaryFile(mode="w+")
            orden = [sys.executable, os.path.abspath(guion), binario, "--pruebas", *grupo]
            hijos.append((subprocess.Popen(orden, env=dict(esc.env, ZENTIPO_BIN=binario),
                                           stdout=salida, stderr=subprocess.STDOUT), salida))
        for (hijo, salida), esc in zip(hijos, escritorios):
            codigos.append(hijo.wait())
            salida.seek(0)
            sys.stdout.write(salida.read())
            if codigos[-1] != 0 and tras_fallo:
                tras_fallo(esc)
    finally:
        for hijo, _ in hijos:
            if hijo.poll() is None:
                hijo.kill()
        for esc in escritorios:
            esc.cierra()
    print("screenshots: %s" % fotos)
    print("%s took %.1f s" % (nombre, time.monotonic() - inicio))
    return 0 if all(c == 0 for c in codigos) else 1

if __name__ == "__main__":
    sys.exit(main())
