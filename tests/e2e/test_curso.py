"""The course on the Spanish layout, by the keyboard alone: F6 pauses the practice and opens
the course, Enter starts the first lesson, xdotool types it with known wrong keys, and every
figure and the verdict are read over AT-SPI against what the test works out from the lesson's
text and its own keys; the next lesson is open, the attempt is in the journal, and Escape
gives the main window its keyboard back."""
import json
import os

from escritorio import CURSO, PRINCIPAL, CasoZentipo, busca_en, espera, espera_igual
from teclado_es import Mecanografo, formato, palabra
from test_lector import sin_nombre

CIFRAS = ("Pulsaciones por minuto", "Precisión", "Errores", "Progreso", "Tiempo",
          "Resultado de la lección")
# xdotool's names of the keys the first lesson types
NOMBRES = {" ": "space", "\n": "Return", "ñ": "ntilde"}


def curso():
    """The course the program carries, as the build made it beside the program."""
    ruta = os.path.join(os.path.dirname(os.environ["ZENTIPO_BIN"]), "curso", "lecciones.json")
    with open(ruta, encoding="utf-8") as f:
        return json.load(f)["lecciones"]


class Curso(CasoZentipo):

    def cifras(self, ventana):
        leidas = {}
        for d in CIFRAS:
            o = busca_en(ventana, lambda o, d=d: o.description == d)
            self.assertIsNotNone(o, "no display described %r" % d)
            o.clear_cache()
            leidas[d] = o.name
        return leidas

    def test_f6_primera_leccion_con_errores_conocidos(self):
        import pyatspi
        z, vista = self.abre()
        m = Mecanografo()
        self.escribe(z, palabra("hola"), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)

        z.teclas(PRINCIPAL, "F6")
        ventana = z.ventana("Lecciones")
        self.assertIsNotNone(ventana, "F6 did not open the course")
        self.assertEqual(ventana.getRoleName(), "dialog")
        self.assertEqual(ventana.name, " Zentipo.")
        self.assertTrue(vista.estado()["panel de pausa"], "the course pauses the practice first")
        lista = busca_en(ventana, lambda o: o.name == "Lecciones" and o.getRoleName() == "list")
        self.assertIsNotNone(lista)
        self.assertTrue(espera(lambda: lista.getState().contains(pyatspi.STATE_FOCUSED), plazo=5))
        self.assertEqual(sin_nombre(ventana), [])
        z.foto(CURSO, "30-curso-lista")

        # the first lesson with Enter; three wrong keys, each before a character of its own
        leccion = curso()[0]
        texto = "\n".join(leccion["lineas"])
        z.teclas(CURSO, "Return")
        caja = busca_en(ventana, lambda o: o.name == "Texto que copiar")
        self.assertTrue(espera(lambda: caja.getState().contains(pyatspi.STATE_FOCUSED), plazo=5))
        fallos = {5: "q", 40: "e", len(texto) - 1: "z"}
        teclas = []
        for i, c in enumerate(texto):
            if i in fallos:
                teclas.append(fallos[i])
            teclas.append(NOMBRES.get(c, c))
        mitad = len(teclas) // 2
        z.teclas(CURSO, *teclas[:mitad], retardo=12)
        z.foto(CURSO, "31-curso-leccion-en-curso")
        self.assertEqual(sin_nombre(ventana), [])
        z.teclas(CURSO, *teclas[mitad:], retardo=12)
        self.assertEqual(espera_igual(lambda: self.cifras(ventana)["Resultado de la lección"], "Superada"),
                         "Superada")
        z.foto(CURSO, "32-curso-leccion-superada")
        self.assertEqual(sin_nombre(ventana), [])

        # every key is one press in this lesson, the wrong ones too; an error counts once
        # for its place, and the precision is over the places
        pulsaciones = len(texto) + len(fallos)
        precision = 100 * (len(texto) - len(fallos)) / len(texto)
        leidas = self.cifras(ventana)
        self.assertEqual(leidas["Errores"], "3")
        self.assertEqual(leidas["Precisión"], ("%.1f %%" % precision).replace(".", ","))
        self.assertEqual(leidas["Progreso"], "100 %")
        filas = [f for f in z.filas_diario() if f["tipo"] == 2]
        self.assertEqual(len(filas), 1)
        f = filas[0]
        self.assertEqual((f["leccion"], f["titulo"], f["pulsaciones"], f["errores"], f["apto"]),
                         (leccion["id"], leccion["titulo"], pulsaciones, 3, 1))
        self.assertAlmostEqual(f["precision"], precision, places=6)
        self.assertEqual(leidas["Pulsaciones por minuto"], formato(round(f["media"])))
        # the time shown in whole seconds, against the rate's own time
        minutos, segundos = leidas["Tiempo"].split(":")
        self.assertLessEqual(abs(int(minutos) * 60 + int(segundos) - pulsaciones * 60 / f["media"]), 1)

        # the next lesson is open now
        segunda = busca_en(lista, lambda o: o.name.startswith("2. "))
        self.assertIsNotNone(segunda)
        self.assertTrue(segunda.name.rstrip().endswith("Abierta"), segunda.name)
        primera = busca_en(lista, lambda o: o.name.startswith("1. "))
        self.assertIn("Superada", primera.name)

        # Escape leaves; the main window has the keyboard back, its practice paused as it was
        z.teclas(CURSO, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Lecciones", plazo=0) is None, plazo=5))
        z.enfoca(PRINCIPAL)
        self.assertTrue(espera(vista.enfocada, plazo=5))
        self.assertEqual(vista.texto(), "hola")
        self.assertEqual(vista.valor("Total pulsaciones"), formato(m.pulsaciones))
