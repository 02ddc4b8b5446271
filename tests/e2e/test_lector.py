"""The program as a screen reader meets it, Orca's way: every window walked over AT-SPI,
and no control that takes the focus or holds a value may be without a name; windows are
frames and dialogs named by their caption; the lamps say whether they are lit."""
from escritorio import (ACERCA, INICIO, PRINCIPAL, RESUMEN, TIEMPO, CasoZentipo, Zentipo, espera,
                        recorre)
from teclado_es import palabra, Mecanografo


def sin_nombre(ventana):
    """The nodes a screen reader would have to announce with nothing to say: focusable ones,
    value displays (a description) and check boxes, with an empty name."""
    import pyatspi
    faltan = []
    for o in recorre(ventana):
        o.clear_cache()
        estado = o.getState()
        if not estado.contains(pyatspi.STATE_SHOWING):
            continue
        rol = o.getRoleName()
        anuncia = (estado.contains(pyatspi.STATE_FOCUSABLE) or bool(o.description)
                   or rol in ("check box", "push button", "combo box", "text", "list"))
        if anuncia and not (o.name or "").strip():
            faltan.append("%s (%s)" % (rol, o.description or "no description"))
    return faltan


class LectorDePantalla(CasoZentipo):

    def comprueba(self, ventana, rol):
        self.assertIsNotNone(ventana)
        self.assertEqual(ventana.getRoleName(), rol)
        self.assertEqual(ventana.name, " Zentipo.")
        self.assertEqual(sin_nombre(ventana), [])

    def test_cada_ventana_dice_que_es_cada_cosa(self):
        z = self.arranca()
        self.comprueba(z.inicio(), "dialog")
        z.acepta_inicio()
        from escritorio import VistaPrincipal
        vista = VistaPrincipal(z)
        self.comprueba(vista.ventana, "frame")

        def dialogo(tecla, titulo, tamano):
            z.teclas(PRINCIPAL, tecla)
            self.comprueba(z.ventana(titulo), "dialog")
            z.teclas(tamano, "Escape")
            self.assertTrue(espera(lambda: z.ventana(titulo, plazo=0) is None, plazo=5), titulo)

        # the time can be set before the practice starts
        dialogo("F2", "Programa el tiempo y el sonido de alarma", TIEMPO)
        self.escribe(z, palabra("Hola"), Mecanografo())
        self.assertEqual(espera(lambda: vista.reloj() != "00:00:00" and vista.reloj(), plazo=5),
                         "00:00:01")
        self.assertEqual(sin_nombre(vista.ventana), [])
        dialogo("F3", "Resumen de la práctica", RESUMEN)
        dialogo("F1", "Versión. 2.0", ACERCA)

    def test_las_lamparas_dicen_si_estan_encendidas(self):
        z, vista = self.abre()
        self.assertFalse(vista.led("Mayúsculas"))
        self.assertFalse(vista.led("Sonido"))
        num = vista.led("Numérico")
        z.teclas(PRINCIPAL, "Caps_Lock")
        self.assertTrue(espera(lambda: vista.led("Mayúsculas"), plazo=5))
        z.teclas(PRINCIPAL, "Caps_Lock")
        self.assertTrue(espera(lambda: not vista.led("Mayúsculas"), plazo=5))
        z.teclas(PRINCIPAL, "Num_Lock")
        self.assertTrue(espera(lambda: vista.led("Numérico") != num, plazo=5))
        z.teclas(PRINCIPAL, "Num_Lock")
        self.assertTrue(espera(lambda: vista.led("Numérico") == num, plazo=5))
