"""Input no typist produces by hand, sent for real: a megabyte pasted through the clipboard,
2,000 characters at xdotool's full speed, a key held down on auto-repeat. The program keeps
answering, counts by the rules, and the box holds exactly what was sent, in order."""
import random
import subprocess
import time

from escritorio import PRINCIPAL, CasoZentipo, espera
from teclado_es import ENTER, Mecanografo, caracteres, formato, mayus, tecla

# Letters, digits and signs of the plain and Shift levels of the layout, so that xdotool
# finds every one on its key and never has to remap a key code mid-stream.
MINUSCULAS = "abcdefghijklmnñopqrstuvwxyzç"
SIGNOS = "0123456789,.-"


def texto_pegado(tamano, semilla=2007):
    """About tamano characters of Spanish-looking text: words of letters with accents and
    signs, spaces, the odd tab, lines of 50 to 90 characters."""
    azar = random.Random(semilla)
    letras = (MINUSCULAS + "áéíóúü" + MINUSCULAS.upper() + "ÁÉÍÓÚÜ" + SIGNOS
              + "¿?¡!€@#[]{}")
    lineas, total = [], 0
    while total < tamano:
        palabras, largo = [], 0
        objetivo = azar.randint(50, 90)
        while largo < objetivo:
            p = "".join(azar.choice(letras) for _ in range(azar.randint(1, 9)))
            palabras.append(p)
            largo += len(p) + 1
        separadores = [azar.choice("     \t") for _ in palabras[1:]]
        linea = palabras[0] + "".join(s + p for s, p in zip(separadores, palabras[1:]))
        lineas.append(linea)
        total += len(linea) + 1
    return "\n".join(lineas)


def pasos_tecleados(cantidad, semilla=1936):
    """cantidad characters as single keys and Shift capitals, with a line break now and
    then; returns the text and the steps that type it."""
    azar = random.Random(semilla)
    pasos, texto = [], ""
    while len(texto) < cantidad:
        r = azar.random()
        if r < 0.02 and texto and texto[-1] != "\n":
            pasos.append(ENTER)
            texto += "\n"
        elif r < 0.17:
            pasos.append(tecla(" "))
            texto += " "
        elif r < 0.27:
            c = azar.choice(MINUSCULAS)
            pasos.append(mayus(c))
            texto += c.upper()
        else:
            c = azar.choice(MINUSCULAS + SIGNOS)
            pasos.append(tecla(c))
            texto += c
    return texto, pasos


class EntradaExtrema(CasoZentipo):

    def assertCuentas(self, vista, m, plazo=30):
        """Box text, keystrokes and characters as the model has them, once settled."""
        self.assertEqual(vista.espera_valor("Total caracteres", formato(caracteres(m.texto)),
                                            plazo=plazo), formato(caracteres(m.texto)))
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones),
                                            plazo=plazo), formato(m.pulsaciones))
        texto = vista.texto()
        self.assertEqual(len(texto), len(m.texto))
        self.assertTrue(texto == m.texto, "the box does not hold what was sent, in order")

    def test_pegar_un_mega_por_el_portapapeles(self):
        z, vista = self.abre()
        pegado = texto_pegado(1 << 20)
        portapapeles = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                        env=self.esc.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(portapapeles.wait)
        self.addCleanup(portapapeles.terminate)
        portapapeles.stdin.write(pegado.encode())
        portapapeles.stdin.close()
        self.assertTrue(espera(lambda: "UTF8_STRING" in self.esc.x(
            "xclip", "-o", "-selection", "clipboard", "-t", "TARGETS", check=False).stdout,
            plazo=10), "xclip did not take the clipboard")

        z.teclas(PRINCIPAL, "ctrl+v")
        m = Mecanografo()
        m.texto, m.pulsaciones = pegado, 1  # Ctrl+V is one key press with a character
        self.assertCuentas(vista, m, plazo=120)
        self.assertEqual(vista.valor("Pulsa. en minuto"), "1")

        # and it still answers the keyboard at once
        self.escribe(z, [tecla("f"), tecla("i"), tecla("n")], m)
        self.assertCuentas(vista, m)

    def test_dos_mil_caracteres_a_toda_velocidad(self):
        z, vista = self.abre()
        texto, pasos = pasos_tecleados(2000)
        m = Mecanografo()
        for p in pasos:
            m.pulsa(p)
        self.assertEqual(m.texto, texto)
        z.enfoca(PRINCIPAL)
        # xdotool type, without delay between keys: as fast as the X server takes them.
        # It types a character's own keysym: "\r" is the Return key, "\n" the Linefeed key.
        self.esc.x("xdotool", "type", "--delay", "0", texto.replace("\n", "\r"), timeout=120)
        self.assertCuentas(vista, m)
        self.assertEqual(vista.valor("Pulsa. en minuto"), formato(m.pulsaciones))

    def test_una_tecla_mantenida_cinco_segundos(self):
        z, vista = self.abre()
        z.enfoca(PRINCIPAL)
        vistos = []
        self.esc.x("xdotool", "keydown", "e")
        try:
            fin = time.monotonic() + 5
            while time.monotonic() < fin:
                # the program answers while the repeats pour in
                vistos.append(int(vista.valor("Total pulsaciones").replace(".", "")))
                time.sleep(0.5)
        finally:
            self.esc.x("xdotool", "keyup", "e")
        self.assertGreater(vistos[-1], vistos[1], "the count did not follow the held key")

        # settled: as many e's as key presses, nothing else
        def quieto():
            a = vista.texto()
            time.sleep(0.3)
            return a if vista.texto() == a else None
        texto = espera(quieto, plazo=10)
        self.assertTrue(texto and set(texto) == {"e"}, repr(texto[:40] if texto else texto))
        self.assertGreater(len(texto), 50, "the key did not repeat")
        m = Mecanografo()
        for _ in texto:
            m.pulsa(tecla("e"))
        self.assertCuentas(vista, m)
