"""Statistics per key on the Spanish layout, by the keyboard alone: an exam with a wrong word
and a missing one, "Repasar palabras falladas" (Alt+R) on its results, the course's exercise
of those words typed with one wrong key, then F7: the figures of the keys the test missed,
read over AT-SPI from the list and from the keyboard map as a screen reader reads them."""
from escritorio import CURSO, EXAMEN, PRINCIPAL, TECLAS, CasoZentipo, busca_en, espera, texto
from test_lector import sin_nombre

NOMBRES = {" ": "space", ",": "comma"}


class Teclas(CasoZentipo):

    def test_examen_repaso_y_f7(self):
        import pyatspi

        def enfocado(o):
            o.clear_cache()
            return o.getState().contains(pyatspi.STATE_FOCUSED)

        z, vista = self.abre()
        z.teclas(PRINCIPAL, "F4")
        examen = z.ventana("Texto del examen")
        self.assertIsNotNone(examen, "F4 did not open the exam window")
        # the first built-in text; Tab to the settings, Enter to the exam box
        z.teclas(EXAMEN, "End", "Home", "Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        caja = busca_en(examen, lambda o: o.name == "Texto del examen" and o.getRoleName() == "text")
        self.assertTrue(espera(lambda: enfocado(caja), plazo=5), "Enter did not lead to the exam box")
        # "comunica" typed with a k, the "a" after it left out, "que," without its comma
        escrito = "El Ayuntamiento de Valdecierzo comunika los vecinos que"
        z.teclas(EXAMEN, *[("shift+" + c.lower()) if c.isupper() else NOMBRES.get(c, c) for c in escrito],
                 retardo=12)
        self.assertTrue(espera(lambda: texto(caja) == escrito, plazo=10))
        z.teclas(EXAMEN, "alt+t")
        repasar = busca_en(examen, lambda o: o.name == "Repasar palabras falladas"
                           and o.getRoleName() == "push button")
        self.assertIsNotNone(repasar, "no \"Repasar palabras falladas\" on the results")
        z.foto(EXAMEN, "60-examen-con-repaso")

        # Alt+R: the exam goes, the course comes with the words in the model's spelling
        z.teclas(EXAMEN, "alt+r")
        curso = z.ventana("Texto que copiar")
        self.assertIsNotNone(curso, "\"Repasar palabras falladas\" did not open the course")
        self.assertIsNone(z.ventana("Texto del examen", plazo=0))
        titulo = busca_en(curso, lambda o: o.description == "Lección")
        self.assertEqual(titulo.name, "Repasar palabras falladas del examen")
        self.assertEqual(sin_nombre(curso), [])
        ejercicio = "comunica comunica comunica a a a que, que, que,"
        copia = busca_en(curso, lambda o: o.name == "Texto que copiar")
        self.assertTrue(espera(lambda: enfocado(copia), plazo=5))
        # typed with an s before the first "a" standing alone
        teclas = []
        for i, c in enumerate(ejercicio):
            if i == len("comunica comunica comunica "):
                teclas.append("s")
            teclas.append(NOMBRES.get(c, c))
        z.teclas(CURSO, *teclas, retardo=12)
        veredicto = busca_en(curso, lambda o: o.description == "Resultado de la lección")
        self.assertTrue(espera(lambda: veredicto.clear_cache() or veredicto.name != "—", plazo=10))
        z.foto(CURSO, "61-curso-repaso-terminado")
        filas = [f for f in z.filas_diario() if f["tipo"] == 2]
        self.assertEqual([(f["titulo"], f["errores"]) for f in filas], [("Palabras falladas del examen", 1)])
        z.teclas(CURSO, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Texto que copiar", plazo=0) is None, plazo=5))

        # F7: the exam's c (a k in its place) and the review's a (an s in its place)
        z.enfoca(PRINCIPAL)
        z.teclas(PRINCIPAL, "F7")
        ventana = z.ventana("Cifras de cada tecla")
        self.assertIsNotNone(ventana, "F7 did not open \"Teclas…\"")
        self.assertEqual(ventana.name, " Zentipo.")
        self.assertEqual(sin_nombre(ventana), [])
        z.foto(TECLAS, "62-teclas")
        tabla = busca_en(ventana, lambda o: o.name == "Cifras de cada tecla").queryTable()
        filas_tabla = {}
        for r in range(tabla.nRows):
            celdas = [tabla.getAccessibleAt(r, c).name for c in range(tabla.nColumns)]
            filas_tabla[celdas[0]] = celdas
        self.assertEqual(filas_tabla["c"][3], "1")
        self.assertEqual(filas_tabla["c"][6], "k (1 vez)")
        self.assertEqual(filas_tabla["a"][3], "1")
        self.assertEqual(filas_tabla["a"][6], "s (1 vez)")
        # never pressed: no figure, which is no 0 %
        self.assertEqual(filas_tabla["ñ"][2:], ["—"] * 5)
        # the map has the keyboard, on the a, and says its figures
        mapa = busca_en(ventana, lambda o: o.name == "Mapa de teclas")
        self.assertTrue(espera(lambda: enfocado(mapa), plazo=5))
        mapa.clear_cache()
        self.assertTrue(mapa.description.startswith("a, meñique izquierdo: "), mapa.description)
        self.assertIn("1 error (", mapa.description)
        self.assertIn("en su lugar, sobre todo s (1 vez)", mapa.description)
        z.teclas(TECLAS, "Right")
        self.assertTrue(espera(lambda: mapa.clear_cache() or mapa.description.startswith("s, anular izquierdo"),
                               plazo=5), mapa.description)
        z.teclas(TECLAS, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Cifras de cada tecla", plazo=0) is None, plazo=5))
