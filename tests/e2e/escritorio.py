"""A desktop of our own for driving the real program as a user does.

An Xvfb server with the Spanish (Spain) keyboard layout, a D-Bus session with the
accessibility bus, and the program started in it. Keys and clicks go in through xdotool,
the way a keyboard and a mouse would send them; what the program shows comes back the way
a screen reader reads it, over AT-SPI. Nothing in the program knows it is being tested.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

# Sizes of the program's windows (no window manager: the X window is the client area;
# the main window's has the menu bar above it, as tall as its font makes it).
PRINCIPAL = (810, 553)
ALTO_MENU = range(0, 41)
INICIO = (335, 266)
TIEMPO = (428, 293)
FIN_TIEMPO = (335, 249)
RESUMEN = (453, 331)
ACERCA = (322, 190)
PROGRESO = (860, 610)
EXAMEN = (940, 660)
CURSO = (1000, 680)
TECLAS = (940, 650)

_escritorio = None


def actual():
    """The desktop the runner started (the tests run in a child process of the runner, so
    that nothing the runner started outlives a crash of theirs)."""
    global _escritorio
    if _escritorio is None:
        if "ZENTIPO_E2E_FOTOS" not in os.environ:
            raise RuntimeError("no desktop: run the suite through run_e2e.py")
        _escritorio = Escritorio(os.environ["ZENTIPO_E2E_FOTOS"])
        _escritorio.env = dict(os.environ)
    return _escritorio


def espera(condicion, plazo=10.0, paso=0.05):
    """Polls until condicion() is truthy; returns its last value (falsy on time-out)."""
    fin = time.monotonic() + plazo
    while True:
        valor = condicion()
        if valor or time.monotonic() >= fin:
            return valor
        time.sleep(paso)


def espera_igual(lectura, esperado, plazo=10.0):
    """Polls lectura() until it gives esperado; returns the last value it gave, so that
    a failing comparison shows what the program showed instead."""
    visto = [None]

    def igual():
        visto[0] = lectura()
        return visto[0] == esperado
    espera(igual, plazo=plazo)
    return visto[0]


class Escritorio:
    """Xvfb + setxkbmap es + D-Bus session + AT-SPI bus, torn down in reverse."""

    def __init__(self, carpeta_fotos, pantallas=range(60, 70)):
        self.carpeta_fotos = carpeta_fotos
        self._pantallas = pantallas
        self._procesos = []
        self.env = None
        self.tmp = None

    def arranca(self):
        try:
            return self._arranca()
        except BaseException:
            self.cierra()
            raise

    def _arranca(self):
        self.tmp = tempfile.mkdtemp(prefix="zentipo-e2e-")
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self._arranca_xvfb(env)
        env["XDG_RUNTIME_DIR"] = os.path.join(self.tmp, "run")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        subprocess.run(["setxkbmap", "es"], env=env, check=True)
        consulta = subprocess.run(["setxkbmap", "-query"], env=env, capture_output=True,
                                  text=True).stdout
        if not re.search(r"^layout:\s+es$", consulta, re.M):
            raise RuntimeError("the Spanish layout did not take:\n" + consulta)
        salida = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, check=True,
                                capture_output=True, text=True).stdout
        for nombre, valor in re.findall(r"^(\w+)='?([^';]*)'?;$", salida, re.M):
            env[nombre] = valor
        self._pid_dbus = int(env.get("DBUS_SESSION_BUS_PID", 0)) or None
        self._lanza(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
        env["ZENTIPO_E2E_FOTOS"] = self.carpeta_fotos
        self.env = env
        espera(lambda: subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=env, capture_output=True,
            text=True).stdout.count("unix:") > 0, plazo=10)
        os.makedirs(self.carpeta_fotos, exist_ok=True)
        return self

    def _arranca_xvfb(self, env):
        for n in self._pantallas:
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            # -noreset: otherwise the server starts afresh, US keyboard and all, whenever
            # its last client leaves, as setxkbmap does right after setting the layout
            proc = self._lanza(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten",
                                "tcp", "-noreset"], env)
            pantalla = f":{n}"
            listo = espera(lambda: proc.poll() is not None or subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=dict(env, DISPLAY=pantalla),
                capture_output=True).returncode == 0, plazo=10)
            if listo and proc.poll() is None:
                return pantalla
            self._procesos.remove(proc)
        raise RuntimeError("no free X display in %s" % list(self._pantallas))

    def _lanza(self, orden, env):
        proc = subprocess.Popen(orden, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self._procesos.append(proc)
        return proc

    def cierra(self):
        pids = [p.pid for p in reversed(self._procesos)]
        if getattr(self, "_pid_dbus", None):
            pids.insert(1, self._pid_dbus)
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in self._procesos:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)

    # --- X side -----------------------------------------------------------------------

    def x(self, *orden, **kw):
        """Runs an X client (xdotool, xclip, import ...) on this desktop."""
        kw.setdefault("check", True)
        kw.setdefault("timeout", 60)
        return subprocess.run(list(orden), env=self.env, capture_output=True, text=True, **kw)

    def bloq_mayus(self):
        """Caps Lock as the X server holds it."""
        return re.search(r"Caps Lock:\s+on", self.x("xset", "q").stdout) is not None

    def pon_bloq_mayus(self, encendido):
        if self.bloq_mayus() != encendido:
            self.x("xdotool", "key", "Caps_Lock")
        if not espera(lambda: self.bloq_mayus() == encendido, plazo=5):
            raise RuntimeError("Caps Lock does not follow the key")


def encaja(visto, tamano):
    """Whether an X window of size visto is the program's window of that size."""
    if tuple(tamano) == PRINCIPAL:
        return visto[0] == PRINCIPAL[0] and visto[1] - PRINCIPAL[1] in ALTO_MENU
    return tuple(visto) == tuple(tamano)


class Zentipo:
    """One run of the program on the desktop. Its settings and practice journal live in
    `casa` (a folder of its own unless given, so that runs share nothing and nothing lands
    in the home of whoever runs the suite); two runs given one casa share the journal."""

    def __init__(self, binario, escritorio=None, entorno=None, casa=None):
        self.esc = escritorio or actual()
        self._casa_propia = casa is None
        self.casa = casa or tempfile.mkdtemp(prefix="zentipo-casa-")
        env = dict(self.esc.env)
        env["XDG_CONFIG_HOME"] = os.path.join(self.casa, "config")
        env["XDG_DATA_HOME"] = os.path.join(self.casa, "data")
        env.update(entorno or {})
        # Spanish number forms (1.234); Qt takes the locale from the variables alone
        env["LC_ALL"] = "es_ES.UTF-8"
        env["LANG"] = "es_ES.UTF-8"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.setdefault("QT_QPA_PLATFORM", "xcb")  # entorno may name another (Wayland)
        self._log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([binario], env=env, stdout=self._log, stderr=self._log,
                                     start_new_session=True)
        self._app = None

    def cierra(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._log.close()
        if self._casa_propia:
            shutil.rmtree(self.casa, ignore_errors=True)

    def mata(self):
        """SIGKILL, as a crash or a power cut ends a program: nothing of it runs after."""
        self.proc.kill()
        self.proc.wait()

    @property
    def diario(self):
        """The practice journal's file."""
        return os.path.join(self.casa, "data", "zentipo", "zentipo.sqlite")

    def filas_diario(self):
        """The journal's rows, oldest first, as dictionaries of their columns; read as the
        next start reads the file (a log left by a killed writer is replayed)."""
        import sqlite3
        if not os.path.exists(self.diario):
            return []
        db = sqlite3.connect(self.diario, timeout=10)
        db.row_factory = sqlite3.Row
        try:
            return [dict(r) for r in db.execute("SELECT * FROM registro ORDER BY inicio, id")]
        finally:
            db.close()

    def salida(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    # --- AT-SPI side --------------------------------------------------------------------

    def app(self, plazo=15):
        """The program's accessible application, found by its process id."""
        if self._app is None:
            import pyatspi

            def busca():
                escritorio = pyatspi.Registry.getDesktop(0)
                for i in range(escritorio.childCount):
                    a = escritorio.getChildAtIndex(i)
                    try:
                        if a is not None and a.get_process_id() == self.proc.pid:
                            return a
                    except Exception:
                        pass
                return None
            self._app = espera(busca, plazo=plazo, paso=0.2)
            if self._app is None:
                raise AssertionError("the program never appeared on the accessibility bus")
        return self._app

    def ventanas(self):
        """Top-level accessibles currently showing (fresh from the program)."""
        app = self.app()
        app.clear_cache()
        res = []
        for i in range(app.childCount):
            v = app.getChildAtIndex(i)
            if v is not None and muestra(v):
                res.append(v)
        return res

    def ventana(self, contiene, plazo=10):
        """The showing window holding an accessible named contiene."""
        def busca():
            try:
                for v in self.ventanas():
                    if busca_en(v, lambda o: o.name == contiene):
                        return v
            except Exception:
                # a tree that changed under the walk (a window closing) is walked again
                # at the next poll; a program that is gone fails by the time limit
                pass
            return None
        return espera(busca, plazo=plazo, paso=0.1)

    def principal(self, plazo=10):
        return self.ventana("Texto de la práctica", plazo=plazo)

    # --- the start screen ---------------------------------------------------------------

    def inicio(self, plazo=20):
        v = self.ventana("Acepta", plazo=plazo)
        if v is None:
            raise AssertionError("the start screen did not open:\n" + self.salida())
        return v

    def acepta_inicio(self):
        self.inicio()
        self.teclas(INICIO, "Return")
        v = self.principal(plazo=15)
        if v is None:
            raise AssertionError("the main window did not open after Enter")
        self.enfoca(PRINCIPAL)
        return v

    # --- X side -------------------------------------------------------------------------

    def ventana_x(self, tamano, plazo=10):
        """X window id of the program's visible window of that size."""
        def busca():
            # --all: xdotool matches any one condition unless told, and so would find
            # another Zentipo's window by its name
            r = self.esc.x("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                           "--name", "Zentipo", check=False)
            for wid in r.stdout.split():
                g = self.esc.x("xdotool", "getwindowgeometry", wid, check=False).stdout
                m = re.search(r"Geometry: (\d+)x(\d+)", g)
                if m and encaja((int(m.group(1)), int(m.group(2))), tamano):
                    return wid
            return None
        wid = espera(busca, plazo=plazo, paso=0.1)
        if wid is None:
            raise AssertionError("no visible window of %dx%d" % tuple(tamano))
        return wid

    def enfoca(self, tamano):
        """Gives that window the keyboard focus (there is no window manager to do it)."""
        wid = self.ventana_x(tamano)
        self.esc.x("xdotool", "windowfocus", "--sync", wid, check=False, timeout=10)
        return wid

    def teclas(self, tamano, *teclas, retardo=None):
        """Presses keys (xdotool key names) in the window of that size."""
        self.enfoca(tamano)
        orden = ["xdotool", "key"]
        if retardo is not None:
            orden += ["--delay", str(retardo)]
        self.esc.x(*orden, *teclas)

    def clic(self, accesible):
        """Clicks the middle of a control with the mouse, then moves the mouse away."""
        import pyatspi
        e = accesible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        assert e.width > 0 and e.height > 0, "control %r is not on screen" % accesible.name
        self.esc.x("xdotool", "mousemove", "--sync", str(e.x + e.width // 2),
                   str(e.y + e.height // 2), "click", "1")
        self.esc.x("xdotool", "mousemove", "--sync", "1", "1")

    def caja_cierre(self, tamano):
        """Clicks the close box of that window's title bar (see caja_cierre.py)."""
        wid = self.ventana_x(tamano)
        self.esc.x(sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "caja_cierre.py"), wid)

    def foto(self, tamano, nombre):
        """Screenshot of one window into the suite's folder."""
        wid = self.ventana_x(tamano)
        ruta = os.path.join(self.esc.carpeta_fotos, nombre + ".png")
        self.esc.x("import", "-window", wid, ruta)
        return ruta


# --- reading the accessible tree ----------------------------------------------------------

def recorre(o):
    yield o
    for i in range(o.childCount):
        h = o.getChildAtIndex(i)
        if h is not None:
            yield from recorre(h)


def busca_en(raiz, pred):
    for o in recorre(raiz):
        try:
            if pred(o):
                return o
        except Exception:
            pass
    return None


def muestra(o):
    """AT-SPI SHOWING: the control and all its containers are visible."""
    import pyatspi
    o.clear_cache()
    return o.getState().contains(pyatspi.STATE_SHOWING)


def nombre(o):
    o.clear_cache()
    return o.name


def texto(o):
    """All text of a text control, through the Text interface."""
    t = o.queryText()
    return t.getText(0, -1)


# --- the main window as a screen reader sees it --------------------------------------------

class VistaPrincipal:
    """The main window's controls, looked up once by what a screen reader announces."""

    def __init__(self, z):
        self.ventana = z.principal()
        if self.ventana is None:
            raise AssertionError("the main window is not showing")
        self._por_descripcion = {}
        self._botones = {}
        for o in recorre(self.ventana):
            rol = o.getRoleName()
            if o.description:
                self._por_descripcion.setdefault(o.description, []).append(o)
            if rol == "push button":
                self._botones[o.name] = o
            elif rol == "text":
                self.caja = o
            elif rol == "list" and o.name == "Histórico de pulsaciones":
                self.historico = o
            elif rol == "label" and o.name == "Puedes empezar cuando quieras":
                self.banner = o
            elif rol == "label" and o.name == " Vandrel Software ":
                self.barra = o.parent
            elif rol == "label" and o.name.startswith(" --("):
                self.panel_pausa = o
                self.etiqueta_pausa = o.getChildAtIndex(0)

    def valor(self, descripcion):
        """The value a display shows: its accessible name, found by its description."""
        objetos = self._por_descripcion[descripcion]
        return nombre(objetos[0])

    def valores(self, descripcion):
        return [nombre(o) for o in self._por_descripcion[descripcion]]

    def reloj(self):
        return self.valor("Reloj total práctica")

    def led(self, nombre):
        """Whether the lamp of that name is lit, as a screen reader hears it: a check box
        that is checked or not."""
        import pyatspi
        o = busca_en(self.ventana, lambda o: o.getRoleName() == "check box" and o.name == nombre)
        if o is None:
            raise AssertionError("no lamp named %r" % nombre)
        o.clear_cache()
        return o.getState().contains(pyatspi.STATE_CHECKED)

    def barra_de_estado(self):
        """The texts of the status bar's four panels."""
        return [nombre(self.barra.getChildAtIndex(i)) for i in range(self.barra.childCount)]

    def boton(self, cara):
        return self._botones[cara]

    def texto(self):
        return texto(self.caja)

    def lineas_historico(self):
        self.historico.clear_cache()
        return [self.historico.getChildAtIndex(i).name
                for i in range(self.historico.childCount)]

    def estado(self):
        """Which of the six controls that tell the practice state are showing."""
        return {
            "banner": muestra(self.banner),
            "Tiempo": muestra(self.boton("Tiempo")),
            "Pausa": muestra(self.boton("Pausa")),
            "panel de pausa": muestra(self.panel_pausa),
            "Borra Todo": muestra(self.boton("Borra Todo")),
            "Resumen": muestra(self.boton("Resumen")),
        }

    def espera_valor(self, descripcion, esperado, plazo=10):
        """Waits for a display to settle on a value; returns what it last showed."""
        return espera_igual(lambda: self.valor(descripcion), esperado, plazo)

    def enfocada(self):
        import pyatspi
        self.caja.clear_cache()
        return self.caja.getState().contains(pyatspi.STATE_FOCUSED)


def fila(ventana, primera):
    """A sentence of a window as a screen reader reads it: the one label whose name starts
    with primera, and nothing else on its row."""
    import pyatspi
    etiquetas = []
    for o in recorre(ventana):
        if o.getRoleName() == "label" and o.name and o.childCount == 0:
            e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            etiquetas.append((e.x, e.y + e.height / 2, o.name))
    inicio = [(y, n) for x, y, n in etiquetas if n.startswith(primera)]
    if len(inicio) != 1:
        raise AssertionError("no one label starting %r: %r" % (primera, inicio))
    en_fila = [n for x, y, n in sorted(etiquetas) if abs(y - inicio[0][0]) <= 3]
    if en_fila != [inicio[0][1]]:
        raise AssertionError("the row reads in pieces: %r" % en_fila)
    return inicio[0][1]


# --- test cases ------------------------------------------------------------------------------

class CasoZentipo(unittest.TestCase):
    """Each test runs its own copy of the program, with Caps Lock off to begin with."""

    def setUp(self):
        self.esc = actual()
        self.esc.pon_bloq_mayus(False)

    def arranca(self, entorno=None, casa=None):
        """The program started; entorno adds to its environment, casa as in Zentipo."""
        z = Zentipo(os.environ["ZENTIPO_BIN"], self.esc, entorno, casa)
        self.addCleanup(z.cierra)
        self.addCleanup(self._cuenta_si_falla, z)
        return z

    def abre(self, entorno=None, casa=None):
        """The program started and its start screen accepted with Enter."""
        z = self.arranca(entorno, casa)
        z.acepta_inicio()
        return z, VistaPrincipal(z)

    def ha_fallado(self):
        """Whether the test has failed so far (for its clean-ups: Python 3.11 leaves the
        outcome's success flag set on a failed assertion, and records the failure only)."""
        resultado = getattr(getattr(self, "_outcome", None), "result", None)
        return resultado is not None and any(
            getattr(t, "test_case", t) is self for t, _ in resultado.failures + resultado.errors)

    def _cuenta_si_falla(self, z):
        # what the program printed helps only when something went wrong
        if self.ha_fallado():
            sys.stderr.write("\n--- program output ---\n" + z.salida()[-4000:] + "\n")

    def escribe(self, z, pasos, mecanografo, retardo=12):
        """Types the steps in the main window and follows them in the model."""
        teclas = []
        for p in pasos:
            teclas += p.teclas
            mecanografo.pulsa(p)
        z.teclas(PRINCIPAL, *teclas, retardo=retardo)

    def assertMuestra(self, vista, esperado, plazo=5):
        """The six state controls settle on the expected showing/hidden set."""
        self.assertEqual(espera_igual(vista.estado, esperado, plazo), esperado)
