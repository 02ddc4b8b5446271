#include "diario/Diario.h"

#include "diario/Esquema.h"
#include "practica/Curso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <limits>
#include <utility>

namespace diario {

namespace {

// SQLite's primary result codes, as the QSQLITE driver reports them in nativeErrorCode().
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadonly = 8;
constexpr int kSqliteIoerr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantopen = 14;
constexpr int kSqliteNotadb = 26;

// A busy file is waited for this long: another Zentipo holds the write lock for one short
// statement at a time, so a longer wait means something is wrong.
constexpr int kEsperaMs = 5000;

int codigoSqlite(const QSqlError &error)
{
    bool ok = false;
    const int codigo = error.nativeErrorCode().toInt(&ok);
    return ok ? (codigo & 0xff) : -1;
}

QString enComillas(const QString &ruta)
{
    return u'\u00ab' + QDir::toNativeSeparators(ruta) + u'\u00bb';
}

// The folder cannot be made, or the file or its folder cannot be written.
QString mensajeSinEscritura(const QString &ruta)
{
    if (ruta.isEmpty())
        return QStringLiteral("El sistema no indica una carpeta para el historial de prácticas. "
                              "Las prácticas de esta sesión no se guardarán.");
    return QStringLiteral("No se puede escribir el historial de prácticas en %1. "
                          "Las prácticas de esta sesión no se guardarán.")
        .arg(enComillas(ruta));
}

QString mensajeMasNueva(const QString &ruta)
{
    return QStringLiteral("El historial de prácticas (%1) es de una versión más nueva de Zentipo. "
                          "No se ha tocado, y las prácticas de esta sesión no se guardarán.")
        .arg(enComillas(ruta));
}

QString mensajeDanado(const QString &apartado)
{
    return QStringLiteral("El historial de prácticas estaba dañado y no se podía leer. "
                          "Se ha guardado aparte como %1 y se ha empezado uno nuevo.")
        .arg(enComillas(apartado));
}

QString causa(const QSqlError &error)
{
    switch (codigoSqlite(error)) {
    case kSqliteFull:
        return QStringLiteral("el disco está lleno");
    case kSqlitePerm:
    case kSqliteReadonly:
    case kSqliteCantopen:
        return QStringLiteral("no se puede escribir en él");
    case kSqliteBusy:
    case kSqliteLocked:
        return QStringLiteral("otro programa lo tiene ocupado");
    case kSqliteIoerr:
        return QStringLiteral("el disco no ha podido leerlo o escribirlo");
    case kSqliteCorrupt:
    case kSqliteNotadb:
        return QStringLiteral("el archivo está dañado");
    default: {
        const QString texto = error.text().trimmed();
        return texto.isEmpty() ? QStringLiteral("error desconocido")
                               : QStringLiteral("error de la base de datos: %1").arg(texto);
    }
    }
}

QString mensajeFallo(const QString &ruta, const QSqlError &error)
{
    return QStringLiteral("El historial de prácticas (%1) ha fallado: %2. "
                          "Las prácticas de esta sesión ya no se guardarán.")
        .arg(enComillas(ruta), causa(error));
}

QString nombreConexion()
{
    static std::atomic<quint64> siguiente{0};
    return QStringLiteral("zentipo-diario-%1").arg(++siguiente);
}

// The closed minutes as one text column: the row stays one write at each minute's close,
// and the list reads its count from a column of its own without parsing it.
QString textoMinutos(const QList<qint32> &minutos)
{
    QString texto;
    texto.reserve(minutos.size() * 4);
    for (qint32 m : minutos) {
        if (!texto.isEmpty())
            texto += u' ';
        texto += QString::number(m);
    }
    return texto;
}

QList<qint32> minutosDeTexto(QStringView texto)
{
    QList<qint32> minutos;
    for (QStringView parte : texto.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 m = parte.toInt(&ok);
        if (ok)
            minutos.append(m);
    }
    return minutos;
}

// The columns the list reads, and a row is written with; the list leaves out the minutes'
// text, which would cost it a string a row. In the order of valores().
const QString kColumnasLista = QStringLiteral(
    "inicio, segundos, pulsaciones, caracteres, intro, tabulador, retroceso, n_minutos, "
    "mejor, peor, media, tipo, titulo, errores, penalizacion, netas, netas_minuto, "
    "porcentaje_errores, apto, examen_minutos, examen_penalizacion, examen_minimo, "
    "examen_maximo, leccion, precision, meta_precision, meta_pulsaciones");
const QString kColumnas = kColumnasLista + QStringLiteral(", minutos, asignado, uid, revision, teclas");

QString sqlInserta()
{
    const qsizetype n = kColumnas.split(QStringLiteral(", ")).size();
    QStringList marcas(n, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO registro (%1) VALUES (%2)")
        .arg(kColumnas, marcas.join(QStringLiteral(", ")));
}

QString sqlActualiza()
{
    QStringList asignaciones = kColumnas.split(QStringLiteral(", "));
    for (QString &c : asignaciones)
        c += QStringLiteral(" = ?");
    return QStringLiteral("UPDATE registro SET %1 WHERE id = ?")
        .arg(asignaciones.join(QStringLiteral(", ")));
}

// The row's values in the order of kColumnas; the columns of the other kinds are zero.
QVariantList valores(const RegistroPractica &p, const RegistroExamen *e, const RegistroLeccion *l)
{
    QVariantList v = {
        p.inicio.toMSecsSinceEpoch(), p.segundos, p.pulsaciones, p.caracteres, p.intro,
        p.tabulador, p.retroceso, qint32(p.minutos.size()), p.mejorMinuto, p.peorMinuto,
        p.media, int(e ? Tipo::Examen : l ? Tipo::Leccion : Tipo::Practica),
    };
    if (e) {
        v << e->titulo << e->errores << e->penalizacion << e->netas << e->netasMinuto
          << e->porcentajeErrores << int(e->apto) << e->ajustes.minutos
          << e->ajustes.penalizacion << e->ajustes.minimoNetas << e->ajustes.maximoErrores;
    } else if (l) {
        v << (l->titulo.isNull() ? QStringLiteral("") : l->titulo) << l->errores << 0 << 0 << 0.0 << 0.0 << int(l->superada) << 0 << 0 << 0.0 << 0.0;
    } else {
        v << QStringLiteral("") << 0 << 0 << 0 << 0.0 << 0.0 << 0 << 0 << 0 << 0.0 << 0.0;
    }
    // an own text has no lesson id: an empty text, never NULL, in a column that takes none
    if (l)
        v << (l->leccion.isNull() ? QStringLiteral("") : l->leccion) << l->precision << l->metaPrecision
          << l->metaPulsaciones;
    else
        v << QStringLiteral("") << 0.0 << 0 << 0;
    // a null text would be bound as NULL
    const QString asignado = e && !e->asignado.isNull() ? e->asignado : QStringLiteral("");
    // no statistics are NULL, not an empty blob: "none", which no practice's packing is
    const QVariant teclas = p.teclas.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(p.teclas);
    return v << textoMinutos(p.minutos) << asignado << p.uid << p.revision << teclas;
}

// The row as the class's server keeps it: every value under its column's name, the
// minutes as a list, a verdict as true or false.
QByteArray datosJson(const RegistroPractica &p, const RegistroExamen *e, const RegistroLeccion *l)
{
    QJsonArray minutos;
    for (qint32 m : p.minutos)
        minutos.append(m);
    QJsonObject o{
        {QStringLiteral("inicio"), p.inicio.toMSecsSinceEpoch()},
        {QStringLiteral("segundos"), p.segundos},
        {QStringLiteral("pulsaciones"), p.pulsaciones},
        {QStringLiteral("caracteres"), p.caracteres},
        {QStringLiteral("intro"), p.intro},
        {QStringLiteral("tabulador"), p.tabulador},
        {QStringLiteral("retroceso"), p.retroceso},
        {QStringLiteral("n_minutos"), qint32(p.minutos.size())},
        {QStringLiteral("minutos"), minutos},
        {QStringLiteral("mejor"), p.mejorMinuto},
        {QStringLiteral("peor"), p.peorMinuto},
        {QStringLiteral("media"), p.media},
    };
    if (e) {
        o.insert(QStringLiteral("titulo"), e->titulo);
        o.insert(QStringLiteral("errores"), e->errores);
        o.insert(QStringLiteral("penalizacion"), e->penalizacion);
        o.insert(QStringLiteral("netas"), e->netas);
        o.insert(QStringLiteral("netas_minuto"), e->netasMinuto);
        o.insert(QStringLiteral("porcentaje_errores"), e->porcentajeErrores);
        o.insert(QStringLiteral("apto"), e->apto);
        o.insert(QStringLiteral("examen_minutos"), e->ajustes.minutos);
        o.insert(QStringLiteral("examen_penalizacion"), e->ajustes.penalizacion);
        o.insert(QStringLiteral("examen_minimo"), e->ajustes.minimoNetas);
        o.insert(QStringLiteral("examen_maximo"), e->ajustes.maximoErrores);
        if (!e->asignado.isEmpty())
            o.insert(QStringLiteral("asignado"), e->asignado);
    } else if (l) {
        // The lesson by its id, and by its place in the course, by which the class list
        // tells how far a student has gone; an own text has neither.
        o.insert(QStringLiteral("titulo"), l->titulo);
        o.insert(QStringLiteral("errores"), l->errores);
        o.insert(QStringLiteral("precision"), l->precision);
        o.insert(QStringLiteral("superada"), l->superada);
        o.insert(QStringLiteral("meta_precision"), l->metaPrecision);
        o.insert(QStringLiteral("meta_pulsaciones"), l->metaPulsaciones);
        if (!l->leccion.isEmpty()) {
            o.insert(QStringLiteral("leccion_id"), l->leccion);
            const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
            for (qsizetype i = 0; i < lecciones.size(); ++i) {
                if (lecciones.at(i).id == l->leccion) {
                    o.insert(QStringLiteral("leccion"), qint64(i + 1));
                    break;
                }
            }
        }
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Local times of many instants. Qt's own local time asks the C library, which with TZ
// unset (as on most desktops) looks at the zone file again for every instant: 5 us each,
// half the time of a list of 10,000. Here the zone is asked once for each stretch between
// two changes of its offset, and every instant inside one gets that offset.
class HoraLocal {
public:
    QDateTime en(qint64 ms)
    {
        if (ms < m_desde || ms >= m_hasta)
            tramo(ms);
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, m_desfase);
    }

private:
    QTimeZone m_zona = QTimeZone::systemTimeZone();
    qint64 m_desde = 0;
    qint64 m_hasta = 0;   // [m_desde, m_hasta): m_desfase holds
    int m_desfase = 0;

    void tramo(qint64 ms)
    {
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        m_desfase = m_zona.offsetFromUtc(utc);
        if (!m_zona.hasTransitions()) {   // this instant alone
            m_desde = ms;
            m_hasta = ms + 1;
            return;
        }
        const QTimeZone::OffsetData antes = m_zona.previousTransition(utc.addMSecs(1));
        const QTimeZone::OffsetData despues = m_zona.nextTransition(utc);
        m_desde = antes.atUtc.isValid() ? antes.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::min();
        m_hasta = despues.atUtc.isValid() ? despues.atUtc.toMSecsSinceEpoch()
                                          : std::numeric_limits<qint64>::max();
    }
};

} // namespace

Diario::Diario(QString ruta)
    : m_ruta(std::move(ruta)), m_conexion(nombreConexion())
{
}

Diario::~Diario()
{
    cierra();
}

QString Diario::rutaPredeterminada()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return carpeta.isEmpty() ? QString() : QDir(carpeta).filePath(QStringLiteral("zentipo.sqlite"));
}

void Diario::cierra()
{
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexion);
}

Diario::Estado Diario::apaga(const QString &mensaje)
{
    cierra();
    m_apagado = true;
    m_mensajes.append(mensaje);
    return Estado::Apagado;
}

Diario::Estado Diario::falla(const QSqlError &error)
{
    apaga(mensajeFallo(m_ruta, error));
    return Estado::Fallo;
}

Diario::Apertura Diario::intentaAbrir(QSqlError &error)
{
    const auto segun = [&error](const QSqlError &e) {
        error = e;
        switch (codigoSqlite(e)) {
        case kSqliteCorrupt:
        case kSqliteNotadb:
            return Apertura::Danado;
        case kSqlitePerm:
        case kSqliteReadonly:
        case kSqliteCantopen:
            return Apertura::SinPermiso;
        default:
            return Apertura::Fallo;
        }
    };

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
    m_db.setDatabaseName(m_ruta);
    if (!m_db.open())
        return segun(m_db.lastError());
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kEsperaMs)))
        return segun(q.lastError());
    // A file that is not SQLite at all fails here, at its first read.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return segun(q.lastError());
    if (q.value(0).toInt() > esquema::versionActual())
        return Apertura::MasNueva;
    // A truncated or overwritten file may still read its first page; the quick check walks
    // every page (a few milliseconds for years of practices).
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return segun(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok")) {
        error = QSqlError(q.value(0).toString(), QString(), QSqlError::StatementError,
                          QString::number(kSqliteCorrupt));
        return Apertura::Danado;
    }
    // WAL lets another Zentipo read and write the file while this one does. FULL syncs
    // the log at every commit, so a power cut loses at most the minute still running;
    // with NORMAL it could roll back every minute since the last checkpoint. A commit
    // comes once a minute, so the sync costs nothing the user could notice.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return segun(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return segun(q.lastError());
    q.finish();
    const esquema::Migracion m = esquema::migra(m_db);
    if (m.masNueva())   // made newer by another Zentipo since the first look
        return Apertura::MasNueva;
    if (m.error.isValid())
        return segun(m.error);
    return Apertura::Bien;
}

bool Diario::apartaDanado(QString &apartado)
{
    cierra();
    const QFileInfo info(m_ruta);
    const QString sufijo = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.dir().filePath(
        info.completeBaseName() + QStringLiteral("-dañado-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    apartado = base + sufijo;
    for (int n = 2; QFileInfo::exists(apartado); ++n)
        apartado = base + u'-' + QString::number(n) + sufijo;
    if (!QFile::rename(m_ruta, apartado))
        return false;
    // The logs belong to the damaged file: a new file must not replay them.
    for (const QLatin1String lado : {QLatin1String("-wal"), QLatin1String("-journal")}) {
        if (QFileInfo::exists(m_ruta + lado))
            QFile::rename(m_ruta + lado, apartado + lado);
    }
    QFile::remove(m_ruta + QLatin1String("-shm"));
    return true;
}

Diario::Estado Diario::abre()
{
    if (m_db.isOpen())
        return Estado::Hecho;
    if (m_apagado)
        return Estado::Apagado;
    if (m_ruta.isEmpty() || !QDir().mkpath(QFileInfo(m_ruta).absolutePath()))
        return apaga(mensajeSinEscritura(m_ruta));
    bool apartado = false;
    for (;;) {
        QSqlError error;
        switch (intentaAbrir(error)) {
        case Apertura::Bien:
            return Estado::Hecho;
        case Apertura::MasNueva:
            return apaga(mensajeMasNueva(m_ruta));
        case Apertura::SinPermiso:
            return apaga(mensajeSinEscritura(m_ruta));
        case Apertura::Danado: {
            QString nuevaRuta;
            // Once only: a file that is damaged again at once is not ours to keep moving.
            if (apartado || !apartaDanado(nuevaRuta))
                return falla(error);
            apartado = true;
            m_mensajes.append(mensajeDanado(nuevaRuta));
            break;
        }
        case Apertura::Fallo:
            return falla(error);
        }
    }
}

std::optional<QSqlQuery> Diario::ejecuta(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (q.exec())
            return q;
    }
    const QSqlError error = q.lastError();
    q.finish();
    falla(error);
    return std::nullopt;
}

Diario::Estado Diario::escribe(RegistroPractica &p, const RegistroExamen *examen, const RegistroLeccion *leccion)
{
    if (!m_activo)
        return Estado::Apagado;
    if (const Estado e = abre(); e != Estado::Hecho)
        return e;
    if (!p.inicio.isValid())
        p.inicio = QDateTime::currentDateTime();
    if (p.uid.isEmpty())
        p.uid = nuevoUid();
    ++p.revision;
    // The row and its place in the outbox in one transaction: a row written is a row that
    // will be sent, whatever stops the program after.
    const bool envio = m_envio;
    if (envio && !ejecuta(QStringLiteral("BEGIN IMMEDIATE")))
        return Estado::Fallo;
    QVariantList v = valores(p, examen, leccion);
    bool escrita = false;
    if (p.id != 0) {
        static const QString actualiza = sqlActualiza();
        const auto q = ejecuta(actualiza, v << p.id);
        if (!q)
            return Estado::Fallo;
        escrita = q->numRowsAffected() > 0;
        v.removeLast();
    }
    if (!escrita) {
        static const QString inserta = sqlInserta();
        const auto q = ejecuta(inserta, v);
        if (!q)
            return Estado::Fallo;
        p.id = q->lastInsertId().toLongLong();
    }
    if (!envio)
        return Estado::Hecho;
    const Tipo tipo = examen ? Tipo::Examen : leccion ? Tipo::Leccion : Tipo::Practica;
    if (!encola({p.uid, nombreTipo(tipo), p.revision, p.inicio, datosJson(p, examen, leccion)}))
        return Estado::Fallo;
    if (!ejecuta(QStringLiteral("COMMIT")))
        return Estado::Fallo;
    if (m_alEncolar)
        m_alEncolar();
    return Estado::Hecho;
}

bool Diario::encola(const Salida &s)
{
    // A row already waiting keeps its place and takes the newer writing: the server gets
    // each row once, in the order the rows were first written, with its last values.
    static const QString sql = QStringLiteral(
        "INSERT INTO salida (uid, tipo, revision, inicio, datos) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT (uid) DO UPDATE SET tipo = excluded.tipo, revision = excluded.revision,"
        " inicio = excluded.inicio, datos = excluded.datos");
    return ejecuta(sql, {s.uid, s.tipo, s.revision, s.inicio.toMSecsSinceEpoch(),
                         QString::fromUtf8(s.datos)})
        .has_value();
}

QString Diario::nuevoUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Diario::Estado Diario::guardaPractica(RegistroPractica &practica)
{
    return escribe(practica, nullptr, nullptr);
}

Diario::Estado Diario::guardaExamen(RegistroExamen &examen)
{
    return escribe(examen, &examen, nullptr);
}

Diario::Estado Diario::guardaLeccion(RegistroLeccion &leccion)
{
    return escribe(leccion, nullptr, &leccion);
}

bool Diario::sinArchivo() const
{
    return !m_db.isOpen() && !m_apagado && !m_ruta.isEmpty() && !QFileInfo::exists(m_ruta);
}

std::optional<QList<Fila>> Diario::filas(Orden orden)
{
    if (sinArchivo())
        return QList<Fila>();
    if (abre() != Estado::Hecho)
        return std::nullopt;
    auto cuenta = ejecuta(QStringLiteral("SELECT COUNT(*) FROM registro"));
    const QString sentido = orden == Orden::MasRecientes ? QStringLiteral("DESC") : QStringLiteral("ASC");
    auto q = cuenta ? ejecuta(QStringLiteral("SELECT id, %1 FROM registro ORDER BY inicio %2, id %2")
                                  .arg(kColumnasLista, sentido))
                    : std::nullopt;
    if (!q)
        return std::nullopt;
    QList<Fila> filas;
    if (cuenta->next())
        filas.reserve(cuenta->value(0).toLongLong());
    HoraLocal local;
    while (q->next()) {
        Fila &f = filas.emplace_back();
        f.id = q->value(0).toLongLong();
        f.inicio = local.en(q->value(1).toLongLong());
        f.segundos = q->value(2).toInt();
        f.pulsaciones = q->value(3).toInt();
        f.caracteres = q->value(4).toInt();
        f.intro = q->value(5).toInt();
        f.tabulador = q->value(6).toInt();
        f.retroceso = q->value(7).toInt();
        f.minutosCerrados = q->value(8).toInt();
        f.mejorMinuto = q->value(9).toInt();
        f.peorMinuto = q->value(10).toInt();
        f.media = q->value(11).toDouble();
        const int tipo = q->value(12).toInt();
        f.tipo = tipo == int(Tipo::Examen) ? Tipo::Examen : tipo == int(Tipo::Leccion) ? Tipo::Leccion : Tipo::Practica;
        f.titulo = q->value(13).toString();
        f.errores = q->value(14).toInt();
        f.penalizacion = q->value(15).toInt();
        f.netas = q->value(16).toInt();
        f.netasMinuto = q->value(17).toDouble();
        f.porcentajeErrores = q->value(18).toDouble();
        f.apto = q->value(19).toInt() != 0;
        f.ajustes.minutos = q->value(20).toInt();
        f.ajustes.penalizacion = q->value(21).toInt();
        f.ajustes.minimoNetas = qRound(q->value(22).toDouble());
        f.ajustes.maximoErrores = q->value(23).toDouble();
        f.leccion = q->value(24).toString();
        f.precision = q->value(25).toDouble();
        f.metaPrecision = q->value(26).toInt();
        f.metaPulsaciones = q->value(27).toInt();
    }
    if (q->lastError().isValid()) {
        falla(q->lastError());
        return std::nullopt;
    }
    return filas;
}

std::optional<QList<qint32>> Diario::minutosDe(qint64 id)
{
    if (sinArchivo() || abre() != Estado::Hecho)
        return std::nullopt;
    auto q = ejecuta(QStringLiteral("SELECT minutos FROM registro WHERE id = ?"), {id});
    if (!q || !q->next())
        return std::nullopt;
    return minutosDeTexto(q->value(0).toString());
}

std::optional<double> Diario::mediaSemana(const QDateTime &ahora)
{
    if (sinArchivo() || abre() != Estado::Hecho)
        return std::nullopt;
    auto q = ejecuta(QStringLiteral("SELECT SUM(media * n_minutos) / SUM(n_minutos) FROM registro"
                                    " WHERE tipo = ? AND n_minutos > 0 AND inicio > ? AND inicio <= ?"),
                     {int(Tipo::Practica), ahora.addDays(-7).toMSecsSinceEpoch(),
                      ahora.toMSecsSinceEpoch()});
    if (!q || !q->next() || q->isNull(0))
        return std::nullopt;
    return q->value(0).toDouble();
}

std::optional<practica::ResumenTeclas> Diario::resumenTeclas(const QDateTime &desde)
{
    if (sinArchivo())
        return practica::ResumenTeclas();
    if (abre() != Estado::Hecho)
        return std::nullopt;
    // oldest first: the summary weighs the later practices' times more
    auto q = ejecuta(QStringLiteral("SELECT teclas FROM registro WHERE teclas IS NOT NULL AND inicio >= ?"
                                    " ORDER BY inicio, id"),
                     {desde.isValid() ? desde.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()});
    if (!q)
        return std::nullopt;
    practica::ResumenTeclas resumen;
    while (q->next()) {
        // a damaged blob is no statistics: the row's other values stand, as ever
        if (const auto e = practica::EstadisticasTeclas::desempaqueta(q->value(0).toByteArray()))
            resumen.anade(*e);
    }
    if (q->lastError().isValid()) {
        falla(q->lastError());
        return std::nullopt;
    }
    return resumen;
}

Diario::Estado Diario::borra(qint64 id)
{
    if (sinArchivo())
        return Estado::Hecho;
    if (const Estado e = abre(); e != Estado::Hecho)
        return e;
    return ejecuta(QStringLiteral("DELETE FROM registro WHERE id = ?"), {id}) ? Estado::Hecho
                                                                              : Estado::Fallo;
}

Diario::Estado Diario::borraTodo()
{
    if (sinArchivo())
        return Estado::Hecho;
    if (const Estado e = abre(); e != Estado::Hecho)
        return e;
    return ejecuta(QStringLiteral("DELETE FROM registro")) ? Estado::Hecho : Estado::Fallo;
}

QStringList Diario::tomaMensajes()
{
    return std::exchange(m_mensajes, {});
}

} // namespace diario
