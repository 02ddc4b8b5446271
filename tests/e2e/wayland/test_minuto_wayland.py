"""One real minute of a timed practice natively on Wayland, from the keyboard alone: the time
and the alarm set in the time dialog (F2), typing with capitals, a dead key and AltGr, the
minute into the history, the notice that takes no key for its first second and leaves with
Escape, and the keyboard back in the typing box after it, given by the compositor."""
import time

from escritorio import FIN_TIEMPO, PRINCIPAL, TIEMPO, busca_en, espera, espera_igual
from escritorio_wayland import CasoWayland
from teclado_es import Mecanografo, acento, altgr, formato, palabra

TITULO_AVISO = "Fin del tiempo de la práctica"
TITULO_TIEMPO = "Programa el tiempo y el sonido de alarma"


class MinutoEnWayland(CasoWayland):
    ESPERA_REAL = True  # the runner gives it a desktop of its own, beside the other tests

    def test_un_minuto_cronometrado_con_el_teclado(self):
        z, vista = self.abre()
        z.teclas(PRINCIPAL, "F2")
        tiempo = z.ventana(TITULO_TIEMPO)
        self.assertIsNotNone(tiempo, "F2 did not open the time dialog")
        z.teclas(TIEMPO, "Down", "Tab", "Down")
        self.assertTrue(espera(lambda: busca_en(tiempo, lambda o: o.getRoleName() == "combo box"
                                                and o.name == "Call"), plazo=5))
        z.teclas(TIEMPO, "Return")
        self.assertTrue(espera(lambda: z.ventana(TITULO_TIEMPO, plazo=0) is None, plazo=5))
        self.assertEqual(vista.valor("Tiempo restante"), "01:00")
        self.assertTrue(espera(lambda: vista.led("Sonido"), plazo=5), "the alarm lamp is off")

        m = Mecanografo()
        self.escribe(z, palabra("Un minuto en Wayland, ") + [acento("o"), altgr("@")], m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        z.foto(PRINCIPAL, "wl-03-principal-en-marcha")

        # someone still typing cannot dismiss it in its first second: Escape as soon as a
        # window more shows (counting windows is quick enough for that second also under
        # the sanitizers, where walking their trees is not)
        ventanas = len(z.ventanas())
        self.assertTrue(espera(lambda: len(z.ventanas()) > ventanas, plazo=75, paso=0.02),
                        "the end-of-time notice did not open")
        abierto = time.monotonic()
        z.teclas(FIN_TIEMPO, "Escape")
        self.assertIsNotNone(z.ventana(TITULO_AVISO, plazo=5), "the first second took a key")
        n = formato(m.pulsaciones)
        self.assertEqual(vista.reloj(), "00:01:00")
        self.assertEqual(vista.lineas_historico(), ["Minuto 01  %5s Pulsa." % n])
        self.assertEqual([vista.valor("Mejor minuto"), vista.valor("Peor minuto")], [n, n])
        self.assertEqual(vista.valor("Media pulsaciones"), n + ",00")
        self.assertEqual(vista.valor("Tiempo restante"), "00:00")
        z.foto(FIN_TIEMPO, "wl-08-fin-de-tiempo")
        # the journal has the minute as the screen showed it
        filas = [f for f in z.filas_diario() if f["n_minutos"] == 1]
        self.assertEqual([(f["segundos"], f["mejor"]) for f in filas], [(60, int(n.replace(".", "")))])

        time.sleep(max(0.0, abierto + 1.3 - time.monotonic()))
        z.teclas(FIN_TIEMPO, "Escape")
        self.assertTrue(espera(lambda: z.ventana(TITULO_AVISO, plazo=0) is None, plazo=5))
        self.assertEqual(vista.valor("Tiempo restante"), "01:00")
        # the compositor gives the keyboard back to the main window: typing goes on there
        self.assertTrue(espera(vista.enfocada, plazo=5))
        self.escribe(z, palabra(" y sigo"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
