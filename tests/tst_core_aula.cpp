// The class's server: the journal's rows sent to a real PostgreSQL started by this test
// (servidor_prueba.h), through it stopping, being killed and coming back, the sender
// killed in the middle of a batch, row-level security tried by hand with psql as a
// student, values made to look like SQL, and every way of not getting in. Skipped when
// no PostgreSQL is installed (scripts/deps.sh test installs it).
#include "diario/Clase.h"
#include "diario/Conexion.h"
#include "diario/Diario.h"
#include "diario/Envio.h"
#include "diario/EsquemaAula.h"
#include "diario_crudo.h"
#include "practica/Curso.h"
#include "servidor_prueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

using namespace diario;
using namespace Qt::StringLiterals;

namespace {

// Fixed local start time that every built row defaults to, so rows are reproducible; tests give
// rows distinct starts by adding seconds or days to it.
const QDateTime kLunes(QDate(2024, 3, 4), QTime(9, 30, 15));

// Builds a practice from its per-minute keystroke counts: 60 seconds per minute, pulsaciones as
// their sum, caracteres as the sum less a fifth (integer division), media as the mean per minute.
// For {251, 262, 240}: 180 s, 753 pulsaciones, 753 - 150 = 603 caracteres, media 251.0. An empty
// list gives media 0 rather than a division by zero.
RegistroPractica unaPractica(const QList<qint32> &minutos, const QDateTime &inicio = kLunes)
{
    RegistroPractica p;
    p.inicio = inicio;
    p.minutos = minutos;
    p.segundos = qint32(minutos.size()) * 60;
    for (qint32 m : minutos)
        p.pulsaciones += m;
    p.caracteres = p.pulsaciones - p.pulsaciones / 5;
    p.media = minutos.isEmpty() ? 0 : double(p.pulsaciones) / double(minutos.size());
    return p;
}

// Builds an exam a day after kLunes on the three minutes {251, 262, 240}, so pulsaciones is 753,
// the value filasAlServidor expects from the server; netas is 733 and netasMinuto 733 / 3 ≈
// 244.33.
RegistroExamen unExamen(const QString &titulo, const QDateTime &inicio = kLunes.addDays(1))
{
    RegistroExamen e;
    // Assigning through the base reference copies only the RegistroPractica part, which leaves the
    // exam's own fields for the lines below.
    static_cast<RegistroPractica &>(e) = unaPractica({251, 262, 240}, inicio);
    e.titulo = titulo;
    e.errores = 4;
    e.penalizacion = 20;
    e.netas = e.pulsaciones - 20;
    e.netasMinuto = e.netas / 3.0;
    // 100.0 makes the division floating-point: 400 / 753 ≈ 0.53 rather than 0.
    e.porcentajeErrores = 100.0 * 4 / e.pulsaciones;
    e.apto = true;
    e.ajustes = {3, 5, 200, 2.5};
    return e;
}

// The students and the teacher every test has: logins with passwords, in their groups.
const QString kAlumnos = u"CREATE ROLE zentipo_profesor NOLOGIN;\n"
                         "CREATE ROLE zentipo_alumno NOLOGIN;\n"
                         "CREATE ROLE profe LOGIN PASSWORD 'clave-profe' IN ROLE zentipo_profesor;\n"
                         "CREATE ROLE ana LOGIN PASSWORD 'clave-ana' IN ROLE zentipo_alumno;\n"
                         "CREATE ROLE blas LOGIN PASSWORD 'clave-blas' IN ROLE zentipo_alumno;\n"
                         "CREATE ROLE \"d'artagnan; --\" LOGIN PASSWORD 'clave-d' IN ROLE zentipo_alumno;\n"
                         "CREATE ROLE intruso LOGIN PASSWORD 'clave-intruso';\n"_s;
// A class of 30 for the students writing at once: alumno01 ... alumno30.
constexpr int kClase = 30;

// Passwords follow the roles created in kAlumnos and initTestCase: "clave-" plus the login. The
// one login with a quote in it has the fixed "clave-d", which any login starting with d' receives.
QString claveDe(const QString &usuario)
{
    return usuario.startsWith(u"d'"_s) ? u"clave-d"_s : u"clave-"_s + usuario;
}

// Child modes: this program again, with ZENTIPO_AULA_HIJO set.
// "envia": sends the outbox of ZENTIPO_AULA_RUTA one row a batch, saying each on stdout.
int hijoEnvia()
{
    // Every connection value comes from the environment that lanzaHijo sets; the password is
    // derived from the login, never passed.
    ConexionAula c;
    c.servidor = qEnvironmentVariable("ZENTIPO_AULA_SERVIDOR");
    c.puerto = qEnvironmentVariableIntValue("ZENTIPO_AULA_PUERTO");
    c.base = u"aula"_s;
    c.usuario = qEnvironmentVariable("ZENTIPO_AULA_USUARIO");
    c.contrasena = claveDe(c.usuario);
    c.cifrada = false;
    Envio envio(qEnvironmentVariable("ZENTIPO_AULA_RUTA"), c);
    // One row per batch, so trasLote runs after each row and the parent can stop this process or
    // the server part-way through the outbox.
    envio.setLote(1);
    envio.trasLote = [](qint64 enviadas) {
        std::printf("L %lld\n", static_cast<long long>(enviadas));
        // stdout is a pipe here and block-buffered, so without the flush the parent would read no
        // "L" line until the process ended.
        std::fflush(stdout);
    };
    const EstadoAula e = envio.envia();
    // The final "F pendientes mensaje" line is what muerteEnElEnvio looks for after it kills the
    // server. The exit code is 0 whatever the outcome.
    std::printf("F %lld %s\n", static_cast<long long>(e.pendientes), qPrintable(e.mensaje));
    std::fflush(stdout);
    return 0;
}

// "clase": one student of the class of 30, practising as the main window does, a row
// written and handed to the sender each time; ends once the server has every row.
int hijoClase()
{
    const QString usuario = qEnvironmentVariable("ZENTIPO_AULA_USUARIO");
    const QString ruta = qEnvironmentVariable("ZENTIPO_AULA_RUTA");
    const int filas = qEnvironmentVariableIntValue("ZENTIPO_AULA_FILAS");
    ConexionAula c;
    c.servidor = qEnvironmentVariable("ZENTIPO_AULA_SERVIDOR");
    c.puerto = qEnvironmentVariableIntValue("ZENTIPO_AULA_PUERTO");
    c.base = u"aula"_s;
    c.usuario = usuario;
    c.contrasena = claveDe(usuario);
    c.cifrada = false;
    // The journal and the Aula use the same file: rows the journal writes to its outbox are what
    // the Aula sends.
    Diario d(ruta);
    d.setEnvio(true);
    Aula aula(ruta, c);
    aula.setEsperas(20, 200);
    bool listo = false;
    // Set on each cambio signal; true only when the last reported state is connected with nothing
    // pending.
    QObject::connect(&aula, &Aula::cambio, [&](const EstadoAula &e) {
        listo = e.conectado && e.pendientes == 0;
    });
    aula.arranca();
    RegistroPractica p;
    p.inicio = kLunes;
    // Each pass appends one minute to the current practice and saves it again, as a practice is
    // saved at each minute's close. When a sixth minute would be added, a new one-minute practice
    // starts i minutes after kLunes instead. With 20 rows, practices start at i = 0, 5, 10 and 15,
    // each saved five times.
    for (int i = 0; i < filas; ++i) {
        p.minutos.append(200 + i);
        p.pulsaciones += 200 + i;
        // a new practice every 5 minutes
        if (p.minutos.size() > 5)
            p = unaPractica({200 + i}, kLunes.addSecs(60 * i));
        if (d.guardaPractica(p) != Diario::Estado::Hecho)
            return 2;
        // Reset before avisa so a cambio reporting an earlier, already-sent state cannot end the
        // final wait too early.
        listo = false;
        aula.avisa();
        // Lets queued cambio signals be delivered between writes.
        QCoreApplication::processEvents();
    }
    // Waits up to 120 s, in 100 ms slices of the event loop, for a cambio reporting connected and
    // nothing pending; exits 3 if none comes.
    const QDeadlineTimer plazo(120000);
    while (!listo && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return listo ? 0 : 3;
}

// Starts this same test program again with ZENTIPO_AULA_HIJO set to modo, which main dispatches
// before any test runs; the server's socket, port, login, journal path and row count go in the
// environment. The QProcess belongs to padre; filas is read only by the "clase" mode.
QProcess *lanzaHijo(QObject *padre, const QString &modo, const ServidorPrueba &srv,
                    const QString &usuario, const QString &ruta, int filas = 0)
{
    auto *p = new QProcess(padre);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZENTIPO_AULA_HIJO"_s, modo);
    env.insert(u"ZENTIPO_AULA_SERVIDOR"_s, srv.socket());
    env.insert(u"ZENTIPO_AULA_PUERTO"_s, QString::number(srv.puerto()));
    env.insert(u"ZENTIPO_AULA_USUARIO"_s, usuario);
    env.insert(u"ZENTIPO_AULA_RUTA"_s, ruta);
    env.insert(u"ZENTIPO_AULA_FILAS"_s, QString::number(filas));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {});
    return p;
}

} // namespace

// One PostgreSQL server serves the whole run, created in initTestCase. Each test gets a fresh
// temporary folder for its journals and, through init, a database with the zentipo schema dropped,
// except between the data rows of the test recorded in m_compartida.
class TstAula : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filasAlServidor();
    void servidorParadoYVuelta();
    void aulaEnSuHilo();
    void muerteEnElEnvio_data();
    void muerteEnElEnvio();
    void soloLasPropias_data();
    void soloLasPropias();
    void textosComoSql_data();
    void textosComoSql();
    void claseYExamenesAsignados();
    void sinEntrar_data();
    void sinEntrar();
    void cifrado_data();
    void cifrado();
    void treintaALaVez();

private:
    // Holds the server's files and certificates for the whole run. Declared before m_srv, so it is
    // destroyed after the server.
    std::optional<QTemporaryDir> m_carpeta;
    std::unique_ptr<ServidorPrueba> m_srv;
    // Replaced in each init, which deletes the previous test's journals.
    std::optional<QTemporaryDir> m_tmp;
    // Only grows, so journal names stay unique within one folder.
    int m_diarios = 0;
    QString m_compartida;   // the test function whose rows share the server's rows

    // A journal file of its own, for one student's Zentipo.
    QString nuevoDiario() { return m_tmp->filePath(u"diario-%1.sqlite"_s.arg(++m_diarios)); }
    // A connection to the test server for a login, with the password claveDe gives it.
    ConexionAula como(const QString &usuario) const
    {
        return m_srv->conexion(usuario, claveDe(usuario));
    }
    // The teacher's first connection makes the tables.
    void preparaAula()
    {
        // A QVERIFY failing here returns only from this helper; the failure is still recorded for
        // the calling test.
        EnlaceAula profe(como(u"profe"_s));
        QVERIFY2(profe.abre(), qPrintable(profe.mensaje()));
        QCOMPARE(profe.rol(), Rol::Profesor);
    }
    // As the superuser sees it, who is above row-level security.
    QString consulta(const QString &sql)
    {
        // Runs as the superuser and returns psql's text, fields joined by "|" and rows by
        // newlines. A failure is logged and the text still returned, so the caller's comparison
        // fails and shows it.
        const ServidorPrueba::Salida s = m_srv->psql(sql);
        if (!s.ok)
            qWarning() << sql << s.error;
        return s.texto;
    }
    qint64 enSalida(const QString &ruta)
    {
        // Counts the journal's outbox rows by reading the file directly rather than through
        // Diario.
        Crudo c(ruta);
        return c.valor(u"SELECT COUNT(*) FROM salida"_s).toLongLong();
    }
};

void TstAula::initTestCase()
{
    // Without PostgreSQL binaries every test is skipped; with them, the Qt PostgreSQL driver must
    // also be present.
    if (ServidorPrueba::binarios().isEmpty())
        QSKIP("PostgreSQL is not installed (scripts/deps.sh test installs it)");
    QVERIFY(QSqlDatabase::isDriverAvailable(u"QPSQL"_s));
    m_carpeta.emplace();
    QVERIFY(m_carpeta->isValid());
    m_srv = std::make_unique<ServidorPrueba>(m_carpeta->path());
    QVERIFY2(m_srv->crea(), qPrintable(m_srv->error()));
    QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    // The database as a school makes it (README, "Aula").
    QString clase = kAlumnos
        + u"CREATE DATABASE aula OWNER zentipo_profesor;\n"
          "REVOKE ALL ON DATABASE aula FROM PUBLIC;\n"
          "GRANT CONNECT ON DATABASE aula TO zentipo_profesor, zentipo_alumno;\n"_s;
    // alumno01 to alumno30, zero-padded to two digits, with passwords matching claveDe.
    for (int i = 1; i <= kClase; ++i)
        clase += u"CREATE ROLE alumno%1 LOGIN PASSWORD 'clave-alumno%1' IN ROLE zentipo_alumno;\n"_s
                     .arg(i, 2, 10, QChar(u'0'));
    // Run as postgres on the postgres database, since aula does not exist until this script
    // creates it.
    const ServidorPrueba::Salida s = m_srv->psql(clase, u"postgres"_s, {}, u"postgres"_s);
    QVERIFY2(s.ok, qPrintable(s.error));
}

void TstAula::init()
{
    // Emplacing destroys the previous folder first, removing its journal files.
    m_tmp.emplace();
    QVERIFY(m_tmp->isValid());
    // a test that failed with the server stopped leaves it so
    if (!m_srv->psql(u"SELECT 1"_s, u"postgres"_s, {}, u"postgres"_s).ok)
        QVERIFY2(m_srv->arranca(m_srv->opciones()), qPrintable(m_srv->error()));
    // Each test starts from a database the teacher has not prepared yet; the rows of a
    // table that try things against one class share it.
    if (m_compartida == QLatin1String(QTest::currentTestFunction()))
        return;
    m_compartida.clear();
    // CASCADE removes the tables and the clase view with the schema, so the teacher's next
    // connection recreates them.
    const ServidorPrueba::Salida s = m_srv->psql(u"DROP SCHEMA IF EXISTS zentipo CASCADE"_s);
    QVERIFY2(s.ok, qPrintable(s.error));
}

void TstAula::cleanupTestCase()
{
    // m_srv is null when initTestCase skipped.
    if (m_srv)
        m_srv->para();
}

void TstAula::filasAlServidor()
{
    preparaAula();
    const QString ruta = nuevoDiario();
    Diario d(ruta);
    d.setEnvio(true);
    // a practice written at three minutes' close, an exam, and a row from before the
    // classroom was on, which stays at home
    RegistroPractica antes = unaPractica({99});
    // Saved with sending off, this row never enters the outbox. Afterwards the outbox holds 2
    // rows, the practice (three saves, one outbox row) and the exam, even though four rows were
    // written.
    d.setEnvio(false);
    QCOMPARE(d.guardaPractica(antes), Diario::Estado::Hecho);
    d.setEnvio(true);
    RegistroPractica p = unaPractica({210}, kLunes.addSecs(600));
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    p.minutos << 220;
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    p.minutos << 230;
    // Appending minutes does not update pulsaciones, so it is set by hand to 210 + 220 + 230.
    p.pulsaciones = 660;
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    RegistroExamen e = unExamen(u"Oficio nº 3"_s);
    QCOMPARE(d.guardaExamen(e), Diario::Estado::Hecho);
    QCOMPARE(enSalida(ruta), 2);

    Envio envio(ruta, como(u"ana"_s));
    // A single sending pass as ana, on the calling thread.
    EstadoAula estado = envio.envia();
    QVERIFY2(estado.conectado, qPrintable(estado.mensaje));
    QCOMPARE(estado.pendientes, 0);
    QCOMPARE(estado.rol, Rol::Alumno);
    QCOMPARE(estado.texto(), u"conectado"_s);
    QCOMPARE(enSalida(ruta), 0);
    // The practice arrives as revision 3, its three saves, and the exam as revision 1 with
    // unExamen's 753 keystrokes, each under ana's name.
    QCOMPARE(consulta(u"SELECT alumno, id, tipo, revision, datos->>'pulsaciones', datos->'minutos'"
                      " FROM zentipo.registro ORDER BY llegada"_s),
             u"ana|%1|practica|3|660|[210, 220, 230]\nana|%2|examen|1|753|[251, 262, 240]"_s
                 .arg(p.uid, e.uid));
    // inicio is compared as a timestamptz against the exam's instant in UTC, so the stored time is
    // checked independently of the session's zone.
    QCOMPARE(consulta(u"SELECT datos->>'titulo', datos->>'apto', inicio = '%1'::timestamptz"
                      " FROM zentipo.registro WHERE tipo = 'examen'"_s
                          .arg(e.inicio.toUTC().toString(Qt::ISODateWithMs))),
             u"Oficio nº 3|true|t"_s);

    // The practice goes on: its row is written over on the server, not added.
    p.minutos << 240;
    // The fourth save must turn into revision 4 on the same server row: count 1, max revision 4.
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    QCOMPARE(envio.envia().pendientes, 0);
    QCOMPARE(consulta(u"SELECT count(*), max(revision) FROM zentipo.registro WHERE tipo = 'practica'"_s),
             u"1|4"_s);

    // The same writings sent again, as after a program killed between the server's
    // answer and forgetting them: nothing changes there.
    const QString llegadas = consulta(u"SELECT string_agg(llegada || ':' || revision || ':' || recibido, ',' ORDER BY llegada)"
                                      " FROM zentipo.registro"_s);
    {
        // Re-queues both already-sent rows straight into the outbox with their current revision
        // and empty data, mapping tipo 1 to examen. Sending them must leave arrival, revision and
        // receipt unchanged, so a revision the server already has is not applied again.
        Crudo c(ruta);
        QVERIFY(c.ejecuta(u"INSERT INTO salida (uid, tipo, revision, inicio, datos)"
                          " SELECT uid, CASE tipo WHEN 1 THEN 'examen' ELSE 'practica' END, revision, inicio, '{}'"
                          " FROM registro WHERE uid IN ('%1', '%2')"_s.arg(p.uid, e.uid)));
    }
    QCOMPARE(enSalida(ruta), 2);
    estado = envio.envia();
    QCOMPARE(estado.pendientes, 0);
    QCOMPARE(consulta(u"SELECT string_agg(llegada || ':' || revision || ':' || recibido, ',' ORDER BY llegada)"
                      " FROM zentipo.registro"_s),
             llegadas);
}

void TstAula::servidorParadoYVuelta()
{
    preparaAula();
    const QString ruta = nuevoDiario();
    Diario d(ruta);
    d.setEnvio(true);
    Envio envio(ruta, como(u"ana"_s));
    QList<RegistroPractica> filas;
    // Writes practice i, i minutes after kLunes, and keeps it so the expected uids and revisions
    // can be built afterwards.
    const auto escribe = [&](int i) {
        RegistroPractica p = unaPractica({100 + i}, kLunes.addSecs(60 * i));
        QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
        filas << p;
    };
    escribe(0);
    QVERIFY(envio.envia().conectado);

    // The server stops in the middle of a practice: the next minutes wait at home.
    m_srv->para();
    // The first practice gains a minute while the server is down; this second revision has to wait
    // in the outbox.
    filas[0].minutos << 150;
    QCOMPARE(d.guardaPractica(filas[0]), Diario::Estado::Hecho);
    for (int i = 1; i < 4; ++i)
        escribe(i);
    const EstadoAula caido = envio.envia();
    QVERIFY(!caido.conectado);
    // 4 pending: the first practice's new revision plus the three new practices.
    QCOMPARE(caido.pendientes, 4);
    QCOMPARE(caido.texto(), u"sin conexión: 4 pendientes"_s);
    QVERIFY2(caido.mensaje.startsWith(u"No se puede llegar al servidor"_s), qPrintable(caido.mensaje));
    QCOMPARE(d.filas()->size(), 4);   // the journal is as it was
    // A second attempt while the server is still down changes nothing.
    QCOMPARE(envio.envia().pendientes, 4);

    QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    const EstadoAula vuelto = envio.envia();
    QVERIFY2(vuelto.conectado, qPrintable(vuelto.mensaje));
    QCOMPARE(vuelto.pendientes, 0);
    QStringList esperado;
    for (const RegistroPractica &p : std::as_const(filas))
        esperado << u"%1|%2"_s.arg(p.uid).arg(p.revision);
    // each once, the new ones in the order they were written
    QCOMPARE(consulta(u"SELECT id, revision FROM zentipo.registro ORDER BY llegada"_s),
             esperado.join(u'\n'));
}

void TstAula::aulaEnSuHilo()
{
    // The windows' sender: on its own thread, tried again by itself while the server is
    // away, its state told as it changes.
    preparaAula();
    const QString ruta = nuevoDiario();
    Diario d(ruta);
    d.setEnvio(true);
    RegistroPractica p = unaPractica({120});
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    // Stopped before the Aula starts, so its first attempt fails.
    m_srv->para();
    Aula aula(ruta, como(u"ana"_s));
    aula.setEsperas(20, 100);
    QSignalSpy cambios(&aula, &Aula::cambio);
    aula.arranca();
    // Waits for the first cambio, which reports the failed attempt.
    QTRY_VERIFY(!cambios.isEmpty());
    QCOMPARE(aula.estado().texto(), u"sin conexión: 1 pendiente"_s);
    p.minutos << 130;
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    RegistroPractica q = unaPractica({140}, kLunes.addSecs(3600));
    QCOMPARE(d.guardaPractica(q), Diario::Estado::Hecho);
    aula.avisa();
    // Two pending: the revised practice p and the new practice q.
    QTRY_COMPARE(aula.estado().pendientes, 2);
    QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    // Up to 20 s for the Aula's own retries to reach the restarted server.
    QTRY_COMPARE_WITH_TIMEOUT(aula.estado().texto(), u"conectado"_s, 20000);
    QCOMPARE(consulta(u"SELECT count(*) FROM zentipo.registro"_s), u"2"_s);

    // A sender waiting on a server that takes connections and never answers is let go
    // without waiting for it: it goes by itself once its connection gives up.
    ServidorMudo mudo(m_tmp->path());
    QVERIFY(mudo.escucha());
    ConexionAula colgado = como(u"ana"_s);
    colgado.servidor = m_tmp->path();
    auto otra = std::make_unique<Aula>(ruta, colgado);
    QSignalSpy cambiosOtra(otra.get(), &Aula::cambio);
    QPointer<Aula> vigia(otra.get());
    otra->arranca();   // its first try is queued before the end
    // retira takes the Aula and deletes it later; vigia, a QPointer, becomes null once that
    // happens.
    Aula::retira(std::move(otra));
    QVERIFY(vigia);   // its thread is still waiting on the server
    // Up to 30 s for the hung connection to give up and the Aula to be deleted.
    QTRY_VERIFY_WITH_TIMEOUT(!vigia, 30000);
    QVERIFY(cambiosOtra.isEmpty());   // and said nothing after it was let go
}

void TstAula::muerteEnElEnvio_data()
{
    // true kills the server mid-run, false kills the sending process.
    QTest::addColumn<bool>("servidor");
    QTest::newRow("el programa, con SIGKILL") << false;
    QTest::newRow("el servidor, con SIGKILL") << true;
}

void TstAula::muerteEnElEnvio()
{
    QFETCH(bool, servidor);
    preparaAula();
    const QString ruta = nuevoDiario();
    // 300 rows, each sent as its own batch by the child.
    constexpr int kFilas = 300;
    QList<RegistroPractica> filas;
    {
        Diario d(ruta);
        d.setEnvio(true);
        for (int i = 0; i < kFilas; ++i) {
            RegistroPractica p = unaPractica({100 + i}, kLunes.addSecs(60 * i));
            QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
            filas << p;
        }
    }
    QProcess *hijo = lanzaHijo(this, u"envia"_s, *m_srv, u"ana"_s, ruta);
    QVERIFY(hijo->waitForStarted());
    qint64 enviadas = 0;
    const QDeadlineTimer plazo(60000);
    // Reads the child's "L n" lines until at least 100 rows are sent, 60 s pass, or the child
    // stops. A one-second wait with no data loops back to recheck the deadline.
    while (enviadas < kFilas / 3 && !plazo.hasExpired() && hijo->state() == QProcess::Running) {
        if (!hijo->canReadLine() && !hijo->waitForReadyRead(1000))
            continue;
        while (hijo->canReadLine()) {
            const QList<QByteArray> partes = hijo->readLine().trimmed().split(' ');
            if (partes.value(0) == "L")
                enviadas = partes.value(1).toLongLong();
        }
    }
    QVERIFY2(enviadas >= kFilas / 3, hijo->readAllStandardError().constData());
    if (servidor) {
        // Once the server is killed, the child's next batch fails and it ends, printing its "F"
        // line with the unreachable-server message.
        m_srv->mata();
        // the sender finds the server gone, and keeps the rest
        QVERIFY(hijo->waitForFinished(60000));
        const QByteArray salida = hijo->readAllStandardOutput();
        QVERIFY2(salida.contains("F ") && salida.contains("No se puede llegar al servidor"), salida.constData());
        QVERIFY2(m_srv->arranca(), qPrintable(m_srv->error()));
    } else {
        // QProcess::kill sends SIGKILL on Unix, hence CrashExit.
        hijo->kill();
        QVERIFY(hijo->waitForFinished());
        QCOMPARE(hijo->exitStatus(), QProcess::CrashExit);
    }
    // Rows sent before the kill have left the outbox and the rest remain: strictly between 0 and
    // 300.
    const qint64 quedan = enSalida(ruta);
    QVERIFY2(quedan > 0 && quedan < kFilas, qPrintable(QString::number(quedan)));

    // A fresh sender delivers the rest. The server must then hold every row exactly once, in
    // written order, with its revision and keystrokes, so the batch cut off by the kill was
    // neither lost nor duplicated.
    Envio envio(ruta, como(u"ana"_s));
    const EstadoAula e = envio.envia();
    QVERIFY2(e.conectado && e.pendientes == 0, qPrintable(e.mensaje));
    QStringList esperado;
    for (const RegistroPractica &p : std::as_const(filas))
        esperado << u"%1|%2|%3"_s.arg(p.uid).arg(p.revision).arg(p.pulsaciones);
    QCOMPARE(consulta(u"SELECT id, revision, datos->>'pulsaciones' FROM zentipo.registro ORDER BY llegada"_s),
             esperado.join(u'\n'));
    // The kill left the journal's own rows untouched.
    QCOMPARE(Diario(ruta).filas()->size(), kFilas);
}

void TstAula::soloLasPropias_data()
{
    // What a student types into psql with their own login; what it prints, or the error
    // it must end with; and then what the class's rows are.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("error");
    // Substrings of the server's error text the failing rows must contain.
    const QString rls = u"row-level security"_s;
    const QString denegado = u"permission denied"_s;
    QTest::newRow("sus filas") << u"SELECT alumno, count(*) FROM zentipo.registro GROUP BY alumno"_s
                               << u"ana|2"_s << QString();
    QTest::newRow("las de otro") << u"SELECT count(*) FROM zentipo.registro WHERE alumno = 'blas'"_s
                                 << u"0"_s << QString();
    QTest::newRow("la lista de la clase") << u"SELECT * FROM zentipo.clase"_s << QString() << denegado;
    // Row-level security hides blas's rows from ana, so this succeeds with no row updated and
    // nothing printed.
    QTest::newRow("cambiar las de otro")
        << u"UPDATE zentipo.registro SET revision = 99 WHERE alumno = 'blas' RETURNING id"_s
        << QString() << QString();
    QTest::newRow("escribir como otro")
        << u"INSERT INTO zentipo.registro (alumno, id, tipo, revision, inicio, datos)"
           " VALUES ('blas', gen_random_uuid(), 'examen', 1, now(), '{\"apto\": true}')"_s
        << QString() << rls;
    QTest::newRow("darle las suyas a otro") << u"UPDATE zentipo.registro SET alumno = 'blas'"_s
                                            << QString() << rls;
    QTest::newRow("borrar") << u"DELETE FROM zentipo.registro"_s << QString() << denegado;
    QTest::newRow("hacerse profesor") << u"SET ROLE zentipo_profesor"_s << QString() << denegado;
    // Acting as the student group role still shows only ana's 2 rows.
    QTest::newRow("como el grupo") << u"SET ROLE zentipo_alumno; SELECT count(*) FROM zentipo.registro"_s
                                   << u"2"_s << QString();
    QTest::newRow("asignar un examen")
        << u"INSERT INTO zentipo.examen_asignado (titulo, texto, minutos, penalizacion, minimo_netas,"
           " maximo_errores) VALUES ('x', 'x', 1, 0, 0, 0)"_s
        << QString() << denegado;
    QTest::newRow("quitar la seguridad") << u"ALTER TABLE zentipo.registro DISABLE ROW LEVEL SECURITY"_s
                                         << QString() << u"must be owner"_s;
    QTest::newRow("otra tabla para leer") << u"CREATE TABLE zentipo.copia AS SELECT * FROM zentipo.registro"_s
                                          << QString() << denegado;
}

// psql statements run as ana against the rows both students have sent; the before-and-after
// snapshot proves none changed any row, whether it succeeded or not.
void TstAula::soloLasPropias()
{
    QFETCH(QString, sql);
    QFETCH(QString, salida);
    QFETCH(QString, error);
    // The first row prepares the schema and records this test, so init keeps the schema and rows
    // for the later rows.
    if (m_compartida.isEmpty()) {
        preparaAula();
        m_compartida = QLatin1String(QTest::currentTestFunction());
    }
    for (const QString &alumno : {u"ana"_s, u"blas"_s}) {
        // A student with rows already on the server is skipped, so only the first data row sends
        // them: one practice and one exam each.
        if (consulta(u"SELECT count(*) FROM zentipo.registro WHERE alumno = '%1'"_s.arg(alumno)) != u"0"_s)
            continue;
        const QString ruta = nuevoDiario();
        Diario d(ruta);
        d.setEnvio(true);
        RegistroPractica p = unaPractica({100});
        RegistroExamen e = unExamen(alumno);
        QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
        QCOMPARE(d.guardaExamen(e), Diario::Estado::Hecho);
        QCOMPARE(Envio(ruta, como(alumno)).envia().pendientes, 0);
        if (alumno == u"blas"_s) {
            // the teacher reads them all, and the class list
            const ServidorPrueba::Salida profe = m_srv->psql(
                u"SELECT alumno, examenes, aptos FROM zentipo.clase WHERE alumno IN ('ana', 'blas') ORDER BY 1"_s,
                u"profe"_s, claveDe(u"profe"_s));
            QVERIFY2(profe.ok, qPrintable(profe.error));
            QCOMPARE(profe.texto, u"ana|1|1\nblas|1|1"_s);
        }
    }
    const QString antes = consulta(u"SELECT alumno, id, revision, datos FROM zentipo.registro ORDER BY 1, 2"_s);

    // Runs as ana with her own password.
    const ServidorPrueba::Salida s = m_srv->psql(sql, u"ana"_s, claveDe(u"ana"_s));
    if (error.isEmpty()) {
        QVERIFY2(s.ok, qPrintable(s.error));
        QCOMPARE(s.texto, salida);
    } else {
        QVERIFY(!s.ok);
        QVERIFY2(s.error.contains(error), qPrintable(s.error));
    }
    QCOMPARE(consulta(u"SELECT alumno, id, revision, datos FROM zentipo.registro ORDER BY 1, 2"_s), antes);
}

void TstAula::textosComoSql_data()
{
    // Login names and exam titles built to break quoting, placeholders, escapes, JSON or encodings
    // if they were ever spliced into a statement.
    QTest::addColumn<QString>("alumno");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("comilla y orden") << u"ana"_s << u"'); DROP TABLE zentipo.registro; --"_s;
    QTest::newRow("siempre cierto") << u"ana"_s << u"x' OR '1'='1"_s;
    QTest::newRow("dólares") << u"ana"_s << u"$$; DELETE FROM zentipo.registro; $$"_s;
    QTest::newRow("marcas de valores") << u"ana"_s << u"? $1 :nombre @x"_s;
    QTest::newRow("barras") << u"ana"_s << u"C:\\temp\\' \\\\x00 \\n"_s;
    QTest::newRow("JSON") << u"ana"_s << u"\"}, \"apto\": false, \"x\": {\""_s;
    QTest::newRow("letras") << u"ana"_s << u"Ñandú «€» 😀 \u200b"_s;
    QTest::newRow("usuario con comilla") << u"d'artagnan; --"_s << u"Oficio; \"urgente\""_s;
}

void TstAula::textosComoSql()
{
    QFETCH(QString, alumno);
    QFETCH(QString, titulo);
    preparaAula();
    const QString ruta = nuevoDiario();
    Diario d(ruta);
    d.setEnvio(true);
    RegistroExamen e = unExamen(titulo);
    QCOMPARE(d.guardaExamen(e), Diario::Estado::Hecho);
    // Sent as the given student: the title travels in the row's data and the login becomes the
    // row's alumno.
    const EstadoAula estado = Envio(ruta, como(alumno)).envia();
    QVERIFY2(estado.conectado && estado.pendientes == 0, qPrintable(estado.mensaje));

    // read back through the driver as the teacher, to compare the very characters
    EnlaceAula profe(como(u"profe"_s));
    QVERIFY(profe.abre());
    // Reading through the Qt driver rather than psql compares the exact characters, with no psql
    // output formatting in between.
    QSqlQuery q(profe.db());
    QVERIFY(q.prepare(u"SELECT alumno, datos->>'titulo', datos->>'apto' FROM zentipo.registro"_s));
    QVERIFY(q.exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), alumno);
    QCOMPARE(q.value(1).toString(), titulo);
    QCOMPARE(q.value(2).toString(), u"true"_s);
    QVERIFY(!q.next());
    // Still exactly 3 tables in the schema: no title dropped or created one.
    QCOMPARE(consulta(u"SELECT count(*) FROM pg_tables WHERE schemaname = 'zentipo'"_s), u"3"_s);
}

void TstAula::claseYExamenesAsignados()
{
    preparaAula();
    EnlaceAula profe(como(u"profe"_s));
    QVERIFY(profe.abre());
    QString error;
    ExamenAsignado asignado;
    asignado.titulo = u"Oficio \"urgente\"; nº 3'"_s;
    asignado.texto = u"Muy señores nuestros:\n\tles escribimos…"_s;
    asignado.ajustes = {5, 10, 180, 3.0};
    // asigna fills in the new exam's id and the teacher's login.
    QVERIFY2(clase::asigna(profe.db(), asignado, error), qPrintable(error));
    QVERIFY(!asignado.id.isEmpty());
    QCOMPARE(asignado.profesor, u"profe"_s);

    // Each student sees it, answers it, and practises.
    const QDateTime ahora = QDateTime::currentDateTime();
    struct Alumno {
        QString nombre;
        RegistroPractica practica;
        RegistroExamen examen;
    };
    QList<Alumno> alumnos = {{u"ana"_s, unaPractica({200, 220, 240}, ahora.addDays(-1)), unExamen(u"x"_s, ahora.addSecs(-3600))},
                             {u"blas"_s, unaPractica({150, 160}, ahora.addDays(-8)), unExamen(u"x"_s, ahora.addSecs(-7200))}};
    // blas's exam fails, and its 150.5 net per minute is distinctive enough to check later.
    alumnos[1].examen.apto = false;
    alumnos[1].examen.netasMinuto = 150.5;
    for (Alumno &a : alumnos) {
        EnlaceAula enlace(como(a.nombre));
        QVERIFY(enlace.abre());
        const auto vistos = clase::asignados(enlace.db(), error);
        QVERIFY2(vistos, qPrintable(error));
        QCOMPARE(vistos->size(), 1);
        const ExamenAsignado &v = vistos->first();
        QCOMPARE(v.id, asignado.id);
        QCOMPARE(v.titulo, asignado.titulo);
        QCOMPARE(v.texto, asignado.texto);
        QCOMPARE(v.ajustes.minutos, 5);
        QCOMPARE(v.ajustes.penalizacion, 10);
        QCOMPARE(v.ajustes.minimoNetas, 180);
        QCOMPARE(v.ajustes.maximoErrores, 3.0);
        // a student sets no exam, reads no class list
        ExamenAsignado propio = asignado;
        QVERIFY(!clase::asigna(enlace.db(), propio, error));
        QVERIFY(!clase::lista(enlace.db(), error));
        QVERIFY2(error.contains(u"permission denied"_s), qPrintable(error));

        const QString ruta = nuevoDiario();
        Diario d(ruta);
        d.setEnvio(true);
        // Links the exam to the assigned one, which is how resultados finds it.
        a.examen.asignado = v.id;
        QCOMPARE(d.guardaPractica(a.practica), Diario::Estado::Hecho);
        QCOMPARE(d.guardaExamen(a.examen), Diario::Estado::Hecho);
        if (a.nombre == u"blas"_s) {
            // a lesson of the course, the last one
            RegistroLeccion leccion;
            // A one-minute practice ten minutes ago, turned into a passed lesson for the course's
            // last lesson.
            static_cast<RegistroPractica &>(leccion) = unaPractica({120}, ahora.addSecs(-600));
            leccion.leccion = practica::cursoIncluido().lecciones.constLast().id;
            leccion.superada = true;
            QCOMPARE(d.guardaLeccion(leccion), Diario::Estado::Hecho);
        }
        QCOMPARE(Envio(ruta, como(a.nombre)).envia().pendientes, 0);
        // and reads back only their own
        QCOMPARE(clase::filasDe(enlace.db(), a.nombre == u"ana"_s ? u"blas"_s : u"ana"_s, error)->size(), 0);
        QCOMPARE(clase::resultados(enlace.db(), asignado.id, error)->size(), 1);
    }

    // Course lessons are rows of a kind of their own; a value that is no number is kept
    // and counts for nothing.
    const ServidorPrueba::Salida lecciones = m_srv->psql(
        u"INSERT INTO zentipo.registro (alumno, id, tipo, revision, inicio, datos) VALUES"
        " ('blas', gen_random_uuid(), 'leccion', 1, now(), '{\"leccion\": 4}'),"
        " ('blas', gen_random_uuid(), 'leccion', 1, now(), '{\"leccion\": 2}'),"
        " ('blas', gen_random_uuid(), 'leccion', 1, now(), '{\"leccion\": \"9b\"}')"_s,
        u"blas"_s, claveDe(u"blas"_s));
    QVERIFY2(lecciones.ok, qPrintable(lecciones.error));

    const auto lista = clase::lista(profe.db(), error);
    QVERIFY2(lista, qPrintable(error));
    // 33: ana, blas and the quoted login plus alumno01 to alumno30; the teacher and intruso are
    // not listed.
    QCOMPARE(lista->size(), 3 + kClase);   // every student, with rows or not
    // Dereferences the search result unchecked, so it relies on the name being in the list.
    const auto de = [&](const QString &nombre) {
        return *std::find_if(lista->begin(), lista->end(), [&](const AlumnoClase &a) { return a.alumno == nombre; });
    };
    const AlumnoClase ana = de(u"ana"_s), blas = de(u"blas"_s), nuevo = de(u"alumno07"_s);
    QCOMPARE(ana.ultimaPractica, alumnos[0].practica.inicio);
    // 220 is the mean of ana's practice from yesterday: 660 / 3.
    QCOMPARE(ana.mediaSemana, std::optional(220.0));
    QCOMPARE(ana.mejorNetasMinuto, std::optional(alumnos[0].examen.netasMinuto));
    QCOMPARE(ana.examenes, 1);
    QCOMPARE(ana.aptos, 1);
    QCOMPARE(ana.leccion, std::nullopt);
    QCOMPARE(blas.mediaSemana, std::nullopt);   // eight days ago
    QCOMPARE(blas.mejorNetasMinuto, std::optional(150.5));
    QCOMPARE(blas.aptos, 0);
    QCOMPARE(blas.leccion, std::optional(qint32(practica::cursoIncluido().lecciones.size())));
    QVERIFY(!nuevo.ultimaPractica.isValid());
    QCOMPARE(nuevo.examenes, 0);

    const auto resultados = clase::resultados(profe.db(), asignado.id, error);
    QVERIFY2(resultados, qPrintable(error));
    // Results come back ordered by student, ana first.
    QCOMPARE(resultados->size(), 2);
    QCOMPARE(resultados->at(0).alumno, u"ana"_s);
    QCOMPARE(resultados->at(0).examen.apto, true);
    QCOMPARE(resultados->at(1).alumno, u"blas"_s);
    QCOMPARE(resultados->at(1).examen.netasMinuto, 150.5);

    // one student's rows as the progress window shows them
    const auto filas = clase::filasDe(profe.db(), u"ana"_s, error);
    QVERIFY2(filas, qPrintable(error));
    QCOMPARE(filas->size(), 2);
    // The exam of an hour ago comes before the practice of yesterday.
    QCOMPARE(filas->at(0).tipo, Tipo::Examen);
    QCOMPARE(filas->at(0).uid, alumnos[0].examen.uid);
    QCOMPARE(filas->at(0).titulo, u"x"_s);
    QCOMPARE(filas->at(0).asignado, asignado.id);
    QCOMPARE(filas->at(1).tipo, Tipo::Practica);
    QCOMPARE(filas->at(1).minutos, (QList<qint32>{200, 220, 240}));
    QCOMPARE(filas->at(1).inicio, alumnos[0].practica.inicio);
    QCOMPARE(filas->at(1).pulsaciones, 660);
    // The weekly average computed locally from the teacher's copy of the rows matches the 220 the
    // server gave.
    QCOMPARE(diario::mediaSemana(*filas, ahora), std::optional(220.0));
}

void TstAula::sinEntrar_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("contrasena");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("servidor");   // "socket", "sin servidor", "puerto libre"
    QTest::addColumn<bool>("preparada");
    QTest::addColumn<QString>("mensaje");
    const QString clave = u"El usuario o la contraseña no son correctos."_s;
    const QString lejos = u"No se puede llegar al servidor"_s;
    QTest::newRow("contraseña mal") << u"ana"_s << u"clave-blas"_s << u"aula"_s << u"socket"_s << true << clave;
    QTest::newRow("sin contraseña") << u"ana"_s << QString() << u"aula"_s << u"socket"_s << true << clave;
    QTest::newRow("usuario que no hay") << u"nadie"_s << u"x"_s << u"aula"_s << u"socket"_s << true << clave;
    QTest::newRow("base que no hay") << u"ana"_s << u"clave-ana"_s << u"no_hay"_s << u"socket"_s << true
                                     << u"El servidor no tiene la base de datos «no_hay»."_s;
    QTest::newRow("socket sin servidor") << u"ana"_s << u"clave-ana"_s << u"aula"_s << u"sin servidor"_s
                                         << true << lejos;
    QTest::newRow("puerto sin servidor") << u"ana"_s << u"clave-ana"_s << u"aula"_s << u"puerto libre"_s
                                         << true << lejos;
    // takes the connection's own time limit, 5 s
    QTest::newRow("servidor que no contesta") << u"ana"_s << u"clave-ana"_s << u"aula"_s << u"mudo"_s
                                              << true << lejos;
    QTest::newRow("ni alumno ni profesor") << u"intruso"_s << u"clave-intruso"_s << u"aula"_s << u"socket"_s
                                           << true << u"El usuario «intruso» no es alumno ni profesor del aula."_s;
    QTest::newRow("aula sin preparar") << u"ana"_s << u"clave-ana"_s << u"aula"_s << u"socket"_s << false
                                       << u"El aula aún no está preparada en el servidor"_s;
}

void TstAula::sinEntrar()
{
    QFETCH(QString, usuario);
    QFETCH(QString, contrasena);
    QFETCH(QString, base);
    QFETCH(QString, servidor);
    QFETCH(bool, preparada);
    QFETCH(QString, mensaje);
    // The last row skips preparation, so the schema init dropped is still missing.
    if (preparada)
        preparaAula();
    ConexionAula c = m_srv->conexion(usuario, contrasena, false, base);
    std::optional<ServidorMudo> mudo;
    // A socket folder with no server listening in it.
    if (servidor == u"sin servidor"_s) {
        c.servidor = m_tmp->path();
    } else if (servidor == u"mudo"_s) {
        c.servidor = m_tmp->path();
        // A listener that accepts on the same folder and port and never answers.
        mudo.emplace(c.servidor, c.puerto);
        QVERIFY(mudo->escucha());
    } else if (servidor == u"puerto libre"_s) {
        c.servidor = u"127.0.0.1"_s;
        // Loopback on a port with nothing listening.
        c.puerto = ServidorPrueba::puertoLibre();
    }
    // ~/.pgpass must not answer for the empty password
    qputenv("PGPASSFILE", m_tmp->filePath(u"sin-pgpass"_s).toLocal8Bit());
    EnlaceAula enlace(c);
    QVERIFY(!enlace.abre());
    QVERIFY2(enlace.mensaje().startsWith(mensaje), qPrintable(enlace.mensaje()));
    QVERIFY(!enlace.abierto());

    // what was written waits, and the journal goes on
    const QString ruta = nuevoDiario();
    Diario d(ruta);
    d.setEnvio(true);
    RegistroPractica p = unaPractica({100});
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    const EstadoAula e = Envio(ruta, c).envia();
    QVERIFY(!e.conectado);
    QCOMPARE(e.pendientes, 1);
    QCOMPARE(e.mensaje, enlace.mensaje());
    p.minutos << 110;
    QCOMPARE(d.guardaPractica(p), Diario::Estado::Hecho);
    QCOMPARE(enSalida(ruta), 1);
    qunsetenv("PGPASSFILE");
}

void TstAula::cifrado_data()
{
    QTest::addColumn<bool>("tls");          // the server offers TLS
    QTest::addColumn<bool>("cifrada");      // "Exigir conexión cifrada"
    QTest::addColumn<QString>("raiz");      // the user's certificate authority: "", "ca", "otra-ca"
    QTest::addColumn<QString>("mensaje");   // empty: connects
    QTest::addColumn<bool>("conTls");       // the connection made is encrypted
    QTest::newRow("TLS, canal ligado a la contraseña") << true << true << QString() << QString() << true;
    QTest::newRow("TLS, certificado de la autoridad") << true << true << u"ca"_s << QString() << true;
    QTest::newRow("TLS, certificado de otra autoridad")
        << true << true << u"otra-ca"_s << u"Se ha rechazado el certificado del servidor"_s << false;
    QTest::newRow("servidor sin TLS") << false << true << QString()
                                      << u"El servidor no admite conexiones cifradas"_s << false;
    QTest::newRow("servidor sin TLS, sin exigir") << false << false << QString() << QString() << false;
}

void TstAula::cifrado()
{
    QFETCH(bool, tls);
    QFETCH(bool, cifrada);
    QFETCH(QString, raiz);
    QFETCH(QString, mensaje);
    QFETCH(bool, conTls);
    // Certificates are made once, on the first row that wants TLS, and kept in m_carpeta.
    if (tls && !QFileInfo::exists(m_carpeta->filePath(u"ca.crt"_s)))
        QVERIFY2(m_srv->hazCertificados(), qPrintable(m_srv->error()));
    const ServidorPrueba::Opciones opciones{true, tls};
    // Restarts the server only when its options differ, so rows with the same TLS setting share a
    // running server.
    if (!(m_srv->opciones() == opciones))
        QVERIFY2(m_srv->arranca(opciones), qPrintable(m_srv->error()));
    preparaAula();
    // With no authority given, the root certificate points to a missing file; otherwise it is
    // ca.crt or otra-ca.crt from m_carpeta.
    const QString certificado = raiz.isEmpty() ? m_tmp->filePath(u"no-hay.crt"_s)
                                               : m_carpeta->filePath(raiz + u".crt"_s);
    // libpq reads this at connect time, so it is set only around abre and unset right after.
    qputenv("PGSSLROOTCERT", certificado.toLocal8Bit());
    ConexionAula c = m_srv->conexion(u"ana"_s, claveDe(u"ana"_s), true);
    c.cifrada = cifrada;
    EnlaceAula enlace(c);
    const bool abierto = enlace.abre();
    qunsetenv("PGSSLROOTCERT");
    if (mensaje.isEmpty()) {
        QVERIFY2(abierto, qPrintable(enlace.mensaje()));
        QSqlQuery q(enlace.db());
        // pg_stat_ssl for this backend tells whether the connection actually made is encrypted.
        QVERIFY(q.exec(u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s) && q.next());
        QCOMPARE(q.value(0).toBool(), conTls);
    } else {
        QVERIFY(!abierto);
        QVERIFY2(enlace.mensaje().startsWith(mensaje), qPrintable(enlace.mensaje()));
    }
}

void TstAula::treintaALaVez()
{
    // A class of 30 practising at once, each Zentipo with its own journal and sender.
    preparaAula();
    constexpr int kFilas = 20;
    QList<QProcess *> hijos;
    QStringList rutas;
    // All 30 children start before any is awaited, so they write and send at the same time.
    for (int i = 1; i <= kClase; ++i) {
        rutas << nuevoDiario();
        hijos << lanzaHijo(this, u"clase"_s, *m_srv, u"alumno%1"_s.arg(i, 2, 10, QChar(u'0')), rutas.last(),
                           kFilas);
    }
    for (QProcess *h : std::as_const(hijos)) {
        // Up to 180 s per child, waited in turn; exit code 0 means its Aula reported connected
        // with nothing pending.
        QVERIFY(h->waitForFinished(180000));
        QVERIFY2(h->exitStatus() == QProcess::NormalExit && h->exitCode() == 0,
                 h->readAllStandardError().constData());
    }
    QStringList esperado;
    qint64 filasDiarios = 0;
    // Counts each journal's rows and checks its outbox is empty.
    for (int i = 0; i < kClase; ++i) {
        Diario d(rutas[i]);
        const QList<Fila> filas = d.filas().value();
        filasDiarios += filas.size();
        QCOMPARE(enSalida(rutas[i]), 0);
    }
    // 30 distinct students, and exactly as many server rows as the journals hold in all: 4
    // practices each under hijoClase's loop, 120.
    QCOMPARE(consulta(u"SELECT count(DISTINCT alumno), count(*) FROM zentipo.registro"_s),
             u"%1|%2"_s.arg(kClase).arg(filasDiarios));
    // every row with its last writing: its closed minutes as the journal has them
    QCOMPARE(consulta(u"SELECT count(*) FROM zentipo.registro"
                      " WHERE jsonb_array_length(datos->'minutos') <> (datos->>'n_minutos')::int"_s),
             u"0"_s);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Child modes are chosen before the test object exists, so a child never runs tests; any other
    // value runs the tests.
    const QString modo = qEnvironmentVariable("ZENTIPO_AULA_HIJO");
    if (modo == u"envia"_s)
        return hijoEnvia();
    if (modo == u"clase"_s)
        return hijoClase();
    TstAula t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_core_aula.moc"
