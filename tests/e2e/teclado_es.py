"""What a typist does on a Spanish (Spain) keyboard, and what it costs.

Each step is one chord as the layout types it (a key, Shift + key, AltGr + key, a dead key
then a key, a lock key). The model knows which character the step leaves in the text and
how many key presses the exam rules charge for it, from the keys alone:

- Caps Lock off: one press, plus one for Shift, one for AltGr and one for a dead key
  (the diaeresis dead key is one dead key, though it sits on Shift + the acute key);
- Caps Lock on: one press, plus one only when the result is a capital accented vowel;
- Backspace costs nothing, Tab and Enter one each; a lock key alone types nothing.

The program keeps its own table of characters; this module deliberately does not look at
characters to price them, so the two can disagree.
"""
from dataclasses import dataclass

_ACENTO = {"a": "á", "e": "é", "i": "í", "o": "ó", "u": "ú"}
_DIERESIS = {"u": "ü"}
_VOCALES_MAYUSCULAS_ACENTUADAS = set("ÁÉÍÓÚÜ")

# AltGr symbols of the layout and the key each sits on (AltGr is ISO_Level3_Shift).
ALTGR = {
    "@": "2", "#": "3", "€": "e", "[": "dead_grave", "]": "plus", "{": "dead_acute",
    "}": "ccedilla", "\\": "masculine", "|": "1",
}


@dataclass
class Paso:
    teclas: list      # xdotool key names, pressed in order
    tipo: str         # tecla, mayus, altgr, muerta, retroceso, tab, enter, bloqmayus
    base: str = ""    # the key's own character (letter, digit, symbol)
    mayus: bool = False  # Shift held for the key after a dead key
    muerta: str = ""  # "acute" or "diaeresis"


def tecla(c):
    """A key with no modifier: lower-case letter, digit, space, comma ..."""
    nombres = {" ": "space", ",": "comma", ".": "period", "-": "minus", "ñ": "ntilde",
               "ç": "ccedilla"}
    return Paso([nombres.get(c, c)], "tecla", base=c)


def mayus(c):
    """Shift + a letter key."""
    nombres = {"ñ": "ntilde", "ç": "ccedilla"}
    return Paso(["shift+" + nombres.get(c, c)], "mayus", base=c)


def altgr(simbolo):
    return Paso(["ISO_Level3_Shift+" + ALTGR[simbolo]], "altgr", base=simbolo)


def acento(vocal, mayusculas=False):
    """Acute dead key, then the vowel (with Shift for a capital)."""
    return Paso(["dead_acute", ("shift+" if mayusculas else "") + vocal], "muerta",
                base=vocal, mayus=mayusculas, muerta="acute")


def dieresis(vocal, mayusculas=False):
    """The diaeresis dead key (Shift + the acute key), then the vowel."""
    return Paso(["shift+dead_acute", ("shift+" if mayusculas else "") + vocal], "muerta",
                base=vocal, mayus=mayusculas, muerta="diaeresis")


RETROCESO = Paso(["BackSpace"], "retroceso")
TAB = Paso(["Tab"], "tab")
ENTER = Paso(["Return"], "enter")
BLOQ_MAYUS = Paso(["Caps_Lock"], "bloqmayus")


def palabra(texto):
    """Plain keys and Shift capitals for a run of letters, digits and spaces."""
    return [mayus(c.lower()) if c.isupper() else tecla(c) for c in texto]


class Mecanografo:
    """Follows the steps: the text they leave, the presses they cost, Caps Lock."""

    def __init__(self, bloq_mayus=False):
        self.bloq_mayus = bloq_mayus
        self.texto = ""
        self.pulsaciones = 0
        self.enter = self.tab = self.retroceso = 0

    def _caracter(self, p):
        if p.tipo == "tecla":
            return p.base.upper() if self.bloq_mayus and p.base.isalpha() else p.base
        if p.tipo == "mayus":
            # Shift with Caps Lock on gives the small letter
            return p.base if self.bloq_mayus else p.base.upper()
        if p.tipo == "altgr":
            return p.base
        if p.tipo == "muerta":
            c = (_ACENTO if p.muerta == "acute" else _DIERESIS)[p.base]
            return c.upper() if p.mayus != self.bloq_mayus else c
        return {"tab": "\t", "enter": "\n"}.get(p.tipo, "")

    def _coste(self, p, caracter):
        if p.tipo in ("retroceso", "bloqmayus"):
            return 0
        if p.tipo in ("tab", "enter"):
            return 1
        if self.bloq_mayus:
            return 1 + (caracter in _VOCALES_MAYUSCULAS_ACENTUADAS)
        return 1 + (p.tipo == "mayus") + (p.tipo == "altgr") + (p.tipo == "muerta") + p.mayus

    def pulsa(self, p):
        if p.tipo == "bloqmayus":
            self.bloq_mayus = not self.bloq_mayus
            return
        c = self._caracter(p)
        self.pulsaciones += self._coste(p, c)
        if p.tipo == "retroceso":
            self.retroceso += 1
            self.texto = self.texto[:-1]
            return
        self.enter += p.tipo == "enter"
        self.tab += p.tipo == "tab"
        self.texto += c


def caracteres(texto):
    """Characters of a text as the exam counts them: no spaces, tabs or line breaks, and
    nothing of control characters left at either end."""
    recortado = texto.strip("".join(chr(i) for i in range(33)))
    return sum(1 for c in recortado if c not in " \t\n\r\u2029\u2028")


def formato(n):
    """A count as the program shows it under a Spanish locale: 1.234."""
    return f"{n:,}".replace(",", ".")
