"""A Wayland desktop of our own beside the X one, for driving the real program natively on
Wayland as a user does and comparing it with X11.

weston (Debian's, headless backend, pixman renderer) with the Spanish (Spain) keymap, on a
socket in the desktop's private runtime folder and nowhere else, started over the X
desktop of escritorio.py so that both share one D-Bus session and one accessibility bus:
one test reads the program on either server as a screen reader does. Keys go in through
teclado_weston.so, a module of the compositor that presses evdev keys on a seat of its own
(see its header); the compositor's own keyboard state does the rest, as for a physical
keyboard. Weston exits when the process that started it ends, whichever way it ends.
"""
import os
import socket
import subprocess
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(AQUI))

import escritorio  # noqa: E402
from escritorio import espera  # noqa: E402

# No animations: weston gives the keyboard to the window below a closing one only once its
# fade-out (close-animation) is over, about a second in which a typist's keys reach no
# window; that is the compositor's choice, not the program's, and not what is tested here.
INI = """\
[core]
idle-time=0
[keyboard]
keymap_rules=evdev
keymap_model=pc105
keymap_layout=es
[shell]
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
background-color=0xff808080
[input-method]
path=
"""

_escritorio = None


def actual():
    """The desktop the runner started (the tests run in a child process of the runner)."""
    global _escritorio
    if _escritorio is None:
        if "ZENTIPO_TECLADO" not in os.environ:
            raise RuntimeError("no Wayland desktop: run the suite through run_wayland.py")
        _escritorio = EscritorioWayland(os.environ["ZENTIPO_E2E_FOTOS"], None)
        _escritorio.env = dict(os.environ)
    return _escritorio


class EscritorioWayland(escritorio.Escritorio):
    """escritorio.Escritorio (Xvfb, D-Bus, AT-SPI) and weston over it. What it inherits
    drives the X server; the wl_ methods drive the compositor."""

    def __init__(self, carpeta_fotos, modulo, pantallas=range(41, 50)):
        super().__init__(carpeta_fotos, pantallas)
        self.modulo = modulo
        self._vigia = None
        self._conexion = None

    def _arranca(self):
        super()._arranca()
        run = self.env["XDG_RUNTIME_DIR"]
        ini = os.path.join(self.tmp, "weston.ini")
        with open(ini, "w") as f:
            f.write(INI)
        teclado = os.path.join(run, "teclado-weston")
        # weston reads the far end: when this process is gone, however it went, the pipe
        # closes and the compositor ends itself
        lectura, self._vigia = os.pipe()
        env = dict(self.env, ZENTIPO_TECLADO=teclado, ZENTIPO_VIGIA=str(lectura))
        self.registro_weston = os.path.join(self.tmp, "weston.log")
        with open(self.registro_weston, "w") as registro:
            proc = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024",
                 "--height=768", "--socket=wayland-zentipo", "--config=" + ini,
                 "--modules=" + self.modulo],
                env=env, stdout=registro, stderr=subprocess.STDOUT, pass_fds=(lectura,),
                start_new_session=True)
        os.close(lectura)
        self._procesos.append(proc)
        self.env["WAYLAND_DISPLAY"] = "wayland-zentipo"
        self.env["ZENTIPO_TECLADO"] = teclado
        if not espera(lambda: proc.poll() is not None or self._conecta(), plazo=15) \
                or proc.poll() is not None:
            with open(self.registro_weston) as f:
                raise RuntimeError("weston did not start:\n" + f.read()[-3000:])
        return self

    def cierra(self):
        if self._conexion:
            self._conexion.close()
        if self._vigia is not None:
            os.close(self._vigia)
            self._vigia = None
        super().cierra()

    # --- the compositor's side ----------------------------------------------------------

    def _conecta(self):
        try:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.settimeout(60)
            s.connect(self.env["ZENTIPO_TECLADO"])
        except OSError:
            return None
        self._conexion = s.makefile("rw", encoding="utf-8")
        return self._conexion

    def _pide(self, orden):
        if self._conexion is None and self._conecta() is None:
            raise RuntimeError("the keyboard module does not answer")
        self._conexion.write(orden + "\n")
        self._conexion.flush()
        respuesta = self._conexion.readline().strip()
        if respuesta.startswith("error"):
            raise RuntimeError("%s: %s" % (orden, respuesta))
        return respuesta

    def wl_teclas(self, *acordes, retardo=None):
        """Presses chords (xdotool's key names) on the compositor's keyboard, retardo ms
        apart (12 unless told, xdotool's pace); returns once all are in."""
        self._pide("teclas %d %s" % (12 if retardo is None else retardo, " ".join(acordes)))

    def wl_bloqueos(self):
        """(Caps Lock, Num Lock) as the compositor's keyboard holds them: its lamps."""
        mayus, num = self._pide("bloqueos").split()
        return mayus == "1", num == "1"

    def wl_mascaras(self):
        """The modifier masks Caps Lock and Num Lock set in the keymap weston sends."""
        return tuple(int(m) for m in self._pide("mascaras").split())

    def wl_pon_bloqueo(self, cual, encendido):
        """Sets Caps Lock (0) or Num Lock (1) with its key, as a typist would."""
        tecla = ("Caps_Lock", "Num_Lock")[cual]
        if self.wl_bloqueos()[cual] != encendido:
            self.wl_teclas(tecla)
        if self.wl_bloqueos()[cual] != encendido:
            raise RuntimeError("%s does not follow its key" % tecla)

    def wl_foto(self, nombre):
        """Screenshot of the whole output into the suite's folder, as PNG."""
        ruta = os.path.join(self.carpeta_fotos, nombre + ".png")
        ppm = ruta[:-len(".png")] + ".ppm"
        self._pide("foto " + ppm)
        subprocess.run(["convert", ppm, ruta], check=True)
        os.unlink(ppm)
        return ruta


class ZentipoWayland(escritorio.Zentipo):
    """The program run natively on Wayland (Qt's Wayland plugin), on the desktop's weston.
    Read over AT-SPI like the X one; typed at through the compositor's keyboard."""

    def __init__(self, binario, escritorio_wl=None, entorno=None, casa=None):
        super().__init__(binario, escritorio_wl or actual(),
                         dict(entorno or {}, QT_QPA_PLATFORM="wayland"), casa)

    def enfoca(self, tamano):
        # Nothing outside the compositor gives a window the keyboard on Wayland: its shell
        # gives it to each window it maps, and to the one below when a window closes.
        return None

    def teclas(self, tamano, *teclas, retardo=None):
        self.esc.wl_teclas(*teclas, retardo=retardo)

    def foto(self, tamano, nombre):
        return self.esc.wl_foto(nombre)


class CasoWayland(escritorio.CasoZentipo):
    """Each test runs its own copies of the program, with both keyboards' Caps Lock off to
    begin with; abre() is on Wayland, abre_x11() the same on the X server."""

    def setUp(self):
        self.esc = actual()
        self.esc.pon_bloq_mayus(False)
        self.esc.wl_pon_bloqueo(0, False)

    def arranca(self, entorno=None, casa=None, clase=ZentipoWayland):
        z = clase(os.environ["ZENTIPO_BIN"], self.esc, entorno, casa)
        self.addCleanup(z.cierra)
        self.addCleanup(self._cuenta_si_falla, z)
        if clase is ZentipoWayland:
            self.addCleanup(self._foto_si_falla)
        return z

    def _foto_si_falla(self):
        if self.ha_fallado():
            ruta = self.esc.wl_foto("fallo-" + self._testMethodName)
            sys.stderr.write("\nthe compositor's screen: %s\n" % ruta)

    def abre_x11(self, entorno=None, casa=None):
        z = self.arranca(entorno, casa, clase=escritorio.Zentipo)
        z.acepta_inicio()
        return z, escritorio.VistaPrincipal(z)
