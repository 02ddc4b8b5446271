"""The program natively on Wayland counts what it counts on X11: the same keys typed on both
servers' Spanish keyboards, row by row, give the same presses, characters and text, and the
test prints them side by side. Then what only the key events can tell on Wayland: the lamps
after each lock key alone, a lock already on when the program starts, and the exam."""
import os

from escritorio import EXAMEN, PRINCIPAL, busca_en, espera, espera_igual, texto
from escritorio_wayland import CasoWayland
from teclado_es import (ALTGR, BLOQ_MAYUS, ENTER, RETROCESO, TAB, Mecanografo, Paso, acento,
                        altgr, caracteres, dieresis, formato, mayus, palabra, tecla)

MAYUS_TAB = Paso(["shift+Tab"], "tab")


def plana(nombre, caracter):
    return Paso([nombre], "tecla", base=caracter)


def con_mayus(nombre, caracter):
    return Paso(["shift+" + nombre], "mayus", base=caracter)


# Every character of the layout's plain, Shift and AltGr levels whose price the counting
# rules take from its keys (they price '>' on Shift + '<', and AltGr's '~' and '¬', as plain
# characters), each dead-key vowel, Caps Lock both ways, and the keys that type no character.
# '¿' is left out: xdotool presses "shift+exclamdown" on the key where the layout also has
# '¡' on its fourth level (1), and types '¡'.
SIGNOS_PLANOS = [plana(n, c) for n, c in (
    ("masculine", "º"), ("apostrophe", "'"), ("exclamdown", "¡"), ("plus", "+"), ("less", "<"),
    ("comma", ","), ("period", "."), ("minus", "-"), ("ntilde", "ñ"), ("ccedilla", "ç"))]
SIGNOS_MAYUS = [con_mayus(n, c) for n, c in (
    ("masculine", "ª"), ("1", "!"), ("2", '"'), ("3", "·"), ("4", "$"), ("5", "%"), ("6", "&"),
    ("7", "/"), ("8", "("), ("9", ")"), ("0", "="), ("apostrophe", "?"),
    ("plus", "*"), ("comma", ";"), ("period", ":"), ("minus", "_"))]
VOCALES = [acento(v) for v in "aeiou"] + [acento(v, True) for v in "aeiou"] \
    + [dieresis("u"), dieresis("u", True)]

FILAS = [
    ("letras, cifras y espacio", palabra("el veloz murcielago hindu 1234567890"), 12),
    ("signos sin Mayús", SIGNOS_PLANOS, 12),
    ("Mayús: capitales", palabra("Hola QUE TAL") + [mayus("ñ"), mayus("ç")], 12),
    ("Mayús: signos", SIGNOS_MAYUS, 12),
    ("AltGr", [altgr(s) for s in ALTGR], 12),
    ("tildes y diéresis", VOCALES, 12),
    ("Bloq Mayús: capitales, signos, tildes",
     [BLOQ_MAYUS] + palabra("camion ") + [mayus("a"), mayus("ñ")] + VOCALES
     + SIGNOS_MAYUS[:4] + [altgr("@"), altgr("€"), BLOQ_MAYUS] + palabra(" fin"), 12),
    ("Tab, Mayús+Tab, Intro, Retroceso",
     palabra("ab") + [TAB, MAYUS_TAB, ENTER] + palabra("xyz") + [RETROCESO, RETROCESO, ENTER], 12),
    ("50 x Bloq Mayús, a, Bloq Mayús de golpe", ([BLOQ_MAYUS] + palabra("a") + [BLOQ_MAYUS]) * 50, 0),
]


class PulsacionesComoEnX11(CasoWayland):

    def teclea(self, z, vista, pasos, retardo):
        m = Mecanografo()
        self.escribe(z, pasos, m, retardo=retardo)
        return m

    def lee(self, vista, m):
        """What the window shows once it has the whole text (or gave up waiting)."""
        visto = espera_igual(vista.texto, m.texto, plazo=20)
        pulsaciones = vista.espera_valor("Total pulsaciones", formato(m.pulsaciones))
        return visto, pulsaciones, vista.valor("Total caracteres")

    def borra(self, vista):
        """"Borra Todo" pressed as a screen reader presses a button, on either server. On
        Wayland there is no pointer at hand, and a menu opened from the keyboard may close
        at once: weston refuses Qt's popup when the key that opened it is up before Qt asks
        for it (seen with keys held 1 ms, and with 12 ms on a loaded machine)."""
        boton = vista.boton("Borra Todo").queryAction()
        boton.doAction(next(i for i in range(boton.nActions) if boton.getName(i) == "Press"))
        self.assertEqual(espera_igual(vista.texto, ""), "")
        self.assertEqual(vista.espera_valor("Total pulsaciones", "0"), "0")
        self.assertTrue(espera(vista.enfocada, plazo=5))

    def test_las_mismas_teclas_cuestan_lo_mismo_en_wayland_que_en_x11(self):
        zx, vx = self.abre_x11()
        zw, vw = self.abre()
        filas = []
        self.addCleanup(self.imprime, filas)
        for nombre, pasos, retardo in FILAS:
            with self.subTest(fila=nombre):
                mx = self.teclea(zx, vx, pasos, retardo)
                mw = self.teclea(zw, vw, pasos, retardo)
                x11, wayland = self.lee(vx, mx), self.lee(vw, mw)
                filas.append((nombre, mx.pulsaciones, formato(caracteres(mx.texto)), x11, wayland))
                self.assertEqual(x11[0], mx.texto, "X11's text")
                self.assertEqual(wayland[0], mw.texto, "Wayland's text")
                self.assertEqual(wayland[1:], x11[1:], "Wayland's presses and characters")
                self.assertEqual(x11[1:], (formato(mx.pulsaciones), formato(caracteres(mx.texto))))
            # a row that went wrong leaves the next one a clean practice all the same
            self.borra(vx)
            self.borra(vw)
        # what the rows left in the journal: the same presses on both
        self.assertEqual(sorted(f["pulsaciones"] for f in zw.filas_diario()),
                         sorted(f["pulsaciones"] for f in zx.filas_diario()))

    def imprime(self, filas):
        """The table of every row typed, also when one went wrong."""
        formas = ("%-40s | %-18s | %-18s | %-18s", "%-40s | %7s %9s | %7s %9s | %7s %9s")
        lineas = [formas[0] % ("", "model", "X11 (Xvfb)", "Wayland (weston)"),
                  formas[1] % (("keys",) + ("presses", "characters") * 3)]
        lineas.append("-" * len(lineas[1]))
        for nombre, esperadas, letras, x11, wl in filas:
            lineas.append(formas[1] % (nombre, formato(esperadas), letras, x11[1], x11[2], wl[1], wl[2])
                          + ("" if x11 == wl else "   <- differs"))
        tabla = "\n".join(lineas)
        print("\nPresses and characters for the same keys, X11 against Wayland:\n" + tabla,
              flush=True)
        with open(os.path.join(self.esc.carpeta_fotos, "pulsaciones-x11-wayland.txt"), "w") as f:
            f.write(tabla + "\n")


class LamparasEnWayland(CasoWayland):

    def test_cada_tecla_de_bloqueo_sola_enciende_y_apaga_su_lampara(self):
        self.esc.wl_pon_bloqueo(1, False)
        z, vista = self.abre()
        # the compositor gave the main window the keyboard as the start screen left
        self.assertTrue(espera(vista.enfocada, plazo=5))
        # the program takes Caps Lock from the core Lock modifier and Num Lock from Mod2,
        # where the keymap the compositor sends puts them
        self.assertEqual(self.esc.wl_mascaras(), (1 << 1, 1 << 4))
        for tecla, lampara, cual in (("Caps_Lock", "Mayúsculas", 0), ("Num_Lock", "Numérico", 1)):
            for vez in range(4):
                z.teclas(PRINCIPAL, tecla)
                encendida = self.esc.wl_bloqueos()[cual]
                self.assertEqual(encendida, vez % 2 == 0)
                self.assertEqual(espera_igual(lambda: vista.led(lampara), encendida, plazo=5),
                                 encendida, "%s after %s no. %d" % (lampara, tecla, vez + 1))
        self.assertEqual(vista.texto(), "")
        self.assertEqual(vista.valor("Total pulsaciones"), "0")

    def test_bloq_mayus_puesto_antes_de_arrancar(self):
        self.esc.wl_pon_bloqueo(0, True)
        z, vista = self.abre()
        # the Enter that left the start screen told the program: the lamp is lit already
        self.assertTrue(espera(lambda: vista.led("Mayúsculas"), plazo=5))
        m = Mecanografo(bloq_mayus=True)
        self.escribe(z, palabra("abc") + [mayus("d"), acento("e"), acento("e", True)], m)
        self.assertEqual(m.texto, "ABCdÉé")
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        self.assertEqual(m.pulsaciones, 7)  # É costs 2 with the lock on; d and é, 1


class ExamenEnWayland(CasoWayland):

    def test_examen_por_teclado(self):
        import pyatspi
        z, vista = self.abre()
        z.teclas(PRINCIPAL, "F4")
        ventana = z.ventana("Texto del examen")
        self.assertIsNotNone(ventana, "F4 did not open the exam window")

        def control(nombre, rol):
            o = busca_en(ventana, lambda o: o.getRoleName() == rol and o.name == nombre)
            self.assertIsNotNone(o, "no %s named %r" % (rol, nombre))
            return o

        def enfocado(o):
            o.clear_cache()
            return o.getState().contains(pyatspi.STATE_FOCUSED)

        def valor(descripcion):
            o = busca_en(ventana, lambda o: o.description == descripcion)
            o.clear_cache()
            return o.name

        # the first built-in text; Enter from the settings leads to the exam box
        z.teclas(EXAMEN, "End", "Home", "Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        caja = control("Texto del examen", "text")
        self.assertTrue(espera(lambda: enfocado(caja), plazo=5), "Enter did not lead to the exam box")
        m = Mecanografo()
        pasos = (palabra("El Ayuntamiento de Valdecierzo ") + [altgr("€"), tecla(" ")]
                 + palabra("comunica a los vecinos que, a partir del l") + [acento("u")]
                 + palabra("nes"))
        self.escribe(z, pasos, m)
        self.assertEqual(espera_igual(lambda: texto(caja), m.texto), m.texto)
        self.assertEqual(espera_igual(lambda: valor("Pulsaciones brutas"), formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        z.foto(EXAMEN, "wl-21-examen-en-curso")

        # "Terminar": Ctrl+Tab leaves the box for the button, Enter presses it
        z.teclas(EXAMEN, "ctrl+Tab")
        self.assertTrue(espera(lambda: enfocado(control("Terminar", "push button")), plazo=5))
        z.teclas(EXAMEN, "Return")
        self.assertTrue(espera(lambda: valor("Resultado") != "—", plazo=10))
        self.assertEqual(valor("Pulsaciones brutas"), formato(m.pulsaciones))
        self.assertEqual(valor("Errores"), "2")  # the € too many, "lúnes"

        # Escape leaves; the compositor hands the keyboard back to the main window's box
        z.teclas(EXAMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Texto del examen", plazo=0) is None, plazo=5))
        self.assertTrue(espera(vista.enfocada, plazo=5))
        m = Mecanografo()
        self.escribe(z, palabra("sigo"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
