"""One real minute of a one-minute timed practice, run from the keyboard alone: the time and
the alarm set in the time dialog, typing, a pause with Alt+P, the summary with F3, every
item of the menu bar; the minute enters the history, becomes best and worst minute and the
average; the time runs out, the notice opens, takes no key for its first second, shows the
summary and leaves with Escape; a reset and the exit from the menu. The practice is in the
journal with the values the screen showed.

Meanwhile a second Zentipo on the same journal types a practice without a time; killed
with SIGKILL in its second minute, it leaves its first minute in the file.

This is the one test that waits for real time (a minute); the others take seconds."""
import time

from escritorio import (FIN_TIEMPO, PRINCIPAL, RESUMEN, TIEMPO, CasoZentipo, busca_en, espera,
                        espera_igual, fila, muestra, recorre)
from teclado_es import ENTER, Mecanografo, acento, altgr, caracteres, formato, palabra

TITULO_AVISO = "Fin del tiempo de la práctica"
TITULO_TIEMPO = "Programa el tiempo y el sonido de alarma"


def elementos_de_menu(vista):
    """The items of the menu open now, read from the menu bar: {name: enabled}."""
    import pyatspi
    for o in recorre(vista.ventana):
        o.clear_cache()
        if o.getRoleName() == "popup menu" and o.getState().contains(pyatspi.STATE_SHOWING):
            items = {}
            for i in range(o.childCount):
                h = o.getChildAtIndex(i)
                if h is not None and h.getRoleName() == "menu item":
                    h.clear_cache()
                    items[h.name.split("\t")[0]] = h.getState().contains(pyatspi.STATE_ENABLED)
            return items
    return {}


class MinutoCronometrado(CasoZentipo):
    ESPERA_REAL = True  # the runner gives it a desktop of its own, beside the other tests

    def abre_y_cierra_con_escape(self, z, teclas):
        """Presses keys that open a window over the main one, then Escape closes it."""
        antes = len(z.ventanas())
        z.teclas(PRINCIPAL, *teclas)
        self.assertTrue(espera(lambda: len(z.ventanas()) > antes, plazo=5),
                        "%s opened no window" % (teclas,))
        z.esc.x("xdotool", "key", "Escape")
        self.assertTrue(espera(lambda: len(z.ventanas()) == antes, plazo=5),
                        "Escape did not close what %s opened" % (teclas,))

    def test_un_minuto_de_practica_cronometrada_con_el_teclado(self):
        z, vista = self.abre()

        # F2: a practice time of one minute and the first alarm, all by keyboard
        z.teclas(PRINCIPAL, "F2")
        tiempo = z.ventana(TITULO_TIEMPO)
        self.assertIsNotNone(tiempo)
        z.foto(TIEMPO, "05-tiempo")
        z.teclas(TIEMPO, "Down", "Tab", "Down")
        self.assertTrue(espera(lambda: busca_en(tiempo, lambda o: o.getRoleName() == "combo box"
                                                and o.name == "Call"), plazo=5))
        z.teclas(TIEMPO, "Return")  # Acepta is the default button
        self.assertTrue(espera(lambda: z.ventana(TITULO_TIEMPO, plazo=0) is None, plazo=5))
        self.assertEqual(vista.valor("Tiempo de práctica elegido"), "01  Minuto.")
        self.assertEqual(vista.valor("Tiempo restante"), "01:00")
        self.assertEqual(vista.valor("Resta de práctica"), "01:00")
        self.assertTrue(espera(lambda: vista.led("Sonido"), plazo=5), "the alarm lamp is off")

        antes = time.time()
        m = Mecanografo()
        self.escribe(z, palabra("Un minuto de pr") + [acento("a")] + palabra("ctica "), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)

        # Alt+P pauses; F3 shows the summary of the practice so far, Escape closes it
        z.teclas(PRINCIPAL, "alt+p")
        self.assertTrue(espera(lambda: vista.estado()["panel de pausa"], plazo=5))
        z.teclas(PRINCIPAL, "F3")
        resumen = z.ventana("Resumen de la práctica")
        self.assertIsNotNone(resumen, "F3 did not open the summary")
        self.assertEqual(fila(resumen, "Has realizado"),
                         "Has realizado %s pulsaciones en un total de %s caracteres."
                         % (formato(m.pulsaciones), formato(caracteres(m.texto))))
        z.teclas(RESUMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Resumen de la práctica", plazo=0) is None,
                               plazo=5))

        # every menu: what the paused practice allows is enabled, the rest is not
        z.teclas(PRINCIPAL, "alt+r")
        self.assertEqual(espera(lambda: elementos_de_menu(vista), plazo=5),
                         {"Pausa": False, "Borra Todo": True, "Resumen…": True,
                          "Progreso…": True, "Teclas…": True, "Salir de Zentipo": True})
        z.esc.x("xdotool", "key", "Escape")
        z.teclas(PRINCIPAL, "alt+o")
        self.assertEqual(espera(lambda: elementos_de_menu(vista), plazo=5),
                         {"Tipo de Letra…": True, "Color de Fondo…": True, "Tiempo…": False,
                          "Guardar historial de prácticas": True, "Aula…": True})
        z.esc.x("xdotool", "key", "Escape")
        # each item that opens a window, by its underlined letter; Escape closes it
        self.abre_y_cierra_con_escape(z, ["alt+o", "t"])
        self.abre_y_cierra_con_escape(z, ["alt+o", "c"])
        self.abre_y_cierra_con_escape(z, ["alt+y", "a"])
        self.abre_y_cierra_con_escape(z, ["alt+e", "n"])
        self.abre_y_cierra_con_escape(z, ["alt+r", "r"])
        self.abre_y_cierra_con_escape(z, ["alt+r", "g"])
        self.abre_y_cierra_con_escape(z, ["alt+r", "t"])
        self.abre_y_cierra_con_escape(z, ["F7"])
        self.abre_y_cierra_con_escape(z, ["F1"])
        # none of it typed or counted anything
        self.assertEqual(vista.texto(), m.texto)
        self.assertEqual(vista.valor("Total pulsaciones"), formato(m.pulsaciones))
        self.assertTrue(espera(vista.enfocada, plazo=5))

        # typing resumes the practice until its minute is over
        self.escribe(z, [altgr("@"), ENTER] + palabra("Fin"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)

        # the second Zentipo, on the same journal, starts a practice without a time: its
        # first minute closes a few seconds after this one's
        z2, vista2 = self.abre(casa=z.casa)
        m2 = Mecanografo()
        self.escribe(z2, palabra("Otra ventana"), m2)
        self.assertEqual(espera_igual(vista2.texto, m2.texto), m2.texto)
        # the keyboard back in the first one, as its notice is to find it
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))

        # a window more: found no earlier than it opened, so from here its deaf first second
        # is measured safely (counting windows is quick; walking their trees for the title
        # can take that second on a loaded machine)
        ventanas = len(z.ventanas())
        self.assertTrue(espera(lambda: len(z.ventanas()) > ventanas, plazo=75, paso=0.02),
                        "the end-of-time notice did not open")
        abierto = time.monotonic()
        # someone still typing cannot dismiss it in its first second
        z.teclas(FIN_TIEMPO, "Escape")
        aviso = z.ventana(TITULO_AVISO, plazo=5)
        self.assertIsNotNone(aviso, "the first second took a key")
        n = formato(m.pulsaciones)
        self.assertEqual(vista.reloj(), "00:01:00")
        self.assertEqual(vista.lineas_historico(), ["Minuto 01  %5s Pulsa." % n])
        self.assertEqual([vista.valor("Número del mejor minuto"), vista.valor("Mejor minuto")],
                         ["01", n])
        self.assertEqual([vista.valor("Número del peor minuto"), vista.valor("Peor minuto")],
                         ["01", n])
        self.assertEqual(vista.valor("Media pulsaciones"), n + ",00")
        self.assertEqual(vista.valor("Pulsa. en minuto"), "0")
        self.assertEqual(vista.valor("Tiempo restante"), "00:00")
        self.assertFalse(vista.estado()["Pausa"], "the end of the time pauses the practice")
        self.assertTrue(vista.estado()["panel de pausa"])

        # the journal has the practice as the screen shows it
        filas = {f["pulsaciones"]: f for f in z.filas_diario()}
        self.assertIn(m.pulsaciones, filas, "the timed practice is not in the journal")
        f = filas[m.pulsaciones]
        self.assertEqual((f["tipo"], f["segundos"], f["n_minutos"], f["minutos"], f["mejor"], f["peor"]),
                         (0, 60, 1, str(m.pulsaciones), m.pulsaciones, m.pulsaciones))
        self.assertEqual(formato(f["caracteres"]), vista.valor("Total caracteres"))
        self.assertEqual(("%.2f" % f["media"]).replace(".", ","), vista.valor("Media pulsaciones"))
        self.assertEqual((f["intro"], f["tabulador"], f["retroceso"]), (1, 0, 0))
        self.assertTrue(antes - 1 <= f["inicio"] / 1000 <= time.time(), f["inicio"])

        # the notice's title blinks (the panel it lies on, a tab stop, bears its name too)
        titulo = busca_en(aviso, lambda o: o.name == TITULO_AVISO and o.childCount == 0)
        self.assertTrue(espera(lambda: muestra(titulo), plazo=3))
        z.foto(FIN_TIEMPO, "08-fin-de-tiempo")
        self.assertTrue(espera(lambda: not muestra(titulo), plazo=3))

        # after its first second (the blink alone may take less on a fast machine): Tab to
        # "Resumen", Space shows the ended practice
        time.sleep(max(0.0, abierto + 1.3 - time.monotonic()))
        z.teclas(FIN_TIEMPO, "Tab", "space")
        resumen = z.ventana("Resumen de la práctica")
        self.assertIsNotNone(resumen, "Tab and Space did not open the summary")
        self.assertEqual(fila(resumen, "Un tiempo de"),
                         "Un tiempo de 00 horas 01 minutos y 00 segundos.")
        self.assertEqual(fila(resumen, "Mejor minuto"), "Mejor minuto 01 Con.... %s pulsaciones." % n)
        self.assertEqual(fila(resumen, "La media de pulsaciones ha sido"),
                         "La media de pulsaciones ha sido %s,00 pulsaciones por minuto." % n)
        z.teclas(RESUMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Resumen de la práctica", plazo=0) is None,
                               plazo=5))
        self.assertIsNotNone(z.ventana(TITULO_AVISO, plazo=2), "the notice stays open")

        z.teclas(FIN_TIEMPO, "Escape")
        self.assertTrue(espera(lambda: z.ventana(TITULO_AVISO, plazo=0) is None, plazo=5))
        # armed again with the whole minute; the time button is back
        self.assertEqual(vista.valor("Tiempo restante"), "01:00")
        self.assertEqual(vista.valor("Resta de práctica"), "01:00")
        self.assertTrue(vista.estado()["Tiempo"])
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))

        # the second Zentipo's first minute has closed meanwhile: killed in its second, it
        # leaves that minute in the journal and nothing of the one running
        n2 = formato(m2.pulsaciones)
        linea2 = ["Minuto 01  %5s Pulsa." % n2]
        self.assertEqual(espera_igual(vista2.lineas_historico, linea2, plazo=30), linea2)
        self.escribe(z2, palabra("mas"), m2)
        self.assertEqual(vista2.espera_valor("Total pulsaciones", formato(m2.pulsaciones)),
                         formato(m2.pulsaciones))
        z2.mata()
        filas = {f["pulsaciones"]: f for f in z.filas_diario()}
        self.assertEqual(len(filas), 2, filas)
        primero = int(n2.replace(".", ""))
        self.assertIn(primero, filas)
        self.assertEqual((filas[primero]["n_minutos"], filas[primero]["minutos"], filas[primero]["segundos"]),
                         (1, str(primero), 60))

        # the keyboard back in the first one before any more keys go to it
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))

        # a reset and the exit, from the menu
        z.teclas(PRINCIPAL, "alt+r", "b")
        self.assertEqual(espera_igual(vista.texto, ""), "")
        self.assertEqual(vista.reloj(), "00:00:00")
        z.teclas(PRINCIPAL, "alt+r", "s")
        self.assertEqual(z.proc.wait(timeout=10), 0)
