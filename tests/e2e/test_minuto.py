"""One real minute of a one-minute timed practice: the minute enters the history, becomes
best and worst minute and the average; the time runs out, the notice opens, shows the
summary, and closes by its close box leaving the countdown armed again. The practice is in
the journal with the values the screen showed.

The same minute, a second Zentipo on the same journal types a practice without a time;
killed with SIGKILL in its second minute, it leaves its first minute in the file.

This is the one test that waits for real time (a minute); the others take seconds."""
import time

from escritorio import (FIN_TIEMPO, PRINCIPAL, RESUMEN, TIEMPO, CasoZentipo, busca_en, espera,
                        espera_igual, fila, muestra)
from teclado_es import ENTER, Mecanografo, acento, altgr, caracteres, formato, palabra

TITULO_AVISO = "Fin del tiempo de la práctica"


class MinutoCronometrado(CasoZentipo):
    ESPERA_REAL = True  # the runner gives it a desktop of its own, beside the other tests

    def test_un_minuto_de_practica_cronometrada(self):
        z, vista = self.abre()

        # a practice time of one minute, picked from the list with the keyboard
        z.clic(vista.boton("Tiempo"))
        tiempo = z.ventana("Programa el tiempo y el sonido de alarma")
        self.assertIsNotNone(tiempo)
        z.teclas(TIEMPO, "Down")
        self.assertTrue(espera(lambda: busca_en(tiempo, lambda o: o.getRoleName() == "combo box"
                                                and o.name == "01  Minuto."), plazo=5))
        z.clic(busca_en(tiempo, lambda o: o.name == "Acepta"))
        self.assertTrue(espera(lambda: z.ventana("Programa el tiempo y el sonido de alarma",
                                                 plazo=0) is None, plazo=5))
        self.assertEqual(vista.valor("Tiempo de práctica elegido"), "01  Minuto.")
        self.assertEqual(vista.valores("Minutos que quedan de práctica"), ["01", "01"])
        self.assertEqual(vista.valores("Segundos que quedan de práctica"), ["00", "00"])

        # the second Zentipo, on top of the first (so no more clicks on that one until its
        # notice opens), starts its practice first
        z2, vista2 = self.abre(casa=z.casa)
        m2 = Mecanografo()
        self.escribe(z2, palabra("Otra ventana"), m2)
        self.assertEqual(espera_igual(vista2.texto, m2.texto), m2.texto)

        antes = time.time()
        m = Mecanografo()
        self.escribe(z, palabra("Un minuto de pr") + [acento("a")] + palabra("ctica ")
                     + [altgr("@"), ENTER] + palabra("Fin"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        # counting down from the first key: 00:59 at the first tick
        self.assertTrue(espera(lambda: vista.valores("Minutos que quedan de práctica")
                               == ["00", "00"], plazo=3))

        aviso = z.ventana(TITULO_AVISO, plazo=75)
        self.assertIsNotNone(aviso, "the end-of-time notice did not open")
        n = formato(m.pulsaciones)
        self.assertEqual(vista.reloj(), "00:01:00")
        self.assertEqual(vista.lineas_historico(), ["Minuto 01  %5s Pulsa." % n])
        self.assertEqual([vista.valor("Número del mejor minuto"), vista.valor("Mejor minuto")],
                         ["01", n])
        self.assertEqual([vista.valor("Número del peor minuto"), vista.valor("Peor minuto")],
                         ["01", n])
        self.assertEqual(vista.valor("Media pulsaciones"), n + ",00")
        self.assertEqual(vista.valor("Pulsa. en minuto"), "0")
        self.assertEqual(vista.valores("Minutos que quedan de práctica"), ["00", "00"])
        self.assertEqual(vista.valores("Segundos que quedan de práctica"), ["00", "00"])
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

        # the second Zentipo's first minute has closed: killed in its second, it leaves
        # that minute in the journal and nothing of the one running
        n2 = formato(m2.pulsaciones)
        self.assertEqual(espera_igual(vista2.lineas_historico, ["Minuto 01  %5s Pulsa." % n2], plazo=15),
                         ["Minuto 01  %5s Pulsa." % n2])
        self.escribe(z2, palabra("mas"), m2)
        self.assertEqual(vista2.espera_valor("Total pulsaciones", formato(m2.pulsaciones)),
                         formato(m2.pulsaciones))
        z2.mata()
        filas = {f["pulsaciones"]: f for f in z.filas_diario()}
        self.assertEqual(len(filas), 2, filas)
        self.assertIn(int(n2.replace(".", "")), filas)
        f2 = filas[int(n2.replace(".", ""))]
        self.assertEqual((f2["n_minutos"], f2["minutos"], f2["segundos"]), (1, n2.replace(".", ""), 60))

        # the notice's title blinks
        titulo = busca_en(aviso, lambda o: o.name == TITULO_AVISO)
        self.assertTrue(espera(lambda: muestra(titulo), plazo=3))
        z.foto(FIN_TIEMPO, "08-fin-de-tiempo")
        self.assertTrue(espera(lambda: not muestra(titulo), plazo=3))

        # its summary shows the practice that just ended
        z.clic(busca_en(aviso, lambda o: o.name == "Resumen"))
        resumen = z.ventana("Resumen de la práctica")
        self.assertIsNotNone(resumen)
        self.assertEqual(fila(resumen, "Un tiempo de"),
                         ["Un tiempo de", "00", "horas", "01", "minutos y", "00", "segundos."])
        self.assertEqual(fila(resumen, "Has realizado"),
                         ["Has realizado", n, "pulsaciones en un total de",
                          formato(caracteres(m.texto)), "caracteres."])
        self.assertEqual(fila(resumen, "Mejor minuto"),
                         ["Mejor minuto", "01", "Con....", n, "pulsaciones."])
        self.assertEqual(fila(resumen, "Peor minuto"),
                         ["Peor minuto", "01", "Con....", n, "pulsaciones."])
        self.assertEqual(fila(resumen, "La media de pulsaciones ha sido"),
                         ["La media de pulsaciones ha sido", n + ",00",
                          "pulsaciones por minuto."])
        z.teclas(RESUMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Resumen de la práctica", plazo=0) is None,
                               plazo=5))
        self.assertIsNotNone(z.ventana(TITULO_AVISO, plazo=2), "the notice stays open")

        z.caja_cierre(FIN_TIEMPO)
        self.assertTrue(espera(lambda: z.ventana(TITULO_AVISO, plazo=0) is None, plazo=5))
        # armed again with the whole minute; the time button is back
        self.assertEqual(vista.valores("Minutos que quedan de práctica"), ["01", "01"])
        self.assertEqual(vista.valores("Segundos que quedan de práctica"), ["00", "00"])
        self.assertTrue(vista.estado()["Tiempo"])
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))
