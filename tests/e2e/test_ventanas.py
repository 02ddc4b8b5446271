"""Each window of the main window opened by its button and closed from the keyboard or by
its close box: it shows what it should, and the typing box has the keyboard back after."""
from escritorio import (ACERCA, PRINCIPAL, RESUMEN, TIEMPO, CasoZentipo, busca_en, espera,
                        espera_igual, fila)
from teclado_es import ENTER, RETROCESO, TAB, Mecanografo, caracteres, formato, palabra

TITULO_TIEMPO = "Programa el tiempo y el sonido de alarma"
TITULO_RESUMEN = "Resumen de la práctica"
VERSION_ACERCA = "Versión. 2.0"


class Ventanas(CasoZentipo):

    def abre_ventana(self, z, vista, boton, titulo, tamano, foto):
        z.clic(vista.boton(boton))
        ventana = z.ventana(titulo)
        self.assertIsNotNone(ventana, "%s did not open %r" % (boton, titulo))
        z.foto(tamano, foto)
        return ventana

    def cierra_ventana(self, z, vista, titulo, tamano, tecla):
        if tecla == "caja de cierre":
            z.caja_cierre(tamano)
        else:
            z.teclas(tamano, tecla)
        self.assertTrue(espera(lambda: z.ventana(titulo, plazo=0) is None, plazo=5),
                        "%s stayed open after %s" % (titulo, tecla))
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))

    def test_tiempo_se_abre_y_su_caja_de_cierre_lo_cierra_sin_cambiar_nada(self):
        z, vista = self.abre()
        ventana = self.abre_ventana(z, vista, "Tiempo", TITULO_TIEMPO, TIEMPO, "05-tiempo")
        # no practice time yet: the alarm list is off and there is nothing to try
        tiempo = busca_en(ventana, lambda o: o.getRoleName() == "combo box"
                          and o.name == "Sin Tiempo.")
        alarma = busca_en(ventana, lambda o: o.getRoleName() == "combo box"
                          and o.name == "Sin Alarma")
        self.assertIsNotNone(tiempo)
        self.assertIsNotNone(alarma)
        import pyatspi
        self.assertTrue(tiempo.getState().contains(pyatspi.STATE_FOCUSED))
        self.assertFalse(alarma.getState().contains(pyatspi.STATE_ENABLED))
        self.cierra_ventana(z, vista, TITULO_TIEMPO, TIEMPO, "caja de cierre")
        self.assertEqual(vista.valor("Tiempo de práctica elegido"), "Sin Tiempo.")
        self.assertEqual(vista.valor("Tiempo restante"), "00:00")

    def test_resumen_muestra_la_practica_y_escape_lo_cierra(self):
        z, vista = self.abre()
        m = Mecanografo()
        self.escribe(z, palabra("Hola") + [TAB] + palabra("mundo") + [ENTER] + palabra("xy")
                     + [RETROCESO, RETROCESO, RETROCESO], m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)

        ventana = self.abre_ventana(z, vista, "Resumen", TITULO_RESUMEN, RESUMEN, "06-resumen")
        reloj = vista.reloj().split(":")
        self.assertEqual(fila(ventana, "Un tiempo de"),
                         "Un tiempo de %s horas %s minutos y %s segundos." % tuple(reloj))
        self.assertEqual(fila(ventana, "Has realizado"),
                         "Has realizado %s pulsaciones en un total de %s caracteres."
                         % (formato(m.pulsaciones), formato(caracteres(m.texto))))
        self.assertEqual(fila(ventana, "Has pulsado"),
                         "Has pulsado %d Enter %d Tab. Izq. y %d Tab. Der."
                         % (m.enter, m.tab, m.retroceso))
        self.assertEqual(fila(ventana, "Peor minuto"), "Peor minuto 00 Con.... 0 pulsaciones.")
        self.assertEqual(fila(ventana, "La media de pulsaciones ha sido"),
                         "La media de pulsaciones ha sido 0,00 pulsaciones por minuto.")
        self.cierra_ventana(z, vista, TITULO_RESUMEN, RESUMEN, "Escape")
        # the summary paused the practice
        self.assertFalse(vista.estado()["Pausa"])
        self.assertTrue(vista.estado()["panel de pausa"])

    def test_acerca_de_tiene_salir_enfocado_y_enter_lo_cierra(self):
        z, vista = self.abre()
        ventana = self.abre_ventana(z, vista, "Acerca de...", VERSION_ACERCA, ACERCA,
                                    "07-acerca-de")
        for texto in ("Zentipo", "Septiembre 2007", "Vandrel Software"):
            self.assertIsNotNone(busca_en(ventana, lambda o: o.name == texto), texto)
        import pyatspi
        salir = busca_en(ventana, lambda o: o.name == "Salir")
        self.assertTrue(salir.getState().contains(pyatspi.STATE_FOCUSED))
        self.cierra_ventana(z, vista, VERSION_ACERCA, ACERCA, "Return")
