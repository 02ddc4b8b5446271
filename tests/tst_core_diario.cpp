// The practice journal against real SQLite files in a temporary folder: writing and
// reading rows, upgrading an older file, and every way the file or its folder can fail.
// Two writers and a killed writer are this test program started again as a child.
#include "diario/Csv.h"
#include "diario/Diario.h"
#include "diario/Esquema.h"
#include "practica/Curso.h"
#include "practica/EstadisticasTeclas.h"
#include "diario_crudo.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace diario;
using namespace Qt::StringLiterals;
using Estado = Diario::Estado;

namespace {

const QDateTime kLunes(QDate(2024, 3, 4), QTime(9, 30, 15));

// A practice as the main window would hand it over after `minutos` closed minutes.
RegistroPractica unaPractica(const QList<qint32> &minutos, const QDateTime &inicio = kLunes)
{
    RegistroPractica p;
    p.inicio = inicio;
    p.minutos = minutos;
    p.segundos = qint32(minutos.size()) * 60;
    for (qint32 m : minutos)
        p.pulsaciones += m;
    p.caracteres = p.pulsaciones - p.pulsaciones / 5;
    p.intro = qint32(minutos.size());
    p.tabulador = 2;
    p.retroceso = 7;
    p.mejorMinuto = minutos.isEmpty() ? 0 : *std::max_element(minutos.begin(), minutos.end());
    p.peorMinuto = minutos.isEmpty() ? 0 : *std::min_element(minutos.begin(), minutos.end());
    p.media = minutos.isEmpty() ? 0 : double(p.pulsaciones) / double(minutos.size());
    return p;
}

RegistroExamen examen(const QDateTime &inicio = kLunes.addDays(1))
{
    RegistroExamen e;
    static_cast<RegistroPractica &>(e) = unaPractica({251, 262, 240}, inicio);
    e.titulo = u"Oficio; \"urgente\" nº 3"_s;
    e.errores = 4;
    e.penalizacion = 20;
    e.netas = e.pulsaciones - 20;
    e.netasMinuto = e.netas / 3.0;
    e.porcentajeErrores = 100.0 * 4 / e.pulsaciones;
    e.apto = false;
    e.ajustes = {3, 5, 280, 2.5};
    return e;
}

// The statistics of `escrito` typed where `modelo` was due, a key every 150 ms.
practica::EstadisticasTeclas tecleado(QStringView modelo, QStringView escrito)
{
    practica::RecuentoTeclas r;
    const QList<uint> m = modelo.toUcs4();
    const QList<uint> e = escrito.toUcs4();
    for (qsizetype i = 0; i < e.size(); ++i)
        r.pulsacion(i < m.size() ? char32_t(m.at(i)) : 0, char32_t(e.at(i)), 150 * i);
    return r.estadisticas();
}

// Every value the list shows of a practice, to compare a read row with what was written.
QString resumen(const RegistroPractica &p)
{
    return u"%1 %2s %3p %4c %5/%6/%7 %8..%9 %10"_s.arg(p.inicio.toMSecsSinceEpoch())
        .arg(p.segundos).arg(p.pulsaciones).arg(p.caracteres).arg(p.intro).arg(p.tabulador)
        .arg(p.retroceso).arg(p.peorMinuto).arg(p.mejorMinuto).arg(p.media, 0, 'f', 6);
}

QString resumen(const RegistroExamen &e)
{
    return resumen(static_cast<const RegistroPractica &>(e))
        + u" [%1] %2e %3 %4 %5 %6 %7 (%8 %9 %10 %11)"_s.arg(e.titulo).arg(e.errores)
              .arg(e.penalizacion).arg(e.netas).arg(e.netasMinuto, 0, 'f', 6)
              .arg(e.porcentajeErrores, 0, 'f', 6).arg(veredicto(e.apto)).arg(e.ajustes.minutos)
              .arg(e.ajustes.penalizacion).arg(e.ajustes.minimoNetas).arg(e.ajustes.maximoErrores);
}

QByteArray bytesDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escribeBytes(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A journal file with a few practices, closed so that everything is in the main file.
QByteArray diarioConFilas(const QString &ruta, int filas)
{
    {
        Diario d(ruta);
        for (int i = 0; i < filas; ++i) {
            RegistroPractica p = unaPractica({100 + i, 200 + i, 300 + i}, kLunes.addSecs(i));
            d.guardaPractica(p);
        }
    }
    return bytesDe(ruta);
}

// The folder can be read but not written, for this thread: with the permission bits, and
// when running as root, whom the bits do not stop, by using another user's file rights.
class SoloLectura {
public:
    explicit SoloLectura(const QString &carpeta) : m_carpeta(carpeta)
    {
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther
                                             | QFile::ExeOther);
#ifdef Q_OS_LINUX
        if (geteuid() == 0)
            setfsuid(65534);
#endif
    }
    ~SoloLectura()
    {
#ifdef Q_OS_LINUX
        if (geteuid() == 0)
            setfsuid(0);
#endif
        QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SoloLectura(const SoloLectura &) = delete;
    SoloLectura &operator=(const SoloLectura &) = delete;

private:
    QString m_carpeta;
};

// Child modes: this program started again with ZENTIPO_DIARIO_HIJO set.
constexpr int kPracticasHijo = 60;
constexpr int kMinutosHijo = 3;

// Writes kPracticasHijo practices, each at the close of each of its minutes; practice i of
// writer w has 100000 * w + i gross presses, so the parent can tell every row apart.
int hijoEscribe(const QString &ruta, int escritor)
{
    Diario d(ruta);
    for (int i = 0; i < kPracticasHijo; ++i) {
        RegistroPractica p;
        p.inicio = kLunes.addSecs(i);
        for (int m = 0; m < kMinutosHijo; ++m) {
            p.minutos.append(escritor * 1000 + m);
            p.pulsaciones = 100000 * escritor + i;
            if (d.guardaPractica(p) != Estado::Hecho) {
                std::fprintf(stderr, "%s\n", qPrintable(d.tomaMensajes().join(u'\n')));
                return 1;
            }
        }
    }
    return 0;
}

// Closes two minutes of practice A, then keeps closing minutes of practice B until it is
// killed, saying on stdout what has been written.
int hijoMuere(const QString &ruta)
{
    Diario d(ruta);
    d.setEnvio(qEnvironmentVariableIntValue("ZENTIPO_DIARIO_ENVIO") != 0);
    RegistroPractica a = unaPractica({180, 190});
    if (d.guardaPractica(a) != Estado::Hecho)
        return 1;
    std::printf("A %lld\n", static_cast<long long>(a.id));
    std::fflush(stdout);
    RegistroPractica b;
    b.inicio = kLunes.addSecs(3600);
    for (qint32 m = 0;; ++m) {
        b.minutos.append(m);
        b.pulsaciones += m;
        if (d.guardaPractica(b) != Estado::Hecho)
            return 1;
        std::printf("B %lld %d\n", static_cast<long long>(b.id), m + 1);
        std::fflush(stdout);
    }
}

QProcess *lanzaHijo(QObject *padre, const QString &modo, const QString &ruta, int escritor = 0,
                    bool envio = false)
{
    auto *p = new QProcess(padre);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZENTIPO_DIARIO_ENVIO"_s, envio ? u"1"_s : u"0"_s);
    env.insert(u"ZENTIPO_DIARIO_HIJO"_s, modo);
    env.insert(u"ZENTIPO_DIARIO_RUTA"_s, ruta);
    env.insert(u"ZENTIPO_DIARIO_ESCRITOR"_s, QString::number(escritor));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(), {});
    return p;
}

} // namespace

class TstDiario : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rutaPredeterminada();
    void practicaMinutoAMinuto();
    void examenYOrden();
    void horaLocal();
    void mediaSemana();
    void borrar();
    void inactivoNoEscribe();
    void conexionesPropias();
    void migraDesdeVersion1();
    void migraDesdeVersion2ConLecciones();
    void migraDesdeVersion4();
    void resumenTeclas_data();
    void resumenTeclas();
    void migracionFallidaDejaElArchivo();
    void archivoMasNuevo();
    void archivoDanado_data();
    void archivoDanado();
    void carpetaSinEscritura_data();
    void carpetaSinEscritura();
    void falloEnMarcha();
    void salida();
    void dosProgramasALaVez();
    void muertoConSigkill_data();
    void muertoConSigkill();
    void csv();
    void exportaCsv();

private:
    std::optional<QTemporaryDir> m_tmp;
    QString ruta() const { return m_tmp->filePath(u"datos/zentipo/zentipo.sqlite"_s); }
};

void TstDiario::init()
{
    m_tmp.emplace();
    QVERIFY(m_tmp->isValid());
}

void TstDiario::rutaPredeterminada()
{
    // The program names itself "zentipo", with no organisation: the file lands in
    // $XDG_DATA_HOME/zentipo/.
    const QString antes = QCoreApplication::applicationName();
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_tmp->path().toUtf8());
    QCoreApplication::setApplicationName(u"zentipo"_s);
    const QString r = Diario::rutaPredeterminada();
    QCoreApplication::setApplicationName(antes);
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
    QCOMPARE(r, m_tmp->filePath(u"zentipo/zentipo.sqlite"_s));
}

void TstDiario::practicaMinutoAMinuto()
{
    // Written at its first minute's close, updated at each one after and at its end; the
    // data folder does not exist yet.
    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Hecho);
    RegistroPractica p = unaPractica({210});
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    const qint64 id = p.id;
    QVERIFY(id > 0);
    for (const QList<qint32> &m : {QList<qint32>{210, 245}, QList<qint32>{210, 245, 198}}) {
        p = [&] { RegistroPractica n = unaPractica(m); n.id = id; return n; }();
        QCOMPARE(d.guardaPractica(p), Estado::Hecho);
        QCOMPARE(p.id, id);
    }
    p.segundos += 25; // the end: the running minute's seconds and presses
    p.pulsaciones += 61;
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    QVERIFY(d.tomaMensajes().isEmpty());

    // read back by another journal, as the next start would
    Diario otro(ruta());
    const auto filas = otro.filas();
    QVERIFY(filas);
    QCOMPARE(filas->size(), 1);
    const Fila &f = filas->first();
    QCOMPARE(f.id, id);
    QCOMPARE(f.tipo, Tipo::Practica);
    QCOMPARE(f.minutosCerrados, 3);
    QVERIFY(f.minutos.isEmpty());
    QCOMPARE(resumen(static_cast<const RegistroPractica &>(f)), resumen(p));
    QCOMPARE(otro.minutosDe(id), std::optional(QList<qint32>{210, 245, 198}));
    QCOMPARE(otro.minutosDe(id + 1), std::nullopt);

    // what the file says of itself
    Crudo c(ruta());
    QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), esquema::versionActual());
    QCOMPARE(c.valor(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
}

void TstDiario::examenYOrden()
{
    Diario d(ruta());
    RegistroPractica antes = unaPractica({150}, kLunes);
    RegistroExamen ex = examen(kLunes.addDays(1));
    RegistroPractica despues = unaPractica({}, kLunes.addDays(2)); // ended before a minute closed
    QCOMPARE(d.guardaPractica(despues), Estado::Hecho);
    QCOMPARE(d.guardaExamen(ex), Estado::Hecho);
    QCOMPARE(d.guardaPractica(antes), Estado::Hecho);

    const auto recientes = d.filas(Diario::Orden::MasRecientes);
    const auto antiguas = d.filas(Diario::Orden::MasAntiguas);
    QVERIFY(recientes && antiguas);
    const auto ids = [](const QList<Fila> &filas) {
        QList<qint64> r;
        for (const Fila &f : filas)
            r << f.id;
        return r;
    };
    QCOMPARE(ids(*recientes), (QList<qint64>{despues.id, ex.id, antes.id}));
    QCOMPARE(ids(*antiguas), (QList<qint64>{antes.id, ex.id, despues.id}));

    const Fila &f = (*recientes)[1];
    QCOMPARE(f.tipo, Tipo::Examen);
    QCOMPARE(resumen(static_cast<const RegistroExamen &>(f)), resumen(ex));
    QCOMPARE(d.minutosDe(ex.id), std::optional(QList<qint32>{251, 262, 240}));
    QCOMPARE((*recientes)[0].tipo, Tipo::Practica);
    QCOMPARE((*recientes)[0].minutosCerrados, 0);
}

void TstDiario::horaLocal()
{
    // The list gives each start in the wall-clock time of its own day, on both sides of
    // the changes to and from summer time, read in either order.
    if (!QTimeZone(QByteArrayLiteral("Europe/Madrid")).isValid())
        QSKIP("no time-zone data");
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "Europe/Madrid");
    const auto utc = [](const QString &iso) { return QDateTime::fromString(iso, Qt::ISODate); };
    const QList<std::pair<QDateTime, QString>> casos = {
        {utc(u"2024-01-15T08:00:00Z"_s), u"15/01/2024 09:00:00"_s},
        {utc(u"2024-03-31T00:59:59Z"_s), u"31/03/2024 01:59:59"_s},
        {utc(u"2024-03-31T01:00:00Z"_s), u"31/03/2024 03:00:00"_s},
        {utc(u"2024-07-01T12:00:00Z"_s), u"01/07/2024 14:00:00"_s},
        {utc(u"2024-10-27T00:59:59Z"_s), u"27/10/2024 02:59:59"_s},
        {utc(u"2024-10-27T01:00:00Z"_s), u"27/10/2024 02:00:00"_s},
        {utc(u"2025-01-01T12:00:00Z"_s), u"01/01/2025 13:00:00"_s},
    };
    QStringList esperado, antiguas, recientes;
    {
        Diario d(ruta());
        for (const auto &[instante, reloj] : casos) {
            RegistroPractica p = unaPractica({100}, instante);
            d.guardaPractica(p);
            esperado << reloj + u' ' + QString::number(instante.toMSecsSinceEpoch());
        }
        const auto texto = [](const Fila &f) {
            return f.inicio.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u' '
                + QString::number(f.inicio.toMSecsSinceEpoch());
        };
        const QList<Fila> deAntes = d.filas(Diario::Orden::MasAntiguas).value();
        const QList<Fila> deAhora = d.filas(Diario::Orden::MasRecientes).value();
        for (const Fila &f : deAntes)
            antiguas << texto(f);
        for (const Fila &f : deAhora)
            recientes.prepend(texto(f));
    }
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    QCOMPARE(antiguas, esperado);
    QCOMPARE(recientes, esperado);
}

void TstDiario::mediaSemana()
{
    Diario d(ruta());
    const QDateTime ahora = kLunes.addDays(10);
    QCOMPARE(d.mediaSemana(ahora), std::nullopt);
    struct Caso {
        QDateTime inicio;
        QList<qint32> minutos;
    };
    const Caso casos[] = {
        {ahora.addDays(-1), {100, 100, 100}},          // in: 3 minutes at 100
        {ahora.addDays(-6), {200}},                    // in: 1 minute at 200
        {ahora.addDays(-8), {900, 900}},               // a week and a day ago: out
        {ahora.addSecs(60), {900}},                    // after `ahora`: out
        {ahora.addDays(-2), {}},                       // no closed minute: weighs nothing
    };
    for (const Caso &c : casos) {
        RegistroPractica p = unaPractica(c.minutos, c.inicio);
        p.media = c.minutos.isEmpty() ? 555 : p.media;
        QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    }
    RegistroExamen e = examen(ahora.addDays(-1)); // exams are scored apart
    QCOMPARE(d.guardaExamen(e), Estado::Hecho);
    const std::optional<double> media = d.mediaSemana(ahora);
    QVERIFY(media);
    QCOMPARE(*media, (3 * 100.0 + 200.0) / 4);
}

void TstDiario::borrar()
{
    Diario d(ruta());
    RegistroPractica a = unaPractica({100}), b = unaPractica({200}, kLunes.addSecs(5));
    QCOMPARE(d.guardaPractica(a), Estado::Hecho);
    QCOMPARE(d.guardaPractica(b), Estado::Hecho);
    QCOMPARE(d.borra(b.id), Estado::Hecho);
    QCOMPARE(d.filas()->size(), 1);
    QCOMPARE(d.filas()->first().id, a.id);

    // The user empties the list while practice `a` runs: its next minute writes it anew,
    // under an id never given before, so it cannot land on another Zentipo's row.
    QCOMPARE(d.borraTodo(), Estado::Hecho);
    QVERIFY(d.filas()->isEmpty());
    const qint64 viejo = a.id;
    a.minutos << 150;
    QCOMPARE(d.guardaPractica(a), Estado::Hecho);
    QVERIFY(a.id > b.id);
    QCOMPARE(d.filas()->size(), 1);
    QCOMPARE(d.minutosDe(a.id), std::optional(QList<qint32>{100, 150}));
    QCOMPARE(d.minutosDe(viejo), std::nullopt);
}

void TstDiario::inactivoNoEscribe()
{
    Diario d(ruta());
    d.setActivo(false);
    RegistroPractica p = unaPractica({100});
    RegistroExamen e = examen();
    QCOMPARE(d.guardaPractica(p), Estado::Apagado);
    QCOMPARE(d.guardaExamen(e), Estado::Apagado);
    QCOMPARE(p.id, 0);
    // the list can still be looked at, and looking makes no file
    QVERIFY(d.filas()->isEmpty());
    QCOMPARE(d.mediaSemana(kLunes), std::nullopt);
    QCOMPARE(d.borraTodo(), Estado::Hecho);
    QVERIFY(!QFile::exists(ruta()));

    d.setActivo(true);
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    QCOMPARE(d.filas()->size(), 1);
    QVERIFY(d.tomaMensajes().isEmpty());
}

void TstDiario::conexionesPropias()
{
    // Two journals on one file and one on another, in one program: each its own
    // connection, and none left behind.
    {
        Diario a(ruta()), b(ruta()), c(m_tmp->filePath(u"otro.sqlite"_s));
        RegistroPractica p = unaPractica({1}), q = unaPractica({2}), r = unaPractica({3});
        QCOMPARE(a.guardaPractica(p), Estado::Hecho);
        QCOMPARE(b.guardaPractica(q), Estado::Hecho);
        QCOMPARE(c.guardaPractica(r), Estado::Hecho);
        QCOMPARE(a.filas()->size(), 2);
        QCOMPARE(b.filas()->size(), 2);
        QCOMPARE(c.filas()->size(), 1);
        QCOMPARE(QSqlDatabase::connectionNames().size(), 3);
    }
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TstDiario::migraDesdeVersion1()
{
    // A file written by a Zentipo that knew practices only.
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    {
        Crudo c(ruta());
        const esquema::Migracion m = esquema::migra(c.db(), 1);
        QVERIFY2(!m.error.isValid(), qPrintable(m.error.text()));
        QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), 1);
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, segundos, pulsaciones, caracteres, intro,"
                          " tabulador, retroceso, n_minutos, minutos, mejor, peor, media)"
                          " VALUES (%1, 125, 420, 380, 3, 1, 9, 2, '200 210', 210, 200, 210.0)"_s
                              .arg(kLunes.toMSecsSinceEpoch())));
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, n_minutos, minutos, media)"
                          " VALUES (%1, 1, '99', 99.0)"_s
                              .arg(kLunes.addDays(1).toMSecsSinceEpoch())));
    }

    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Hecho);
    QVERIFY(d.tomaMensajes().isEmpty());
    const auto filas = d.filas(Diario::Orden::MasAntiguas);
    QVERIFY(filas);
    QCOMPARE(filas->size(), 2);
    const Fila &f = filas->first();
    QCOMPARE(f.tipo, Tipo::Practica);
    QCOMPARE(f.inicio, kLunes);
    QCOMPARE(QList<qint32>({f.segundos, f.pulsaciones, f.caracteres, f.intro, f.tabulador,
                            f.retroceso, f.minutosCerrados, f.mejorMinuto, f.peorMinuto}),
             QList<qint32>({125, 420, 380, 3, 1, 9, 2, 210, 200}));
    QCOMPARE(f.titulo, QString());
    QCOMPARE(d.minutosDe(f.id), std::optional(QList<qint32>{200, 210}));
    {
        // every row there before gets a uid of its own, a random (version 4) UUID
        Crudo c(ruta());
        QSqlQuery q(c.db());
        QVERIFY(q.exec(u"SELECT uid, revision FROM registro"_s));
        QSet<QString> uids;
        const QRegularExpression v4(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
        while (q.next()) {
            QVERIFY2(v4.match(q.value(0).toString()).hasMatch(), qPrintable(q.value(0).toString()));
            QCOMPARE(q.value(1).toInt(), 1);
            uids.insert(q.value(0).toString());
        }
        QCOMPARE(uids.size(), 2);
    }
    RegistroExamen e = examen();
    QCOMPARE(d.guardaExamen(e), Estado::Hecho);
    QVERIFY(e.id > filas->last().id);
    QCOMPARE(d.filas()->size(), 3);
    Crudo c(ruta());
    QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), esquema::versionActual());
}

void TstDiario::migraDesdeVersion2ConLecciones()
{
    // A file of the Zentipo before the course, with a practice and an exam: both are kept,
    // and an attempt at a lesson is written beside them and read back whole.
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    {
        Crudo c(ruta());
        QVERIFY(!esquema::migra(c.db(), 2).error.isValid());
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, pulsaciones, n_minutos, minutos, media)"
                          " VALUES (%1, 420, 2, '200 220', 210.0)"_s.arg(kLunes.toMSecsSinceEpoch())));
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, tipo, titulo, netas, apto)"
                          " VALUES (%1, 1, 'Aviso', 2400, 1)"_s.arg(kLunes.addDays(1).toMSecsSinceEpoch())));
    }
    Diario d(ruta());
    RegistroLeccion l;
    l.inicio = kLunes.addDays(2);
    l.segundos = 41;
    l.pulsaciones = 290;
    l.caracteres = 250;
    l.retroceso = 2;
    l.media = 290.0 * 60 / 41;
    l.leccion = u"fila-central"_s;
    l.titulo = u"Fila central"_s;
    l.errores = 6;
    l.precision = 97.6;
    l.superada = true;
    l.metaPrecision = 95;
    l.metaPulsaciones = 100;
    QCOMPARE(d.guardaLeccion(l), Estado::Hecho);
    QVERIFY(d.tomaMensajes().isEmpty());

    const auto filas = d.filas(Diario::Orden::MasAntiguas);
    QVERIFY(filas);
    QCOMPARE(filas->size(), 3);
    QCOMPARE(filas->at(0).tipo, Tipo::Practica);
    QCOMPARE(filas->at(0).pulsaciones, 420);
    QCOMPARE(d.minutosDe(filas->at(0).id), std::optional(QList<qint32>{200, 220}));
    QCOMPARE(filas->at(1).tipo, Tipo::Examen);
    QCOMPARE(filas->at(1).netas, 2400);
    QCOMPARE(filas->at(1).leccion, QString());
    const Fila &f = filas->at(2);
    QCOMPARE(f.tipo, Tipo::Leccion);
    QCOMPARE(f.id, l.id);
    QCOMPARE(f.inicio, l.inicio);
    QCOMPARE(QList<qint32>({f.segundos, f.pulsaciones, f.caracteres, f.retroceso, f.errores, f.metaPrecision,
                            f.metaPulsaciones}),
             QList<qint32>({41, 290, 250, 2, 6, 95, 100}));
    QCOMPARE(f.media, l.media);
    QCOMPARE(f.leccion, l.leccion);
    QCOMPARE(f.titulo, l.titulo);
    QCOMPARE(f.precision, 97.6);
    QVERIFY(f.apto);
    QCOMPARE(diario::veredictoDe(f), u"Superada"_s);
    Crudo c(ruta());
    QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), esquema::versionActual());
}

void TstDiario::migraDesdeVersion4()
{
    // A file of the Zentipo before the statistics per key, with a practice, a lesson and a
    // row waiting for the class's server: every row stays as it was, none has statistics,
    // and a row written now keeps its own.
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    {
        Crudo c(ruta());
        QVERIFY(!esquema::migra(c.db(), 4).error.isValid());
        QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), 4);
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, pulsaciones, n_minutos, minutos, media, uid, revision)"
                          " VALUES (%1, 420, 2, '200 220', 210.0, 'a-1', 3)"_s.arg(kLunes.toMSecsSinceEpoch())));
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, tipo, titulo, leccion, precision, apto, uid)"
                          " VALUES (%1, 2, 'Fila central', 'fila-central', 96.5, 1, 'a-2')"_s
                              .arg(kLunes.addDays(1).toMSecsSinceEpoch())));
        QVERIFY(c.ejecuta(u"INSERT INTO salida (uid, tipo, revision, inicio, datos)"
                          " VALUES ('a-1', 'practica', 3, %1, '{}')"_s.arg(kLunes.toMSecsSinceEpoch())));
    }
    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Hecho);
    QVERIFY(d.tomaMensajes().isEmpty());
    const auto vacio = d.resumenTeclas();
    QVERIFY(vacio);
    QVERIFY(vacio->total().vacia());

    RegistroLeccion l;
    static_cast<RegistroPractica &>(l) = unaPractica({150}, kLunes.addDays(2));
    l.leccion = u"fila-central"_s;
    const practica::EstadisticasTeclas cifras = tecleado(u"asdf ñlkj", u"asdg ñlkk");
    l.teclas = cifras.empaqueta();
    QCOMPARE(d.guardaLeccion(l), Estado::Hecho);

    const auto filas = d.filas(Diario::Orden::MasAntiguas);
    QVERIFY(filas);
    QCOMPARE(filas->size(), 3);
    QCOMPARE(filas->at(0).pulsaciones, 420);
    QCOMPARE(d.minutosDe(filas->at(0).id), std::optional(QList<qint32>{200, 220}));
    QCOMPARE(filas->at(1).tipo, Tipo::Leccion);
    QCOMPARE(filas->at(1).leccion, u"fila-central"_s);
    QCOMPARE(filas->at(1).precision, 96.5);
    QCOMPARE(d.resumenTeclas()->total(), cifras);
    Crudo c(ruta());
    QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), esquema::versionActual());
    QCOMPARE(c.valor(u"SELECT uid || ' ' || revision FROM registro WHERE id = %1"_s.arg(filas->at(0).id)).toString(),
             u"a-1 3"_s);
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM registro WHERE teclas IS NULL"_s).toInt(), 2);
    QCOMPARE(c.valor(u"SELECT uid FROM salida"_s).toString(), u"a-1"_s);
}

void TstDiario::resumenTeclas_data()
{
    QTest::addColumn<int>("dias");   // 0: every row
    QTest::addColumn<QList<int>>("sumadas");
    // practice i below started kDias[i] days before "now"; 3 has a damaged blob, 4 none
    QTest::newRow("7 días") << 7 << QList<int>{0, 1};
    QTest::newRow("30 días") << 30 << QList<int>{0, 1, 2};
    QTest::newRow("todo") << 0 << QList<int>{0, 1, 2, 5};
}

void TstDiario::resumenTeclas()
{
    // The sum of a period takes each row's statistics once, the oldest first, whatever
    // kind of row holds them; a row without them or with a packing that cannot be read
    // adds nothing and the row itself stays in the list. None of it goes to the server.
    QFETCH(int, dias);
    QFETCH(QList<int>, sumadas);
    const QDateTime ahora = kLunes.addDays(400);
    const int kDias[] = {1, 6, 20, 2, 3, 300};
    const practica::EstadisticasTeclas cifras[] = {
        tecleado(u"casa", u"cada"), tecleado(u"mesa", u"mesa"), tecleado(u"ñu", u"lu"),
        tecleado(u"pez", u"pex"), {}, tecleado(u"Árbol", u"árbol"),
    };
    Diario d(ruta());
    d.setEnvio(true);
    for (int i = 0; i < 6; ++i) {
        RegistroPractica p = unaPractica({100 + i}, ahora.addDays(-kDias[i]));
        p.teclas = i == 4 ? QByteArray() : cifras[i].empaqueta();
        if (i == 2) {
            RegistroExamen e = examen(p.inicio);
            e.teclas = p.teclas;
            QCOMPARE(d.guardaExamen(e), Estado::Hecho);
        } else {
            QCOMPARE(d.guardaPractica(p), Estado::Hecho);
        }
    }
    {
        Crudo c(ruta());
        QVERIFY(c.ejecuta(u"UPDATE registro SET teclas = x'01ff00' WHERE n_minutos = 1 AND pulsaciones = 103"_s));
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM salida WHERE datos LIKE '%teclas%'"_s).toInt(), 0);
    }

    practica::ResumenTeclas esperado;
    for (int i : {5, 2, 1, 0})   // oldest first
        if (sumadas.contains(i))
            esperado.anade(cifras[i]);
    const auto r = d.resumenTeclas(dias ? ahora.addDays(-dias) : QDateTime());
    QVERIFY(r);
    QCOMPARE(r->total(), esperado.total());
    for (int t = 0; t < int(practica::teclado::kTeclas); ++t)
        QCOMPARE(r->tiempoMedio(practica::teclado::Tecla(t)), esperado.tiempoMedio(practica::teclado::Tecla(t)));
    QCOMPARE(d.filas()->size(), 6);
    QVERIFY(d.tomaMensajes().isEmpty());
}

void TstDiario::migracionFallidaDejaElArchivo()
{
    // A version-1 file on which the next step cannot run (someone added a column of that
    // name by hand): the upgrade is undone whole, the journal is off for the run.
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    {
        Crudo c(ruta());
        QVERIFY(!esquema::migra(c.db(), 1).error.isValid());
        QVERIFY(c.ejecuta(u"INSERT INTO registro (inicio, minutos) VALUES (1, '5')"_s));
        QVERIFY(c.ejecuta(u"ALTER TABLE registro ADD COLUMN netas TEXT"_s));
    }
    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Fallo);
    QCOMPARE(d.tomaMensajes().size(), 1);
    RegistroPractica p = unaPractica({1});
    QCOMPARE(d.guardaPractica(p), Estado::Apagado);
    QVERIFY(d.tomaMensajes().isEmpty());

    Crudo c(ruta());
    QCOMPARE(c.valor(u"PRAGMA user_version"_s).toInt(), 1);
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM registro"_s).toInt(), 1);
    // the first ALTER of the step did not stay
    QVERIFY(!c.valor(u"SELECT tipo FROM registro"_s).isValid());
}

void TstDiario::archivoMasNuevo()
{
    diarioConFilas(ruta(), 2);
    {
        Crudo c(ruta());
        QVERIFY(c.ejecuta(u"PRAGMA user_version = %1"_s.arg(esquema::versionActual() + 1)));
    }
    const QByteArray antes = bytesDe(ruta());

    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Apagado);
    const QStringList mensajes = d.tomaMensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes.first().contains(u"versión más nueva"_s), qPrintable(mensajes.first()));
    RegistroPractica p = unaPractica({1});
    QCOMPARE(d.guardaPractica(p), Estado::Apagado);
    QCOMPARE(d.filas(), std::nullopt);
    QCOMPARE(d.borraTodo(), Estado::Apagado);
    QVERIFY(d.tomaMensajes().isEmpty());
    QVERIFY(!d.disponible());
    QCOMPARE(bytesDe(ruta()), antes);
}

void TstDiario::archivoDanado_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray basura(3000, '\0');
    for (int i = 0; i < basura.size(); ++i)
        basura[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("basura") << basura;
    QTest::newRow("texto") << "Fecha;Pulsaciones\r\n04/03/2024;250\r\n"_ba;
    QTest::newRow("ceros") << QByteArray(8192, '\0');
    // A real journal cut short, and one with its pages overwritten after the header.
    const QString modelo = QDir::temp().filePath(u"zentipo-modelo-%1.sqlite"_s)
                               .arg(QCoreApplication::applicationPid());
    const QByteArray bueno = diarioConFilas(modelo, 300);
    for (const char *lado : {"", "-wal", "-shm"})
        QFile::remove(modelo + QLatin1String(lado));
    QVERIFY(bueno.size() > 8192);
    QTest::newRow("cortado") << bueno.left(bueno.size() / 2);
    QTest::newRow("cabecera sola") << bueno.left(100);
    QByteArray pisado = bueno;
    for (qsizetype i = 4096; i < pisado.size(); ++i)
        pisado[i] = char(0xA5);
    QTest::newRow("páginas pisadas") << pisado;
}

void TstDiario::archivoDanado()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    QVERIFY(escribeBytes(ruta(), bytes));

    // The practice goes on: the damaged file is put aside and a new one started.
    Diario d(ruta());
    RegistroPractica p = unaPractica({100, 120});
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    const QStringList mensajes = d.tomaMensajes();
    QCOMPARE(mensajes.size(), 1);
    const QStringList apartados = QDir(QFileInfo(ruta()).path())
                                      .entryList({u"zentipo-dañado-*.sqlite"_s}, QDir::Files);
    QCOMPARE(apartados.size(), 1);
    const QString apartado = QFileInfo(ruta()).dir().filePath(apartados.first());
    QVERIFY2(mensajes.first().contains(apartado), qPrintable(mensajes.first()));
    QVERIFY(QRegularExpression(u"^zentipo-dañado-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.sqlite$"_s)
                .match(apartados.first()).hasMatch());
    QCOMPARE(bytesDe(apartado), bytes);

    QCOMPARE(d.filas()->size(), 1);
    QVERIFY(d.tomaMensajes().isEmpty());
    Diario otro(ruta());
    QCOMPARE(otro.filas()->size(), 1);
    QVERIFY(otro.tomaMensajes().isEmpty());
}

void TstDiario::carpetaSinEscritura_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("carpeta que no se puede crear") << u"increable"_s;
    QTest::newRow("carpeta de solo lectura") << u"vacia"_s;
    QTest::newRow("carpeta de solo lectura con diario") << u"condiario"_s;
    QTest::newRow("el sistema no da carpeta") << u"sinruta"_s;
}

void TstDiario::carpetaSinEscritura()
{
    QFETCH(QString, caso);
    QString archivo = ruta();
    const QString carpeta = QFileInfo(archivo).path();
    QVERIFY(QDir().mkpath(carpeta));
    QByteArray antes;
    if (caso == u"increable"_s) {
        // where the folder should be, a file
        QVERIFY(escribeBytes(m_tmp->filePath(u"archivo"_s), "x"));
        archivo = m_tmp->filePath(u"archivo/zentipo/zentipo.sqlite"_s);
    } else if (caso == u"condiario"_s) {
        antes = diarioConFilas(archivo, 3);
    } else if (caso == u"sinruta"_s) {
        archivo.clear();
    }
    // the other user must reach the folder, as a user reaches their own
    const auto alcanzable = [](const QString &c) {
        QFile::setPermissions(c, QFile::permissions(c) | QFile::ReadGroup | QFile::ExeGroup
                                     | QFile::ReadOther | QFile::ExeOther);
    };
    alcanzable(m_tmp->path());
    for (QString c = carpeta; c != m_tmp->path(); c = QFileInfo(c).path())
        alcanzable(c);

    Estado abre, guarda;
    QStringList mensajes, despues;
    {
        SoloLectura candado(carpeta);
        Diario d(archivo);
        RegistroPractica p = unaPractica({100});
        abre = d.abre();
        guarda = d.guardaPractica(p);
        mensajes = d.tomaMensajes();
        despues = d.tomaMensajes();
    }
    QCOMPARE(abre, Estado::Apagado);
    QCOMPARE(guarda, Estado::Apagado);
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes.first().contains(archivo)
                 && mensajes.first().endsWith(u"Las prácticas de esta sesión no se guardarán."_s),
             qPrintable(mensajes.first()));
    QVERIFY(despues.isEmpty());
    if (!antes.isEmpty())
        QCOMPARE(bytesDe(archivo), antes);
    else if (!archivo.isEmpty())
        QVERIFY(!QFile::exists(archivo));
}

void TstDiario::falloEnMarcha()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a file size limit");
#else
    // The disk fills up in the middle of a run: the write fails, the journal turns off
    // with one message, and what was written before stays.
    Diario d(ruta());
    RegistroPractica a = unaPractica({100});
    QCOMPARE(d.guardaPractica(a), Estado::Hecho);

    rlimit limite{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit antes = limite;
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    limite.rlim_cur = 256 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    RegistroPractica grande = unaPractica(QList<qint32>(200000, 9999));
    const Estado estado = d.guardaPractica(grande);
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    QCOMPARE(estado, Estado::Fallo);
    const QStringList mensajes = d.tomaMensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes.first().contains(u"ha fallado"_s), qPrintable(mensajes.first()));
    a.minutos << 110;
    QCOMPARE(d.guardaPractica(a), Estado::Apagado);
    QVERIFY(d.tomaMensajes().isEmpty());

    Diario otro(ruta());
    const auto filas = otro.filas();
    QVERIFY(filas);
    QCOMPARE(filas->size(), 1);
    QCOMPARE(otro.minutosDe(a.id), std::optional(QList<qint32>{100}));
#endif
}

void TstDiario::salida()
{
    // With the classroom on, each row written waits in the outbox, once however often it
    // is written, with its last values; off, rows are written as before and nothing waits.
    Diario d(ruta());
    RegistroPractica antes = unaPractica({90});
    QCOMPARE(d.guardaPractica(antes), Estado::Hecho);
    d.setEnvio(true);
    RegistroPractica p = unaPractica({100});
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    RegistroExamen e = examen();
    e.asignado = u"5f0e8d0c-0000-4000-8000-000000000001"_s;
    QCOMPARE(d.guardaExamen(e), Estado::Hecho);
    p.minutos << 110;
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    d.setEnvio(false);
    p.minutos << 120;
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);

    QVERIFY(!p.uid.isEmpty() && !e.uid.isEmpty() && p.uid != e.uid && p.uid != antes.uid);
    QCOMPARE(p.revision, 3);
    Crudo c(ruta());
    QSqlQuery q(c.db());
    QVERIFY(q.exec(u"SELECT uid, tipo, revision, inicio, datos FROM salida ORDER BY n"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), p.uid);
    QCOMPARE(q.value(1).toString(), u"practica"_s);
    QCOMPARE(q.value(2).toInt(), 2);
    QCOMPARE(q.value(3).toLongLong(), kLunes.toMSecsSinceEpoch());
    const QJsonObject practica = QJsonDocument::fromJson(q.value(4).toByteArray()).object();
    QCOMPARE(practica.value(u"minutos"_s).toArray(), (QJsonArray{100, 110}));
    QCOMPARE(practica.value(u"pulsaciones"_s).toInt(), p.pulsaciones);
    QVERIFY(!practica.contains(u"titulo"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), e.uid);
    QCOMPARE(q.value(1).toString(), u"examen"_s);
    const QJsonObject ex = QJsonDocument::fromJson(q.value(4).toByteArray()).object();
    QCOMPARE(ex.value(u"titulo"_s).toString(), e.titulo);
    QCOMPARE(ex.value(u"apto"_s).toBool(), false);
    QCOMPARE(ex.value(u"netas_minuto"_s).toDouble(), e.netasMinuto);
    QCOMPARE(ex.value(u"asignado"_s).toString(), e.asignado);
    QVERIFY(!q.next());

    // A lesson goes by its id and by its place in the course; an own text by neither.
    d.setEnvio(true);
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    QVERIFY(lecciones.size() >= 3);
    RegistroLeccion leccion;
    static_cast<RegistroPractica &>(leccion) = unaPractica({140});
    leccion.leccion = lecciones.at(2).id;
    leccion.titulo = lecciones.at(2).titulo;
    leccion.precision = 97.5;
    leccion.superada = true;
    RegistroLeccion propio = leccion;
    propio.leccion.clear();
    QCOMPARE(d.guardaLeccion(leccion), Estado::Hecho);
    QCOMPARE(d.guardaLeccion(propio), Estado::Hecho);
    QVERIFY(q.exec(u"SELECT tipo, datos FROM salida WHERE tipo = 'leccion' ORDER BY n"_s));
    QVERIFY(q.next());
    const QJsonObject l = QJsonDocument::fromJson(q.value(1).toByteArray()).object();
    QCOMPARE(l.value(u"leccion"_s).toInt(), 3);
    QCOMPARE(l.value(u"leccion_id"_s).toString(), lecciones.at(2).id);
    QCOMPARE(l.value(u"superada"_s).toBool(), true);
    QCOMPARE(l.value(u"precision"_s).toDouble(), 97.5);
    QVERIFY(q.next());
    const QJsonObject o = QJsonDocument::fromJson(q.value(1).toByteArray()).object();
    QVERIFY(!o.contains(u"leccion"_s) && !o.contains(u"leccion_id"_s));
    QVERIFY(!q.next());
    // the row's own revision goes on counting, and its uid stays
    QCOMPARE(c.valor(u"SELECT revision || ' ' || uid FROM registro WHERE id = %1"_s.arg(p.id)).toString(),
             u"3 "_s + p.uid);

    // A row deleted here and written again keeps its uid, and its count goes on: the
    // server takes it for a newer writing of the same row.
    const QString uid = p.uid;
    QCOMPARE(d.borra(p.id), Estado::Hecho);
    p.minutos << 130;
    QCOMPARE(d.guardaPractica(p), Estado::Hecho);
    QCOMPARE(p.uid, uid);
    QCOMPARE(p.revision, 4);
}

void TstDiario::dosProgramasALaVez()
{
    // Two more Zentipos start on a file that does not exist yet, and all three write
    // their practices minute by minute at the same time.
    QList<QProcess *> hijos;
    for (int w = 1; w <= 2; ++w)
        hijos << lanzaHijo(this, u"escribe"_s, ruta(), w);
    for (QProcess *h : hijos)
        QVERIFY(h->waitForStarted());
    QCOMPARE(hijoEscribe(ruta(), 0), 0);
    for (QProcess *h : hijos) {
        QVERIFY(h->waitForFinished(120000));
        QVERIFY2(h->exitStatus() == QProcess::NormalExit && h->exitCode() == 0,
                 h->readAllStandardError().constData());
    }

    Diario d(ruta());
    const auto filas = d.filas();
    QVERIFY(filas);
    QCOMPARE(filas->size(), 3 * kPracticasHijo);
    QSet<qint32> vistas;
    for (const Fila &f : *filas) {
        const int escritor = f.pulsaciones / 100000;
        QList<qint32> esperados;
        for (int m = 0; m < kMinutosHijo; ++m)
            esperados << escritor * 1000 + m;
        QCOMPARE(d.minutosDe(f.id), std::optional(esperados));
        vistas.insert(f.pulsaciones);
    }
    QCOMPARE(vistas.size(), 3 * kPracticasHijo);
}

void TstDiario::muertoConSigkill_data()
{
    QTest::addColumn<bool>("envio");
    QTest::newRow("sin aula") << false;
    QTest::newRow("con aula") << true;
}

void TstDiario::muertoConSigkill()
{
    QFETCH(bool, envio);
    QProcess *hijo = lanzaHijo(this, u"muere"_s, ruta(), 0, envio);
    QVERIFY(hijo->waitForStarted());
    qint64 idA = 0, idB = 0;
    int minutosB = 0;
    const QDeadlineTimer plazo(60000);
    while (minutosB < 40 && !plazo.hasExpired() && hijo->state() == QProcess::Running) {
        if (!hijo->canReadLine() && !hijo->waitForReadyRead(1000))
            continue;
        while (hijo->canReadLine()) {
            const QList<QByteArray> partes = hijo->readLine().trimmed().split(' ');
            if (partes.value(0) == "A") {
                idA = partes.value(1).toLongLong();
            } else if (partes.value(0) == "B") {
                idB = partes.value(1).toLongLong();
                minutosB = partes.value(2).toInt();
            }
        }
    }
    QVERIFY2(minutosB >= 40, hijo->readAllStandardError().constData());
    hijo->kill(); // SIGKILL, most likely in the middle of a write
    QVERIFY(hijo->waitForFinished());
    QCOMPARE(hijo->exitStatus(), QProcess::CrashExit);

    Diario d(ruta());
    QCOMPARE(d.abre(), Estado::Hecho);
    QVERIFY(d.tomaMensajes().isEmpty()); // not taken for damaged
    QCOMPARE(d.minutosDe(idA), std::optional(QList<qint32>{180, 190}));
    const auto filas = d.filas();
    QVERIFY(filas);
    QCOMPARE(filas->size(), 2);
    const std::optional<QList<qint32>> b = d.minutosDe(idB);
    QVERIFY(b);
    // every minute it said it had written, and the one being written at most
    QVERIFY2(b->size() == minutosB || b->size() == minutosB + 1, qPrintable(QString::number(b->size())));
    for (qsizetype m = 0; m < b->size(); ++m)
        QCOMPARE(b->at(m), qint32(m));
    // A row and its place in the outbox are one write: whatever writing of B survived is
    // the one waiting to be sent.
    Crudo c(ruta());
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM salida"_s).toInt(), envio ? 2 : 0);
    if (envio) {
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM registro r JOIN salida s USING (uid)"
                         " WHERE s.revision = r.revision AND json_array_length(s.datos, '$.minutos') = r.n_minutos"_s)
                     .toInt(),
                 2);
    }
}

void TstDiario::csv()
{
    // As a spreadsheet in a Spanish locale reads it: BOM, ';', decimal comma, no grouping,
    // and a title that holds the separator, quotes and a line break quoted whole.
    Fila p;
    p.inicio = QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7));
    p.segundos = 185;
    p.minutosCerrados = 3;
    p.pulsaciones = 1234;
    p.caracteres = 1000;
    p.intro = 3;
    p.tabulador = 1;
    p.retroceso = 9;
    p.mejorMinuto = 450;
    p.peorMinuto = 380;
    p.media = 1234.0 / 3;
    Fila e = p;
    e.tipo = Tipo::Examen;
    e.inicio = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    e.titulo = u"Oficio; \"urgente\"\nnº 3"_s;
    e.errores = 4;
    e.penalizacion = 20;
    e.netas = 1214;
    e.netasMinuto = 1214.0 / 3;
    e.porcentajeErrores = 400.0 / 1234;
    e.apto = true;
    e.ajustes = {10, 5, 250, 3};
    Fila blancos = e;
    blancos.titulo = u" Carta "_s;
    blancos.apto = false;

    Fila l = p;
    l.tipo = Tipo::Leccion;
    l.titulo = u"Acentos"_s;
    l.errores = 7;
    l.apto = false;
    l.precision = 93.75;
    l.metaPrecision = 95;
    l.metaPulsaciones = 100;
    l.leccion = u"acentos"_s;

    const QByteArray esperado = "\xEF\xBB\xBF"
        "Fecha;Hora;Tipo;Segundos;Minutos;Pulsaciones;Caracteres;Intro;Tabulador;Retroceso;"
        "Mejor minuto;Peor minuto;Media;Texto;Errores;Penalizaci\xC3\xB3n;Netas;"
        "Netas por minuto;% de errores;Resultado;Minutos del examen;"
        "Penalizaci\xC3\xB3n por error;M\xC3\xADnimo de netas por minuto;"
        "M\xC3\xA1ximo % de errores;Precisi\xC3\xB3n;M\xC3\xADnimo % de precisi\xC3\xB3n;"
        "M\xC3\xADnimo de pulsaciones por minuto;Lecci\xC3\xB3n\r\n"
        "04/03/2024;09:05:07;Pr\xC3\xA1" "ctica;185;3;1234;1000;3;1;9;450;380;411,33;;;;;;;;;;;;;;;\r\n"
        "31/12/2024;23:59:59;Examen;185;3;1234;1000;3;1;9;450;380;411,33;"
        "\"Oficio; \"\"urgente\"\"\nn\xC2\xBA 3\";4;20;1214;404,67;0,32;APTO;10;5;250;3,00;;;;\r\n"
        "31/12/2024;23:59:59;Examen;185;3;1234;1000;3;1;9;450;380;411,33;"
        "\" Carta \";4;20;1214;404,67;0,32;NO APTO;10;5;250;3,00;;;;\r\n"
        "04/03/2024;09:05:07;Lecci\xC3\xB3n;185;3;1234;1000;3;1;9;450;380;411,33;"
        "Acentos;7;;;;;No superada;;;;;93,75;95;100;acentos\r\n"_ba;
    QCOMPARE(textoCsv({p, e, blancos, l}), esperado);
}

void TstDiario::exportaCsv()
{
    Diario d(ruta());
    RegistroPractica p = unaPractica({100, 200});
    RegistroExamen e = examen();
    d.guardaPractica(p);
    d.guardaExamen(e);
    const QList<Fila> filas = d.filas().value();
    const QString destino = m_tmp->filePath(u"lista.csv"_s);
    QString mensaje;
    QVERIFY(diario::exportaCsv(filas, destino, &mensaje));
    QCOMPARE(bytesDe(destino), textoCsv(filas));
    QCOMPARE(bytesDe(destino).count("\r\n"), 3);

    // a folder that is a file: reported, nothing written
    QVERIFY(escribeBytes(m_tmp->filePath(u"archivo"_s), "x"));
    const QString imposible = m_tmp->filePath(u"archivo/lista.csv"_s);
    QVERIFY(!diario::exportaCsv(filas, imposible, &mensaje));
    QVERIFY2(mensaje.startsWith(u"No se ha podido guardar la lista en"_s), qPrintable(mensaje));
    QVERIFY(mensaje.contains(imposible));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString modo = qEnvironmentVariable("ZENTIPO_DIARIO_HIJO");
    const QString ruta = qEnvironmentVariable("ZENTIPO_DIARIO_RUTA");
    if (modo == u"escribe"_s)
        return hijoEscribe(ruta, qEnvironmentVariableIntValue("ZENTIPO_DIARIO_ESCRITOR"));
    if (modo == u"muere"_s)
        return hijoMuere(ruta);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstDiario t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_core_diario.moc"
