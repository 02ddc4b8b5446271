"""The progress window from the keyboard: F5 pauses the practice being typed and opens it,
a screen reader finds its list, charts and buttons by name, Tab walks the buttons, Escape
leaves and the typing box has the keyboard back. Closed by keyboard, the exam window hands
the keyboard back too, with no window manager to do it: F5 typed next opens the progress."""
from escritorio import EXAMEN, PRINCIPAL, PROGRESO, CasoZentipo, busca_en, espera, espera_igual
from teclado_es import Mecanografo, palabra

LISTA = "Prácticas y exámenes"


class Progreso(CasoZentipo):

    def test_f5_abre_el_progreso_de_la_practica_y_escape_lo_cierra(self):
        import pyatspi
        z, vista = self.abre()
        m = Mecanografo()
        self.escribe(z, palabra("hola"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)

        z.teclas(PRINCIPAL, "F5")
        ventana = z.ventana(LISTA)
        self.assertIsNotNone(ventana, "F5 did not open the progress window")
        self.assertEqual(ventana.getRoleName(), "dialog")
        self.assertEqual(ventana.name.strip(), "Zentipo.")
        self.assertTrue(vista.estado()["panel de pausa"], "the command pauses the practice first")
        lista = busca_en(ventana, lambda o: o.name == LISTA)
        self.assertEqual(lista.getRoleName(), "table")
        self.assertTrue(espera(lambda: lista.getState().contains(pyatspi.STATE_FOCUSED), plazo=5))
        # no minute closed yet: nothing in the journal, and the bars say so in words
        self.assertEqual(lista.queryTable().nRows, 0)
        barras = busca_en(ventana, lambda o: o.name == "Pulsaciones de cada minuto")
        self.assertEqual(barras.description, "Ningún minuto cerrado.")
        z.foto(PROGRESO, "09-progreso")

        # Tab from the list: "Borrar" has nothing to delete, so "Borrar Todo" is skipped
        # too (an empty journal), and the focus goes to the buttons that work
        botones = {n: busca_en(ventana, lambda o, n=n: o.getRoleName() == "push button" and o.name == n)
                   for n in ("Borrar", "Borrar Todo", "Exportar", "Salir")}
        self.assertTrue(all(botones.values()), botones)
        z.teclas(PROGRESO, "Tab")
        self.assertTrue(espera(lambda: botones["Salir"].getState().contains(pyatspi.STATE_FOCUSED),
                               plazo=5), "Tab does not reach Salir")

        z.teclas(PROGRESO, "Escape")
        self.assertTrue(espera(lambda: z.ventana(LISTA, plazo=0) is None, plazo=5))
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))
        self.assertEqual(vista.texto(), m.texto)

    def test_f5_nada_mas_cerrar_el_examen_con_alt_c(self):
        z, vista = self.abre()
        z.teclas(PRINCIPAL, "F4")
        self.assertIsNotNone(z.ventana("Texto del examen"), "F4 did not open the exam")
        z.teclas(EXAMEN, "alt+c")
        self.assertTrue(espera(lambda: z.ventana("Texto del examen", plazo=0) is None, plazo=5))
        # no window is given the focus by hand: the keys go wherever the X focus is now
        z.esc.x("xdotool", "key", "F5")
        ventana = z.ventana(LISTA)
        self.assertIsNotNone(ventana, "F5 after closing the exam reached nothing")
        z.teclas(PROGRESO, "Escape")
        self.assertTrue(espera(lambda: z.ventana(LISTA, plazo=0) is None, plazo=5))
