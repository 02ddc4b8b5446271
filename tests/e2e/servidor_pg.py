"""A PostgreSQL server of the test's own, as tests/servidor_prueba.h makes one for the
Qt Test suites: initdb into a temporary folder, the postmaster a child of the test on a
Unix socket in that folder (no address at all), run as `nobody` when the test runs as
root, and told by the kernel to shut down the moment its parent dies (PR_SET_PDEATHSIG).
"""
import ctypes
import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time

_PR_SET_PDEATHSIG = 1


def binarios():
    """The newest installed PostgreSQL's programs, or None."""
    carpetas = [c for c in glob.glob("/usr/lib/postgresql/*/bin")
                if all(os.access(os.path.join(c, p), os.X_OK) for p in ("initdb", "postgres", "psql"))]
    if not carpetas:
        return None
    return max(carpetas, key=lambda c: int(c.split("/")[-2]) if c.split("/")[-2].isdigit() else 0)


class ServidorPG:

    def __init__(self):
        self.bin = binarios()
        self.carpeta = tempfile.mkdtemp(prefix="zentipo-pg-")
        os.chmod(self.carpeta, 0o755)
        self.datos = os.path.join(self.carpeta, "datos")
        self.socket = os.path.join(self.carpeta, "sock")
        self.uid = 65534 if os.geteuid() == 0 else None
        self.proc = None

    def _hijo(self):
        padre = os.getppid()
        if self.uid is not None:
            os.setgroups([])
            os.setgid(self.uid)
            os.setuid(self.uid)
        # after the change of user, which would clear it
        ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGQUIT)
        if os.getppid() != padre:
            os._exit(1)

    def arranca(self):
        for c in (self.datos, self.socket):
            os.makedirs(c)
            if self.uid is not None:
                os.chown(c, self.uid, self.uid)
        os.chmod(self.datos, 0o700)
        subprocess.run([os.path.join(self.bin, "initdb"), "-D", self.datos, "-U", "postgres", "-A", "trust",
                        "-E", "UTF8", "--locale=C", "-N", "--no-instructions"],
                       cwd=self.carpeta, preexec_fn=self._hijo, check=True, capture_output=True)
        with open(os.path.join(self.datos, "pg_hba.conf"), "w") as hba:
            hba.write("local all postgres trust\nlocal all all scram-sha-256\n")
        self._log = open(os.path.join(self.carpeta, "servidor.log"), "w")
        self.proc = subprocess.Popen(
            [os.path.join(self.bin, "postgres"), "-D", self.datos, "-k", self.socket,
             "-c", "listen_addresses=", "-c", "fsync=off", "-c", "lc_messages=C"],
            cwd=self.carpeta, preexec_fn=self._hijo, stdout=self._log, stderr=self._log)
        fin = time.monotonic() + 60
        while time.monotonic() < fin and self.proc.poll() is None:
            try:
                with open(os.path.join(self.datos, "postmaster.pid")) as f:
                    lineas = f.read().split("\n")
                if len(lineas) > 7 and lineas[0].strip() == str(self.proc.pid) and lineas[7].strip() == "ready":
                    return self
            except OSError:
                pass
            time.sleep(0.05)
        raise RuntimeError("PostgreSQL did not start")

    def psql(self, sql, usuario="postgres", base="aula"):
        r = subprocess.run([os.path.join(self.bin, "psql"), "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1",
                            "-h", self.socket, "-U", usuario, "-d", base, "-f", "-"],
                           input=sql, capture_output=True, text=True, timeout=60,
                           env=dict(os.environ, LC_ALL="C"))
        if r.returncode != 0:
            raise RuntimeError(r.stderr)
        return r.stdout.strip()

    def para(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.send_signal(signal.SIGQUIT)
                self.proc.wait()
        if getattr(self, "_log", None):
            self._log.close()
        shutil.rmtree(self.carpeta, ignore_errors=True)
