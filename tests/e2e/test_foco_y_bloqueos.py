"""Keys that must not throw a practice away or be mispriced, on the Spanish layout: Shift+Tab
types a tab and keeps the focus in the box, Ctrl+Tab leaves it without typing; a character
made with a dead key counts with the Caps Lock really on, also right after "Borra Todo";
and a burst of Caps Lock presses, each letter counted with the lock its own key found."""
from escritorio import PRINCIPAL, CasoZentipo, espera, espera_igual
from teclado_es import BLOQ_MAYUS, Mecanografo, Paso, acento, formato, palabra

MAYUS_TAB = Paso(["shift+Tab"], "tab")


class FocoEnLaCaja(CasoZentipo):

    def test_mayus_tab_escribe_un_tabulador_y_ctrl_tab_sale(self):
        z, vista = self.abre()
        m = Mecanografo()
        self.escribe(z, palabra("ab") + [MAYUS_TAB] + palabra("cd"), m)
        self.assertEqual(m.texto, "ab\tcd")
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        self.assertTrue(vista.enfocada(), "Shift+Tab took the focus out of the typing box")

        # Ctrl+Tab is the keyboard's way out: nothing typed, nothing counted
        z.teclas(PRINCIPAL, "ctrl+Tab")
        self.assertTrue(espera(lambda: not vista.enfocada(), plazo=5))
        self.assertEqual(vista.texto(), m.texto)
        self.assertEqual(vista.valor("Total pulsaciones"), formato(m.pulsaciones))


class BloqueoMayusculas(CasoZentipo):

    def test_tecla_muerta_con_bloq_mayus_tras_borra_todo(self):
        z, vista = self.abre()
        self.escribe(z, palabra("x"), Mecanografo())
        vista.espera_valor("Total pulsaciones", "1")
        self.esc.pon_bloq_mayus(True)
        z.clic(vista.boton("Borra Todo"))
        self.assertEqual(espera_igual(vista.texto, ""), "")

        # with the lock on, Á is the dead key and a: two presses; á, the dead key and
        # Shift+a, one
        m = Mecanografo(bloq_mayus=True)
        self.escribe(z, [acento("a"), acento("a", mayusculas=True)], m)
        self.assertEqual(m.texto, "Áá")
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        self.assertEqual(m.pulsaciones, 3)

    def test_rafaga_de_bloq_mayus(self):
        z, vista = self.abre()
        m = Mecanografo()
        pasos = [BLOQ_MAYUS] + palabra("a") + [BLOQ_MAYUS]
        self.escribe(z, pasos * 50, m, retardo=0)
        self.assertEqual(m.texto, "A" * 50)
        self.assertEqual(espera_igual(vista.texto, m.texto, plazo=20), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        self.assertEqual(m.pulsaciones, 50)
