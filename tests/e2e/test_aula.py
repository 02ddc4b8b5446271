"""The classroom end to end: a PostgreSQL of the test's own (servidor_pg.py), the teacher's
Zentipo and two students' on one desktop. The teacher's connection prepares the server;
each student types a practice and an exam; the teacher's "Clase…", read as a screen
reader reads it, lists both with the values their own windows showed."""
import datetime
import os
import shutil
import tempfile
import unittest

from escritorio import EXAMEN, PRINCIPAL, CasoZentipo, busca_en, espera, espera_igual, nombre, texto
from servidor_pg import ServidorPG, binarios
from teclado_es import Mecanografo, palabra

CLASE = (1000, 610)
ROLES = """
CREATE ROLE zentipo_profesor NOLOGIN;
CREATE ROLE zentipo_alumno NOLOGIN;
CREATE ROLE profe LOGIN PASSWORD 'clave-profe' IN ROLE zentipo_profesor;
CREATE ROLE ana LOGIN PASSWORD 'clave-ana' IN ROLE zentipo_alumno;
CREATE ROLE blas LOGIN PASSWORD 'clave-blas' IN ROLE zentipo_alumno;
CREATE DATABASE aula OWNER zentipo_profesor;
REVOKE ALL ON DATABASE aula FROM PUBLIC;
GRANT CONNECT ON DATABASE aula TO zentipo_profesor, zentipo_alumno;
"""


@unittest.skipIf(binarios() is None, "PostgreSQL is not installed (scripts/deps.sh test installs it)")
class AulaDeTres(CasoZentipo):

    def setUp(self):
        super().setUp()
        self.srv = ServidorPG().arranca()
        self.addCleanup(self.srv.para)
        self.srv.psql(ROLES, base="postgres")

    def casa(self, usuario):
        """A home with the classroom set up for `usuario`, the password in a .pgpass."""
        casa = tempfile.mkdtemp(prefix="zentipo-casa-")
        self.addCleanup(shutil.rmtree, casa, True)
        os.makedirs(os.path.join(casa, "config", "zentipo"))
        with open(os.path.join(casa, "config", "zentipo", "zentipo.conf"), "w") as f:
            f.write("[aula]\nactiva=true\nservidor=%s\npuerto=5432\nbase=aula\nusuario=%s\n"
                    "cifrada=false\nrecordar=false\n" % (self.srv.socket, usuario))
        pgpass = os.path.join(casa, "pgpass")
        with open(pgpass, "w") as f:
            f.write("*:*:aula:%s:clave-%s\n" % (usuario, usuario))
        os.chmod(pgpass, 0o600)
        return casa, {"PGPASSFILE": pgpass}

    def alumno(self, usuario, palabras_examen):
        """A student's Zentipo: a practice ended with "Borra Todo", then an exam; what the
        exam window showed, and the practice's start as the journal keeps it."""
        casa, entorno = self.casa(usuario)
        z, vista = self.abre(entorno, casa)
        m = Mecanografo()
        self.escribe(z, palabra("hola que tal "), m)
        self.assertEqual(espera_igual(vista.texto, m.texto), m.texto)
        z.clic(vista.boton("Borra Todo"))
        self.assertTrue(espera(lambda: len(z.filas_diario()) == 1, plazo=10), "the practice was not written")

        z.teclas(PRINCIPAL, "F4")
        ventana = z.ventana("Texto del examen")
        self.assertIsNotNone(ventana, "F4 did not open the exam window")
        caja = busca_en(ventana, lambda o: o.getRoleName() == "text" and o.name == "Texto del examen")
        z.clic(caja)
        e = Mecanografo()
        pasos = palabra(palabras_examen)
        teclas = []
        for p in pasos:
            teclas += p.teclas
            e.pulsa(p)
        z.teclas(EXAMEN, *teclas, retardo=12)
        self.assertEqual(espera_igual(lambda: texto(caja), e.texto), e.texto)
        z.clic(busca_en(ventana, lambda o: o.getRoleName() == "push button" and o.name == "Terminar"))

        def valor(descripcion):
            return nombre(busca_en(ventana, lambda o: o.description == descripcion))
        self.assertTrue(espera(lambda: valor("Resultado") != "—", plazo=10), "the exam did not end")
        mostrado = {"netas": valor("Netas por minuto"), "resultado": valor("Resultado")}
        z.foto(EXAMEN, "40-aula-examen-" + usuario)
        z.teclas(EXAMEN, "Escape")
        self.assertTrue(espera(lambda: z.ventana("Texto del examen", plazo=0) is None, plazo=5))
        practica = [f for f in z.filas_diario() if f["tipo"] == 0][0]
        mostrado["inicio"] = datetime.datetime.fromtimestamp(practica["inicio"] / 1000).strftime("%d/%m/%Y %H:%M")
        # both rows on the server, sent by the student's own Zentipo
        self.assertTrue(espera(lambda: self.srv.psql(
            "SELECT count(*) FROM zentipo.registro WHERE alumno = '%s'" % usuario) == "2", plazo=20),
            "the rows did not reach the server")
        return mostrado

    def test_dos_alumnos_y_el_profesor(self):
        casa, entorno = self.casa("profe")
        profe, _ = self.abre(entorno, casa)
        # the teacher's first connection prepares the server
        self.assertTrue(espera(lambda: self.srv.psql("SELECT to_regclass('zentipo.version') IS NOT NULL") == "t",
                               plazo=20), "the teacher's Zentipo did not prepare the server")

        vistos = {"ana": self.alumno("ana", "El Ayuntamiento de Valdecierzo comunica a los vecinos "),
                  "blas": self.alumno("blas", "El Ayuntamiento comunica ")}

        profe.teclas(PRINCIPAL, "alt+l", "c")
        ventana = profe.ventana("Alumnos de la clase")
        self.assertIsNotNone(ventana, "Aula → Clase… did not open the class list")
        lista = busca_en(ventana, lambda o: o.getRoleName() == "table" and o.name == "Alumnos de la clase")
        tabla = lista.queryTable()
        self.assertTrue(espera(lambda: tabla.nRows == 2, plazo=20), "the class list did not fill")
        profe.foto(CLASE, "41-aula-clase")
        columnas = [nombre(tabla.getColumnHeader(c)) for c in range(tabla.nColumns)]
        self.assertEqual(columnas, ["Alumno", "Última práctica", "Media semana", "Mejor examen", "Aptos", "Lección"])
        filas = {}
        for r in range(tabla.nRows):
            celdas = [nombre(tabla.getAccessibleAt(r, c)) for c in range(tabla.nColumns)]
            filas[celdas[0]] = celdas
        self.assertEqual(sorted(filas), ["ana", "blas"])
        for alumno, visto in vistos.items():
            _, ultima, media, mejor, aptos, leccion = filas[alumno]
            self.assertEqual(ultima, visto["inicio"], alumno)
            self.assertEqual(mejor, visto["netas"], alumno)
            self.assertEqual(aptos, "1 de 1" if visto["resultado"] == "APTO" else "0 de 1", alumno)
            # a practice ended before its first minute closed weighs nothing in the week
            self.assertEqual(media, "—", alumno)
            self.assertEqual(leccion, "—", alumno)
        profe.teclas(CLASE, "Escape")
