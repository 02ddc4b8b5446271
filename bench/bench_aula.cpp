// What the classroom costs, against a PostgreSQL of the run's own (tests/servidor_prueba.h,
// on a Unix socket): a row from its write in the journal to the server through the sender's
// own thread (median and 99th percentile), "Clase…" opened on a class of 1,000 students of
// 200 practices each, and a class of 30 Zentipos writing a row a second each at once.
#include "diario/Diario.h"
#include "diario/Envio.h"
#include "diario/EsquemaAula.h"
#include "forms/Aula.h"
#include "forms/Clase.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "platform/Llavero.h"
#include "ui_Clase.h"
#include "ui_Principal.h"

#include "../tests/servidor_prueba.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Together with kPracticasCada this sizes the large class: 1,000 × 200 gives the 200,000 rows that
// hazGrande inserts.
constexpr int kAlumnosGrande = 1000;
constexpr int kPracticasCada = 200;
// The roles alumno1 to alumno30 are made from this count, and BM_ClaseDe30 starts one child
// process for each of them.
constexpr int kClase = 30;

// The one server shared by every benchmark. Any failed setup step leaves its message in error, and
// each benchmark checks error before it touches srv. The grande flag keeps the large class from
// being loaded twice.
struct Servidor {
    QTemporaryDir carpeta;
    std::unique_ptr<ServidorPrueba> srv;
    QString error;
    bool grande = false;

    Servidor()
    {
        // Without the PostgreSQL binaries, srv stays null, and the destructor and the error checks
        // rely on that.
        if (ServidorPrueba::binarios().isEmpty()) {
            error = QStringLiteral("PostgreSQL is not installed");
            return;
        }
        srv = std::make_unique<ServidorPrueba>(carpeta.path());
        if (!srv->crea() || !srv->arranca()) {
            error = srv->error();
            return;
        }
        QString sql = QStringLiteral(
            "CREATE ROLE zentipo_profesor NOLOGIN;\n"
            "CREATE ROLE zentipo_alumno NOLOGIN;\n"
            "CREATE ROLE profe LOGIN PASSWORD 'clave' IN ROLE zentipo_profesor;\n"
            "CREATE DATABASE aula OWNER zentipo_profesor;\n");
        // Builds the logins alumno1 to alumno30. BM_FilaAlServidor uses alumno1, BM_PulsacionAula
        // uses alumno2, and the children of BM_ClaseDe30 use all of them.
        for (int i = 1; i <= kClase; ++i)
            sql += QStringLiteral("CREATE ROLE alumno%1 LOGIN PASSWORD 'clave' IN ROLE zentipo_alumno;\n").arg(i);
        // Runs as the postgres superuser on the postgres database, because roles and the aula
        // database are created here.
        const ServidorPrueba::Salida s = srv->psql(sql, QStringLiteral("postgres"), {}, QStringLiteral("postgres"));
        if (!s.ok) {
            error = s.error;
            return;
        }
        // The teacher's first opening has to succeed before any benchmark runs. If it fails, its
        // message becomes the server's error.
        diario::EnlaceAula profe(conexion(QStringLiteral("profe")));
        if (!profe.abre())
            error = profe.mensaje();
    }
    ~Servidor()
    {
        // The server is stopped only if it was built. The function-local static in servidor()
        // makes this run at program exit.
        if (srv)
            srv->para();
    }

    diario::ConexionAula conexion(const QString &usuario) const
    {
        // Every login in the run shares the password 'clave', and LlaveroDeBanco hands back that
        // same value.
        return srv->conexion(usuario, QStringLiteral("clave"));
    }

    // 1,000 students of 200 practices and 5 exams each, written by the server itself.
    bool hazGrande()
    {
        // A second call returns at once. The first call that succeeds pays for the roles and the
        // 200,000 rows.
        if (grande)
            return true;
        // The cross join makes one row per student and practice. When p is a multiple of 40 the
        // row is an exam, so each student has five (p = 40, 80, …, 200). Row p starts p hours ago.
        // ANALYZE then gives the planner statistics on the fresh rows.
        const ServidorPrueba::Salida s = srv->psql(QStringLiteral(
            "DO $$ BEGIN FOR i IN 1..%1 LOOP\n"
            "  EXECUTE format('CREATE ROLE %I LOGIN IN ROLE zentipo_alumno', 'grande' || i);\n"
            "END LOOP; END $$;\n"
            "INSERT INTO zentipo.registro (alumno, id, tipo, revision, inicio, datos)\n"
            " SELECT 'grande' || a, gen_random_uuid(), CASE WHEN p % 40 = 0 THEN 'examen' ELSE 'practica' END, 1,\n"
            "  now() - (p || ' hours')::interval,\n"
            "  jsonb_build_object('inicio', (extract(epoch FROM now() - (p || ' hours')::interval) * 1000)::bigint,\n"
            "   'n_minutos', 15, 'minutos', '[200,210,220,230,240,250,260,270,280,290,300,310,320,330,340]'::jsonb,\n"
            "   'media', 200 + (a * p) % 150, 'netas_minuto', 180 + (a + p) % 120, 'apto', (a + p) % 3 = 0)\n"
            " FROM generate_series(1, %1) a, generate_series(1, %2) p;\n"
            "ANALYZE zentipo.registro;\n").arg(kAlumnosGrande).arg(kPracticasCada));
        // A failure leaves grande false and the message in error, so BM_AbreClase skips with that
        // text.
        if (!s.ok)
            error = s.error;
        grande = s.ok;
        return grande;
    }
};

Servidor &servidor()
{
    // Built on the first benchmark that asks for it, so a run filtered to other benchmarks starts
    // no server.
    static Servidor s;
    return s;
}

diario::RegistroPractica unaPractica(int n)
{
    diario::RegistroPractica p;
    p.inicio = QDateTime::currentDateTime();
    // Three minutes whose first value follows n, so consecutive rows differ. For n = 7: minutes
    // {207, 210, 220}, 637 keystrokes, media 212.33.
    p.minutos = {200 + n % 50, 210, 220};
    p.pulsaciones = 630 + n % 50;
    p.segundos = 180;
    p.media = p.pulsaciones / 3.0;
    return p;
}

// Takes v by value, so sorting leaves the caller's samples untouched. Nearest-rank by rounding:
// for 500 samples, p = 0.99 picks index 0.99 × 499 + 0.5 → 494, and p = 0.5 picks 250.
double percentil(std::vector<double> v, double p)
{
    // With no samples, 0 is reported rather than indexing an empty vector.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // std::min keeps the index inside the vector for p above 1.
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// A row written at a minute's close and handed to the sender, until the sender's thread says
// the server has it: the journal's own write, the thread's wake-up, the transaction.
void BM_FilaAlServidor(benchmark::State &state)
{
    Servidor &s = servidor();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath(QStringLiteral("zentipo.sqlite"));
    diario::Diario d(ruta);
    d.setEnvio(true);
    diario::Aula aula(ruta, s.conexion(QStringLiteral("alumno1")));
    bool enviada = false;
    // The row counts as arrived only when the sender reports being connected with nothing pending.
    QObject::connect(&aula, &diario::Aula::cambio, [&](const diario::EstadoAula &e) {
        enviada = e.conectado && e.pendientes == 0;
    });
    aula.arranca();
    const QDeadlineTimer plazo(30000);
    // Before timing starts, waits up to 30 s for the first connection and for the empty queue.
    // WaitForMoreEvents sleeps until the signal comes.
    while (!enviada && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!enviada) {
        state.SkipWithError("the sender never reached the server");
        return;
    }
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        diario::RegistroPractica p = unaPractica(n++);
        QElapsedTimer t;
        t.start();
        // Cleared before the write, so a state change left over from an earlier row cannot end
        // this wait early.
        enviada = false;
        d.guardaPractica(p);
        aula.avisa();
        // This wait has no deadline, so a sender that never empties its queue stalls the
        // iteration.
        while (!enviada)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double v = double(t.nsecsElapsed()) / 1e6;
        ms.push_back(v);
        // With UseManualTime, the reported time is this one, in seconds; v is in milliseconds.
        state.SetIterationTime(v / 1000);
    }
    state.counters["mediana_ms"] = percentil(ms, 0.5);
    state.counters["p99_ms"] = percentil(ms, 0.99);
}
// A fixed 500 samples, so the 99th percentile rests on the slowest five or so.
BENCHMARK(BM_FilaAlServidor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// "Clase…" from its opening to the class list shown: 1,000 students, 200,000 rows.
void BM_AbreClase(benchmark::State &state)
{
    Servidor &s = servidor();
    // Short-circuit order matters: hazGrande dereferences srv, which is null when error is already
    // set.
    if (!s.error.isEmpty() || !s.hazGrande()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    TFormClase::Entorno e;
    for (auto _ : state) {
        // A new window each iteration, so every pass pays for the full read of the class.
        TFormClase c(s.conexion(QStringLiteral("profe")), e);
        // The spy is attached before show(), so a claseLeida emitted during showing is not missed.
        QSignalSpy leida(&c, &TFormClase::claseLeida);
        c.show();
        // A list with fewer rows than students counts as a failure too. The status label's text
        // becomes the reason.
        if (!leida.wait(60000) || c.ui->LClase->model()->rowCount() < kAlumnosGrande)
            state.SkipWithError(qPrintable(c.ui->LEstado->text()));
        // Forces the paint of the filled list inside the timed iteration.
        c.repaint();
    }
}
BENCHMARK(BM_AbreClase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A child process has no Servidor of its own, so it builds its connection from the socket and port
// that BM_ClaseDe30 puts in its environment.
diario::ConexionAula servidorHijo(const QString &usuario)
{
    diario::ConexionAula c;
    c.servidor = qEnvironmentVariable("ZENTIPO_BENCH_SOCKET");
    c.puerto = qEnvironmentVariableIntValue("ZENTIPO_BENCH_PUERTO");
    c.base = QStringLiteral("aula");
    c.usuario = usuario;
    c.contrasena = QStringLiteral("clave");
    c.cifrada = false;
    return c;
}

// The desktop's password store of the run: the classroom's password, in memory.
struct LlaveroDeBanco : plataforma::Llavero {
    void lee(const QString &, QObject *contexto, Leida alTerminar) override
    {
        // The answer is queued on contexto's event loop, so the caller gets it later, as from an
        // asynchronous store. guarda and borra do nothing and never call back.
        QMetaObject::invokeMethod(contexto, [alTerminar] { alTerminar(QStringLiteral("clave"), QString()); },
                                  Qt::QueuedConnection);
    }
    void guarda(const QString &, const QString &, QObject *, Hecho) override {}
    void borra(const QString &, QObject *, Hecho) override {}
};

// A key pressed in the main window's empty box, repaint included, with the classroom off
// and on (connected, its sender's thread waiting): the classroom adds nothing to a key.
void BM_PulsacionAula(benchmark::State &state)
{
    Servidor &s = servidor();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    const bool aula = state.range(0) != 0;
    QTemporaryDir casa;
    const QString conf = casa.filePath(QStringLiteral("zentipo.conf"));
    {
        QSettings ajustes(conf, QSettings::IniFormat);
        AjustesAula a;
        a.activa = aula;
        a.conexion = s.conexion(QStringLiteral("alumno2"));
        // The password is left out of the settings, so the window has to ask LlaveroDeBanco for
        // it.
        a.conexion.contrasena.clear();
        a.guarda(ajustes);
    }
    TFormContaPul::Entorno e;
    e.ahora = [] { return QDateTime::currentDateTime(); };
    // Accepts the start dialog in place of showing it, so nothing waits for a user.
    e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
    e.rutaDiario = casa.filePath(QStringLiteral("zentipo.sqlite"));
    e.configuracion = [conf] { return std::make_unique<QSettings>(conf, QSettings::IniFormat); };
    e.llavero = std::make_shared<LlaveroDeBanco>();
    TFormContaPul w(e);
    w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    w.FormCreate();
    // Stops this timer before the loop, so none of its firings fall inside the timed key presses.
    w.Timer02->stop();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        state.SkipWithError("window not exposed");
    const QDeadlineTimer plazo(30000);
    // Only with the classroom on: waits up to 30 s for the connection, so the keys are timed with
    // the sender connected.
    while (aula && !w.estadoAula().conectado && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (aula && !w.estadoAula().conectado)
        state.SkipWithError("the classroom did not connect");
    QTextEdit *caja = w.ui->REntrada_Texto;
    caja->setFocus();
    const QString teclas = QStringLiteral("hola mundo cuando quieras\r");
    qsizetype i = 0;
    for (auto _ : state) {
        const QChar c = teclas.at(i++ % teclas.size());
        // Qt's key codes for letters and space equal their upper-case ASCII values. For example,
        // 'h' becomes 'H' (0x48), which is Qt::Key_H.
        QTest::keyClick(caja, c == u'\r' ? Qt::Key_Return : Qt::Key(c.toUpper().unicode()), Qt::NoModifier);
        caja->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PulsacionAula)->Arg(0)->Arg(1)->ArgName("aula")->Unit(benchmark::kMicrosecond);

// One Zentipo of the class of 30: a row a second through its sender, for `segundos`.
int hijoAlumno(const QString &usuario, const QString &ruta, int segundos)
{
    diario::Diario d(ruta);
    d.setEnvio(true);
    diario::Aula aula(ruta, servidorHijo(usuario));
    // setEsperas is called with 200 and 2000 before arranca().
    aula.setEsperas(200, 2000);
    diario::EstadoAula ultimo;
    // Keeps only the latest state, which the wait after the last row reads.
    QObject::connect(&aula, &diario::Aula::cambio, [&](const diario::EstadoAula &e) { ultimo = e; });
    aula.arranca();
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < segundos; ++i) {
        // Row i is written i seconds after the start, so the first goes at once and the last at
        // segundos − 1.
        while (reloj.elapsed() < qint64(i) * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        diario::RegistroPractica p = unaPractica(i);
        // Exit code 2 means the journal write failed. The parent counts any non-zero exit as a
        // failure.
        if (d.guardaPractica(p) != diario::Diario::Estado::Hecho)
            return 2;
        aula.avisa();
    }
    const QDeadlineTimer plazo(60000);
    // After the last row, gives the sender up to 60 s to empty its queue. Exit code 3 means rows
    // were still pending.
    while (!(ultimo.conectado && ultimo.pendientes == 0) && !plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return ultimo.pendientes == 0 ? 0 : 3;
}

// 30 Zentipos at once, each its own process, journal and login, a row a second each for
// ZENTIPO_BENCH_CLASE_SEGUNDOS (120): rows written, rows on the server (each once), and
// the time from each row's write to its arrival.
void BM_ClaseDe30(benchmark::State &state)
{
    Servidor &s = servidor();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    // Defaults to 120 seconds when the variable is unset.
    const int segundos = qEnvironmentVariableIsSet("ZENTIPO_BENCH_CLASE_SEGUNDOS")
        ? qEnvironmentVariableIntValue("ZENTIPO_BENCH_CLASE_SEGUNDOS") : 120;
    for (auto _ : state) {
        // Clears rows left by earlier runs of the alumno logins. The grande rows do not match this
        // pattern and stay.
        s.srv->psql(QStringLiteral("DELETE FROM zentipo.registro WHERE alumno LIKE 'alumno%'"));
        QTemporaryDir tmp;
        std::vector<std::unique_ptr<QProcess>> hijos;
        for (int i = 1; i <= kClase; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // This variable turns the child's main() into hijoAlumno, with the login, journal path
            // and duration passed below.
            env.insert(QStringLiteral("ZENTIPO_BENCH_HIJO"), QStringLiteral("alumno%1").arg(i));
            env.insert(QStringLiteral("ZENTIPO_BENCH_RUTA"), tmp.filePath(QStringLiteral("%1.sqlite").arg(i)));
            env.insert(QStringLiteral("ZENTIPO_BENCH_SEGUNDOS"), QString::number(segundos));
            env.insert(QStringLiteral("ZENTIPO_BENCH_SOCKET"), s.srv->socket());
            env.insert(QStringLiteral("ZENTIPO_BENCH_PUERTO"), QString::number(s.srv->puerto()));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Each child is this same executable with no arguments.
            p->start(QCoreApplication::applicationFilePath(), {});
            hijos.push_back(std::move(p));
        }
        int fallos = 0;
        for (auto &h : hijos) {
            // The run's length plus 120 s. With the default 120 s that is 240,000 ms, which covers
            // the child's 60 s drain.
            h->waitForFinished(segundos * 1000 + 120000);
            fallos += h->exitStatus() != QProcess::NormalExit || h->exitCode() != 0;
        }
        qint64 escritas = 0;
        for (int i = 1; i <= kClase; ++i) {
            diario::Diario d(tmp.filePath(QStringLiteral("%1.sqlite").arg(i)));
            // A journal that cannot be read counts as zero rows written.
            escritas += d.filas().value_or(QList<diario::Fila>()).size();
        }
        // psql's output is split on '|'. Missing fields read as 0 through QStringList::value. With
        // no duplicates, count and distinct count are equal. The latency is recibido minus inicio,
        // in milliseconds.
        const QStringList r = s.srv->psql(QStringLiteral(
            "SELECT count(*), count(DISTINCT (alumno, id)),"
            " percentile_cont(0.5) WITHIN GROUP (ORDER BY extract(epoch FROM recibido - inicio) * 1000),"
            " percentile_cont(0.99) WITHIN GROUP (ORDER BY extract(epoch FROM recibido - inicio) * 1000)"
            " FROM zentipo.registro WHERE alumno LIKE 'alumno%'")).texto.split(u'|');
        state.counters["escritas"] = double(escritas);
        state.counters["servidor"] = r.value(0).toDouble();
        state.counters["distintas"] = r.value(1).toDouble();
        state.counters["mediana_ms"] = r.value(2).toDouble();
        state.counters["p99_ms"] = r.value(3).toDouble();
        state.counters["fallos"] = fallos;
    }
}
BENCHMARK(BM_ClaseDe30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the GUI benchmarks need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString hijo = qEnvironmentVariable("ZENTIPO_BENCH_HIJO");
    // A child takes this branch: a QCoreApplication only, and the benchmark library is never
    // initialised.
    if (!hijo.isEmpty()) {
        QCoreApplication app(argc, argv);
        return hijoAlumno(hijo, qEnvironmentVariable("ZENTIPO_BENCH_RUTA"),
                          qEnvironmentVariableIntValue("ZENTIPO_BENCH_SEGUNDOS"));
    }
    QApplication app(argc, argv);
    // Test mode points QStandardPaths at test locations, so the user's own files are left alone.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
