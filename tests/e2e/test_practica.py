"""Typing a practice on the Spanish layout, and the practice's states, as the user sees
them: every figure is checked against what the test itself worked out from its keys."""
from escritorio import PRINCIPAL, CasoZentipo, espera, espera_igual, muestra
from teclado_es import (BLOQ_MAYUS, ENTER, RETROCESO, TAB, Mecanografo, acento, altgr,
                        caracteres, dieresis, formato, mayus, palabra, tecla)

# A bit of everything the layout makes a typist do: Shift capitals, AltGr symbols, both
# dead keys on small and capital vowels, Caps Lock on and off (under which capitals,
# accented capitals and symbols cost differently), Enter, Tab, Backspace, digits, spaces.
PRACTICA = (
    [acento("e", mayusculas=True)] + palabra("l ped") + [acento("i")] + palabra(" 12 ")
    + [altgr("€"), ENTER]
    + [mayus("ñ")] + palabra("and") + [acento("u"), tecla(","), tecla(" "), altgr("@")]
    + palabra("ping") + [dieresis("u")] + palabra("ino ") + [altgr("#"), dieresis("u", True)]
    + [TAB, altgr("["), tecla("x"), altgr("]"), altgr("{"), tecla("y"), altgr("}")]
    + [tecla(" "), BLOQ_MAYUS] + palabra("cami") + [acento("o")] + palabra("n ")
    + [mayus("a"), altgr("@"), tecla("7"), dieresis("u"), acento("a", True), BLOQ_MAYUS]
    + palabra(" xyzw") + [RETROCESO, RETROCESO] + palabra(" 2007") + [ENTER]
    + [acento("a", True), acento("o")]
)

REPOSO = {"banner": True, "Tiempo": True, "Pausa": False, "panel de pausa": False,
          "Borra Todo": False, "Resumen": False}
EN_MARCHA = {"banner": False, "Tiempo": False, "Pausa": True, "panel de pausa": False,
             "Borra Todo": True, "Resumen": True}
EN_PAUSA = dict(EN_MARCHA, **{"Pausa": False, "panel de pausa": True})


class Pulsaciones(CasoZentipo):

    def test_texto_de_practica_cuesta_lo_que_manda_el_teclado_espanol(self):
        z, vista = self.abre()
        m = Mecanografo()
        self.escribe(z, PRACTICA, m)
        # the model's own idea of the text, for the record of a failure
        self.assertEqual(m.texto, "Él pedí 12 €\nÑandú, @pingüino #Ü\t[x]{y} "
                                  "CAMIÓN a@7Üá xy 2007\nÁó")
        self.assertEqual(m.pulsaciones, 85)  # counted by hand, key by key

        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))
        self.assertEqual(vista.valor("Total caracteres"), formato(caracteres(m.texto)))
        # still within the first minute: the minute's count is the whole count
        self.assertEqual(vista.reloj()[:5], "00:00")
        self.assertEqual(vista.valor("Pulsa. en minuto"), formato(m.pulsaciones))


class EstadosDeLaPractica(CasoZentipo):

    def test_pausa_con_alt_p_reanuda_escribiendo_y_borra_todo(self):
        z, vista = self.abre()
        self.assertMuestra(vista, REPOSO)
        # as the user sees it after the first second, dated
        espera(lambda: vista.barra_de_estado()[2] != "Fecha", plazo=3)
        z.foto(PRINCIPAL, "02-principal-en-reposo")

        m = Mecanografo()
        self.escribe(z, palabra("hola"), m)
        self.assertMuestra(vista, EN_MARCHA)
        self.assertEqual(espera_igual(vista.reloj, "00:00:02", plazo=5), "00:00:02")
        z.foto(PRINCIPAL, "03-principal-en-marcha")

        z.teclas(PRINCIPAL, "alt+p")
        self.assertMuestra(vista, EN_PAUSA)
        # the label in the pause panel blinks: now shown, now hidden
        self.assertTrue(espera(lambda: muestra(vista.etiqueta_pausa), plazo=3))
        z.foto(PRINCIPAL, "04-principal-en-pausa")
        self.assertTrue(espera(lambda: not muestra(vista.etiqueta_pausa), plazo=3))
        self.assertTrue(espera(lambda: muestra(vista.etiqueta_pausa), plazo=3))
        # the clock stands still, and Alt+P neither typed nor counted anything
        reloj = vista.reloj()
        z.teclas(PRINCIPAL, "alt+p")
        espera(lambda: False, plazo=1.5)
        self.assertEqual(vista.reloj(), reloj)
        self.assertEqual(vista.texto(), "hola")
        self.assertEqual(vista.valor("Total pulsaciones"), formato(m.pulsaciones))
        self.assertMuestra(vista, EN_PAUSA)

        # typing resumes
        self.escribe(z, palabra("s"), m)
        self.assertMuestra(vista, EN_MARCHA)
        self.assertEqual(vista.espera_valor("Total pulsaciones", formato(m.pulsaciones)),
                         formato(m.pulsaciones))

        z.clic(vista.boton("Borra Todo"))
        self.assertMuestra(vista, REPOSO)
        self.assertEqual(vista.texto(), "")
        self.assertEqual(vista.reloj(), "00:00:00")
        for display, inicial in (("Total pulsaciones", "0"), ("Total caracteres", "0"),
                                 ("Pulsa. en minuto", "0"), ("Media pulsaciones", "0,00")):
            self.assertEqual(vista.valor(display), inicial, display)
        self.assertTrue(espera(vista.enfocada, plazo=5))
