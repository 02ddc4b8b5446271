"""The start screen: Enter goes on to the main window; refusing it ends the program with
exit code 1 before the main window is ever put on the screen."""
import os
import re
import select
import subprocess
import time

from escritorio import INICIO, PRINCIPAL, CasoZentipo, VistaPrincipal, busca_en, espera


class VentanasMapeadas:
    """Records every top-level window put on the screen (there is no window manager, so
    each is a child of the root window) with its size, from X's own notifications."""

    def __init__(self, esc):
        self._proc = subprocess.Popen(["xev", "-root", "-event", "substructure",
                                       "-event", "property"], env=esc.env,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._leido = b""
        # xev listens only some time after it starts; on a loaded machine the program could
        # map its window before that. Touch a root property until xev reports it, so that
        # nothing the program does afterwards can be missed.
        plazo = time.monotonic() + 10
        while b"_ZT_ESCUCHA" not in self._leido:
            if time.monotonic() > plazo:
                raise AssertionError("xev never started listening")
            esc.x("xprop", "-root", "-f", "_ZT_ESCUCHA", "8s", "-set", "_ZT_ESCUCHA", "1")
            while select.select([self._proc.stdout], [], [], 0.05)[0]:
                trozo = os.read(self._proc.stdout.fileno(), 65536)
                if not trozo:
                    break
                self._leido += trozo

    def termina(self):
        self._proc.terminate()
        salida = (self._leido + self._proc.communicate(timeout=10)[0]).decode(errors="replace")
        tamanos, mapeadas = {}, []
        for evento in salida.split("\n\n"):
            m = re.search(r"(?:CreateNotify|ConfigureNotify).*?(?:parent|event) 0x[0-9a-f]+,"
                          r"\s+window (0x[0-9a-f]+), \(-?\d+,-?\d+\), width (\d+), height (\d+)",
                          evento, re.S)
            if m:
                tamanos[m.group(1)] = (int(m.group(2)), int(m.group(3)))
            m = re.search(r"MapNotify.*?event 0x[0-9a-f]+, window (0x[0-9a-f]+)", evento, re.S)
            if m:
                mapeadas.append(tamanos.get(m.group(1)))
        return mapeadas


class Arranque(CasoZentipo):

    def test_enter_acepta_y_abre_la_ventana_principal(self):
        z = self.arranca()
        inicio = z.inicio()
        for texto in ("Practica velocidad con el teclado", "Zentipo. v.2.0", "Vandrel Software."):
            self.assertIsNotNone(busca_en(inicio, lambda o: o.name == texto), texto)
        z.foto(INICIO, "01-inicio")
        # the icon, drawn once the start screen is up, still reaches it for the desktop
        self.assertTrue(espera(lambda: "Icon (16 x 16)" in self.esc.x(
            "xprop", "-id", z.ventana_x(INICIO), "_NET_WM_ICON", check=False).stdout, plazo=5))

        z.teclas(INICIO, "Return")
        vista = VistaPrincipal(z)
        self.assertIsNone(z.ventana("Practica velocidad con el teclado", plazo=0))
        # the main window takes the keyboard by itself, even with no window manager to hand
        # it over, and the typing box is first in the tab order: the user can type at once
        self.assertTrue(espera(vista.enfocada, plazo=5))
        self.esc.x("xdotool", "type", "--delay", "20", "ya")
        self.assertTrue(espera(lambda: vista.texto() == "ya", plazo=5), vista.texto())
        self.assertIn("Icon (16 x 16)", self.esc.x(
            "xprop", "-id", z.ventana_x(PRINCIPAL), "_NET_WM_ICON", check=False).stdout)
        self.assertEqual(z.proc.poll(), None)
        # from the first tick on, the status bar dates in Spanish
        espera(lambda: vista.barra_de_estado()[2] != "Fecha", plazo=3)
        barra = vista.barra_de_estado()
        self.assertEqual(barra[:2], [" Vandrel Software ",
                                     "Zentipo   -- Practica velocidad con el teclado --"])
        self.assertRegex(barra[2], r"^(lunes|martes|miércoles|jueves|viernes|sábado|domingo), "
                                   r"\d{1,2} de [a-z]+ de \d{4}$")
        self.assertRegex(barra[3], r"^\d{1,2}:\d{2}:\d{2}$")

    def test_rechazar_termina_con_1_sin_ventana_principal(self):
        for forma in ("Escape", "botón Cancela", "caja de cierre"):
            with self.subTest(forma=forma):
                mapa = VentanasMapeadas(self.esc)
                z = self.arranca()
                inicio = z.inicio()
                if forma == "Escape":
                    z.teclas(INICIO, "Escape")
                elif forma == "caja de cierre":
                    z.caja_cierre(INICIO)
                else:
                    z.clic(busca_en(inicio, lambda o: o.name == "Cancela"))
                try:
                    codigo = z.proc.wait(timeout=15)
                finally:
                    mapeadas = mapa.termina()
                self.assertEqual(codigo, 1)
                self.assertEqual(mapeadas, [INICIO], "only the start screen was shown")
