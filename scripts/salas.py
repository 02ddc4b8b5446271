#!/usr/bin/env python3
"""Holds the source to its rooms: every #include of ours names its room ("aspecto/Panel.h"),
no room includes one above it, and no two units (a header with its source) need each other,
directly or round a longer loop. Exits 1, saying where, when any of that breaks."""
import os
import re
import sys

# Bottom up: a room may include its own files and those of the rooms before it.
SALAS = [
    "practica",       # the rules: costs, characters, clock, history, exam scoring (QtCore)
    "platform",       # what differs between systems: locks, tones, folders, settings
    "diario",         # the practice journal (QtCore + QtSql)
    "aspecto",        # the program's look: style, art, panels, picture buttons
    "lector",         # what screen readers are told as displays change
    "tecleo",         # the typing box and its machinery
    "controls",       # the program's own controls: lamp, beeper, blinking and lit labels
    "teclado",        # the course's guide: the keyboard on screen, the text to copy marked
    "accesibilidad",  # what screen readers are told each of our controls is
    "ventanas",       # what several windows share: chart look, file dialogs
    "forms",          # the windows, one source pair and one .ui each
    "main.cpp",
]

raiz = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
incluye = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
errores = []
unidades = {}  # "room/Name" -> set of units it includes


def sala_de(ruta):
    return ruta.split("/", 1)[0] if "/" in ruta else ruta


for dirpath, _, archivos in os.walk(raiz):
    for nombre in sorted(archivos):
        if not nombre.endswith((".h", ".cpp", ".ui")):
            continue
        ruta = os.path.relpath(os.path.join(dirpath, nombre), raiz).replace(os.sep, "/")
        sala = sala_de(ruta)
        if sala not in SALAS:
            errores.append(f"src/{ruta}: in no room; add its folder to scripts/salas.py and the README")
            continue
        texto = open(os.path.join(raiz, ruta), encoding="utf-8").read()
        objetivos = incluye.findall(texto)
        if nombre.endswith(".ui"):
            objetivos = re.findall(r"<header>([^<]+\.h)</header>", texto)
        unidad = os.path.splitext(ruta)[0]
        unidades.setdefault(unidad, set())
        for objetivo in objetivos:
            if objetivo.startswith("ui_") or objetivo.endswith(".moc"):
                destino = "forms"  # made from the windows' .ui files
                objetivo_unidad = None
            elif "/" not in objetivo:
                errores.append(f'src/{ruta}: #include "{objetivo}" names no room')
                continue
            else:
                destino = sala_de(objetivo)
                objetivo_unidad = os.path.splitext(objetivo)[0]
                if not os.path.exists(os.path.join(raiz, objetivo)):
                    errores.append(f'src/{ruta}: #include "{objetivo}": no such file')
                    continue
            if destino not in SALAS:
                errores.append(f'src/{ruta}: #include "{objetivo}": no such room')
            elif SALAS.index(destino) > SALAS.index(sala):
                errores.append(f'src/{ruta}: #include "{objetivo}": {sala} may not reach up to {destino}')
            if objetivo_unidad and objetivo_unidad != unidad:
                unidades[unidad].add(objetivo_unidad)

# Units that need each other: the strongly connected parts of the include graph (Tarjan).
indice, bajo, pila, en_pila, ciclos = {}, {}, [], set(), []


def visita(v):
    indice[v] = bajo[v] = len(indice)
    pila.append(v)
    en_pila.add(v)
    for w in sorted(unidades.get(v, ())):
        if w not in indice:
            visita(w)
            bajo[v] = min(bajo[v], bajo[w])
        elif w in en_pila:
            bajo[v] = min(bajo[v], indice[w])
    if bajo[v] == indice[v]:
        parte = []
        while True:
            w = pila.pop()
            en_pila.discard(w)
            parte.append(w)
            if w == v:
                break
        if len(parte) > 1:
            ciclos.append(sorted(parte))


sys.setrecursionlimit(10000)
for v in sorted(unidades):
    if v not in indice:
        visita(v)
for parte in ciclos:
    errores.append("units that need each other: " + ", ".join(parte))

for e in errores:
    print(e)
if errores:
    sys.exit(1)
print(f"rooms: {len(unidades)} units in {len(SALAS)} rooms, every include downwards, no loops")
