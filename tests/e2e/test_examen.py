"""The exam window on the Spanish layout, by the keyboard alone: opened with F4, a built-in
model chosen, the scoring typed in, a copy with known errors typed with dead keys, AltGr and
capitals, ended with "Terminar", and every result read as a screen reader reads it against
what the test works out from its own keys and the model's words."""
import math
import os
import shutil
import tempfile
from decimal import ROUND_HALF_UP, Decimal

from escritorio import EXAMEN, PRINCIPAL, CasoZentipo, busca_en, espera, espera_igual, texto
from teclado_es import Mecanografo, acento, altgr, formato, palabra
from test_lector import sin_nombre

RESULTADOS = ("Pulsaciones brutas", "Errores", "Penalización", "Pulsaciones netas",
              "Tiempo empleado", "Netas por minuto", "Porcentaje de errores", "Resultado")


def palabras(t):
    """Words as the exam takes them: runs of anything but blanks."""
    return t.replace("\u00a0", " ").split()


def errores(escritas, modelo):
    """The fewest wrong, missing and extra words that turn the typed words into a
    beginning of the model's: a plain edit-distance table, each model prefix a column."""
    fila = list(range(len(modelo) + 1))
    for i, e in enumerate(escritas, 1):
        nueva = [i]
        for j, m in enumerate(modelo, 1):
            nueva.append(min(fila[j - 1] + (e != m), fila[j] + 1, nueva[j - 1] + 1))
        fila = nueva
    return min(fila)


def decimal(v):
    """A figure as the program shows it: #,##0.00 with Spanish separators."""
    d = Decimal(v).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    entero, decimales = f"{d:.2f}".split(".")
    return formato(int(entero)) + "," + decimales


def numero(t):
    """A figure read back from the screen."""
    return float(t.replace(".", "").replace(",", "."))


def etiquetas(o):
    """The names of what labels a control (AT-SPI's labelled-by relation)."""
    import pyatspi
    nombres = []
    for r in o.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            nombres += [r.getTarget(i).name for i in range(r.getNTargets())]
    return nombres


class ExamenPorTeclado(CasoZentipo):

    def valores(self, ventana):
        """Each result display, found by its description, read by its name."""
        leidos = {}
        for d in RESULTADOS + ("Tiempo restante",):
            o = busca_en(ventana, lambda o, d=d: o.description == d)
            self.assertIsNotNone(o, "no display described %r" % d)
            o.clear_cache()
            leidos[d] = o.name
        return leidos

    def test_examen_con_errores_conocidos_terminado_por_teclado(self):
        import pyatspi
        # settings of its own, from their defaults
        config = tempfile.mkdtemp(prefix="zentipo-config-")
        self.addCleanup(shutil.rmtree, config, True)
        z, vista = self.abre({"XDG_CONFIG_HOME": config})
        z.teclas(PRINCIPAL, "F4")
        ventana = z.ventana("Texto del examen")
        self.assertIsNotNone(ventana, "F4 did not open the exam window")
        self.assertEqual(ventana.getRoleName(), "dialog")
        self.assertEqual(ventana.name, " Zentipo.")
        self.assertEqual(sin_nombre(ventana), [])
        z.enfoca(EXAMEN)
        z.foto(EXAMEN, "20-examen-preparado")

        def control(nombre, rol):
            """A control by its role and its name, or for a list (named by its value, as
            Qt names lists on Linux) by the label it is labelled by."""
            o = busca_en(ventana, lambda o: o.getRoleName() == rol
                         and (o.name == nombre or nombre in etiquetas(o)))
            self.assertIsNotNone(o, "no %s named %r" % (rol, nombre))
            return o

        def enfocado(o):
            o.clear_cache()
            return o.getState().contains(pyatspi.STATE_FOCUSED)

        lista = control("Texto modelo", "combo box")
        self.assertTrue(espera(lambda: enfocado(lista), plazo=5))
        # the first built-in text, chosen from the list with the keyboard
        z.teclas(EXAMEN, "End", "Home")
        modelo = control("Texto modelo", "text")
        self.assertTrue(espera(lambda: texto(modelo).startswith("El Ayuntamiento de Valdecierzo")))

        # the scoring, typed in: Tab past "Abrir texto…", the model, the length and the
        # penalty to the minimum, then the maximum of errors with a decimal comma
        minimo = control("Mínimo de netas por minuto", "spin button")
        z.teclas(EXAMEN, "Tab", "Tab", "Tab", "Tab", "Tab")
        self.assertTrue(espera(lambda: enfocado(minimo), plazo=5))
        z.teclas(EXAMEN, "ctrl+a", "2", "0", "0", "Tab", "ctrl+a", "6", "comma", "5", "Return")
        caja = control("Texto del examen", "text")
        self.assertTrue(espera(lambda: enfocado(caja), plazo=5), "Enter did not lead to the exam box")
        self.assertEqual(minimo.queryValue().currentValue, 200)
        self.assertEqual(control("Máximo de errores (%)", "spin button").queryValue().currentValue, 6.5)

        # the model's beginning, with one word left out, one too many (an AltGr sign), one
        # wrong (an accent too many); capitals and dead-key accents as the layout types them
        m = Mecanografo()
        pasos = (palabra("El Ayuntamiento de Valdecierzo comunica los vecinos ") + [altgr("€")]
                 + palabra(" que, a partir del l") + [acento("u")] + palabra("nes 14 de octubre, comenzar")
                 + [acento("a")] + palabra("n las obras"))
        teclas = []
        for p in pasos:
            teclas += p.teclas
            m.pulsa(p)
        z.teclas(EXAMEN, *teclas, retardo=12)
        self.assertEqual(espera_igual(lambda: texto(caja), m.texto), m.texto)
        self.assertEqual(espera_igual(lambda: self.valores(ventana)["Pulsaciones brutas"],
                                      formato(m.pulsaciones)), formato(m.pulsaciones))
        z.foto(EXAMEN, "21-examen-en-curso")

        # "Terminar": Ctrl+Tab leaves the box for the button, Enter presses it
        terminar = control("Terminar", "push button")
        z.teclas(EXAMEN, "ctrl+Tab")
        self.assertTrue(espera(lambda: enfocado(terminar), plazo=5))
        z.teclas(EXAMEN, "Return")
        self.assertTrue(espera(lambda: self.valores(ventana)["Resultado"] != "—", plazo=10))
        z.foto(EXAMEN, "22-examen-terminado")
        self.assertEqual(sin_nombre(ventana), [])
        leidos = self.valores(ventana)

        escritas = palabras(m.texto)
        e = errores(escritas, palabras(texto(modelo)))
        self.assertEqual(e, 3)  # "a" left out, "€" too many, "lúnes"
        netas = max(m.pulsaciones - 5 * e, 0)
        minutos, resto = leidos["Tiempo empleado"].split(":")
        segundos = int(minutos) * 60 + numero(resto)
        self.assertGreater(segundos, 0)
        porcentaje = Decimal(100 * e) / Decimal(m.pulsaciones)
        self.assertEqual(leidos["Pulsaciones brutas"], formato(m.pulsaciones))
        self.assertEqual(leidos["Errores"], formato(e))
        self.assertEqual(leidos["Penalización"], formato(5 * e))
        self.assertEqual(leidos["Pulsaciones netas"], formato(netas))
        self.assertEqual(leidos["Porcentaje de errores"], decimal(porcentaje))
        # the time is shown to the hundredth: the figure lies within what its rounding allows
        por_minuto = numero(leidos["Netas por minuto"])
        self.assertGreaterEqual(por_minuto, netas * 60 / (segundos + 0.005) - 0.005)
        self.assertLessEqual(por_minuto, netas * 60 / (segundos - 0.005) + 0.005)
        apto = por_minuto >= 200 and porcentaje <= Decimal("6.5")
        self.assertEqual(leidos["Resultado"], "APTO" if apto else "NO APTO")
        # frozen where the exam ended, a started second shown whole
        self.assertEqual(leidos["Tiempo restante"], "%02d:%02d" % divmod(math.ceil(600 - segundos), 60))

        # the exam is in the journal with the values shown, and the scoring it ran with
        examenes = [f for f in z.filas_diario() if f["tipo"] == 1]
        self.assertEqual(len(examenes), 1)
        f = examenes[0]
        self.assertEqual((f["pulsaciones"], f["errores"], f["penalizacion"], f["netas"], f["apto"]),
                         (m.pulsaciones, e, 5 * e, netas, int(apto)))
        self.assertAlmostEqual(f["netas_minuto"], por_minuto, delta=0.0051)
        self.assertEqual(decimal(Decimal(repr(f["porcentaje_errores"]))), leidos["Porcentaje de errores"])
        self.assertEqual((f["examen_minutos"], f["examen_penalizacion"], f["examen_minimo"], f["examen_maximo"]),
                         (10, 5, 200, 6.5))
        self.assertTrue(f["titulo"])

        # the typed text with its marks, and the keyboard in it
        corregido = control("Texto corregido", "text")
        self.assertTrue(espera(lambda: enfocado(corregido), plazo=5))
        marcado = texto(corregido)
        self.assertEqual(marcado, m.texto.replace("comunica los", "comunica [a] los"))
        t = corregido.queryText()

        def atributos(palabra_marcada):
            inicio = marcado.index(palabra_marcada)
            return dict(a.split(":", 1) for a in t.getAttributeRun(inicio, False)[0])
        self.assertEqual(atributos("lúnes").get("underline"), "single")
        # Qt's bridge passes no strike-through: the grey that goes with it tells the word
        self.assertEqual(atributos("€").get("fg-color"), "96,96,96")
        self.assertEqual(atributos("[a]").get("style"), "italic")
        self.assertEqual(atributos("[a]").get("fg-color"), "0,0,128")
        for bien in ("Valdecierzo", "comenzarán"):
            self.assertNotIn("underline", atributos(bien))
            self.assertNotIn("fg-color", atributos(bien))

        # Escape leaves; the main window has the keyboard back, its practice untouched
        z.teclas(EXAMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Texto del examen", plazo=0) is None, plazo=5))
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))
        self.assertEqual(vista.texto(), "")
        self.assertEqual(vista.valor("Total pulsaciones"), "0")

        # the scoring is there the next time
        z.teclas(PRINCIPAL, "F4")
        ventana = z.ventana("Texto del examen")
        self.assertIsNotNone(ventana)
        self.assertEqual(control("Mínimo de netas por minuto", "spin button").queryValue().currentValue,
                         200)
        self.assertTrue(os.path.exists(os.path.join(config, "zentipo", "zentipo.conf")))
