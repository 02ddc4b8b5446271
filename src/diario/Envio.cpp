/*
 * Reads the journal's outbox and sends it to the class's server, with Envio doing the sending and
 * Aula running an Envio on a thread of its own. Envio::envia opens its own connection to the
 * journal file, connects to the server when it is not connected, and then loops: it reads up to
 * m_lote unrefused rows oldest first, sends them in one server transaction, and only after the
 * commit deletes them from the outbox by outbox number and revision. Aula::Trabajo calls envia,
 * retries after a doubling wait, and posts each EstadoAula back to Aula's thread.
 */
#include "diario/Envio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace diario {

namespace {

// As the journal's own: another Zentipo holds the file for one short write at a time.
constexpr int kEsperaArchivoMs = 5000;

// Qt keys SQL connections by name, so each Envio needs its own. The counter is atomic because
// Envios may be made on different threads: the first gets "zentipo-salida-1".
QString nombreLocal()
{
    static std::atomic<quint64> siguiente{0};
    return QStringLiteral("zentipo-salida-%1").arg(++siguiente);
}

// A writing already on the server is taken again without a change: a batch sent twice
// (the program killed before its outbox forgot it) leaves one row, and an older writing
// arriving late never replaces a newer one.
const QString kInserta = QStringLiteral(
    "INSERT INTO zentipo.registro (id, tipo, revision, inicio, datos)"
    " VALUES (CAST(? AS uuid), ?, ?, to_timestamp(CAST(? AS double precision) / 1000), CAST(? AS jsonb))"
    " ON CONFLICT (alumno, id) DO UPDATE SET tipo = EXCLUDED.tipo, revision = EXCLUDED.revision,"
    " inicio = EXCLUDED.inicio, datos = EXCLUDED.datos, recibido = now()"
    " WHERE zentipo.registro.revision < EXCLUDED.revision");

// Picks the form by the count: plural(1, "pendiente", "pendientes") gives "1 pendiente", and
// plural(3, …) gives "3 pendientes".
QString plural(qint64 n, const char *una, const char *varias)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? una : varias));
}

} // namespace

// pendientes includes the refused rows, so only the difference is shown as pending. With 5 pending
// and 2 refused: "conectado: 3 pendientes, 2 rechazadas". With 2 pending and 2 refused:
// "conectado: 2 rechazadas".
QString EstadoAula::texto() const
{
    QString t = conectado ? QStringLiteral("conectado") : QStringLiteral("sin conexión");
    QStringList cuentas;
    if (pendientes > rechazadas)
        cuentas << plural(pendientes - rechazadas, "pendiente", "pendientes");
    if (rechazadas > 0)
        cuentas << plural(rechazadas, "rechazada", "rechazadas");
    if (!cuentas.isEmpty())
        t += QStringLiteral(": ") + cuentas.join(QStringLiteral(", "));
    return t;
}

// One outbox row as read back. n is its place in the outbox, inicio is milliseconds since 1970
// (the server divides it by 1000), and datos is the JSON text.
struct Envio::Fila {
    qint64 n = 0;
    QString uid;
    QString tipo;
    qint32 revision = 0;
    qint64 inicio = 0;
    QString datos;
};

Envio::Envio(QString rutaDiario, ConexionAula conexion)
    : m_ruta(std::move(rutaDiario)), m_nombreLocal(nombreLocal()), m_enlace(std::move(conexion))
{
}

Envio::~Envio()
{
    cierraLocal();
}

// The handle is dropped before removeDatabase, since Qt warns about removing a connection that is
// still referenced.
void Envio::cierraLocal()
{
    if (m_local.isValid())
        m_local.close();
    m_local = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nombreLocal);
}

// Returns false with no message when there is no file (nothing waits), and with a message when
// opening fails or the busy timeout cannot be set. Callers use that difference to tell 0 from -1.
bool Envio::abreLocal()
{
    if (m_local.isOpen())
        return true;
    m_mensajeLocal.clear();
    // No journal yet: nothing waits. The file is the journal's to make.
    if (!QFileInfo::exists(m_ruta))
        return false;
    m_local = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombreLocal);
    m_local.setDatabaseName(m_ruta);
    QSqlQuery q(m_local);
    if (!m_local.open() || !q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kEsperaArchivoMs))) {
        m_mensajeLocal = QStringLiteral("No se puede leer el historial de prácticas: %1")
                             .arg(m_local.isOpen() ? q.lastError().text() : m_local.lastError().text());
        q.finish();
        cierraLocal();
        return false;
    }
    return true;
}

// condicion is pasted into the SQL, and callers pass only fixed literals. Returns 0 when there is
// no file or no outbox table, and -1 on any other failure.
qint64 Envio::cuenta(const char *condicion)
{
    if (!abreLocal())
        return m_mensajeLocal.isEmpty() ? 0 : -1;
    QSqlQuery q(m_local);
    // A journal older than the outbox has nothing in it.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM salida WHERE %1").arg(QLatin1String(condicion)))
        || !q.next())
        return q.lastError().text().contains(QLatin1String("no such table")) ? 0 : -1;
    return q.value(0).toLongLong();
}

qint64 Envio::pendientes()
{
    return cuenta("1");
}

// All the rows go in one server transaction, so any failure rolls the whole batch back. The
// connection's falla returning true is taken as the link being down (Caida), and false as the rows
// being refused (Rechazo). The rollback is tried only while the link is still open.
Envio::Resultado Envio::mandaLote(const QList<Fila> &filas)
{
    QSqlDatabase &db = m_enlace.db();
    QSqlQuery q(db);
    const auto falla = [&](const QSqlError &error) {
        q.finish();
        if (m_enlace.abierto())
            db.rollback();
        return m_enlace.falla(error) ? Resultado::Caida : Resultado::Rechazo;
    };
    if (!db.transaction())
        return falla(db.lastError());
    if (!q.prepare(kInserta))
        return falla(q.lastError());
    for (const Fila &f : filas) {
        q.addBindValue(f.uid);
        q.addBindValue(f.tipo);
        q.addBindValue(f.revision);
        q.addBindValue(f.inicio);
        q.addBindValue(f.datos);
        if (!q.exec())
            return falla(q.lastError());
    }
    q.finish();
    // A commit whose answer is lost may have been made: the batch stays in the outbox and
    // goes again, which the server takes as nothing new.
    if (!db.commit())
        return falla(db.lastError());
    return Resultado::Hecho;
}

// BEGIN IMMEDIATE takes the write lock up front. On any failure the whole delete is rolled back,
// so the batch is sent again later, and the server's revision check ignores it.
bool Envio::olvida(const QList<Fila> &filas)
{
    QSqlQuery q(m_local);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // A row written again meanwhile has a newer writing waiting, which stays.
    q.prepare(QStringLiteral("DELETE FROM salida WHERE n = ? AND revision = ?"));
    for (const Fila &f : filas) {
        q.addBindValue(f.n);
        q.addBindValue(f.revision);
        if (!q.exec()) {
            q.finish();
            // Uses a fresh query, because q still holds the prepared DELETE.
            QSqlQuery(m_local).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    q.finish();
    return q.exec(QStringLiteral("COMMIT"));
}

// Matching the revision leaves a newer writing of the row unmarked, so that writing is still sent.
bool Envio::marcaRechazo(const Fila &fila, const QString &motivo)
{
    QSqlQuery q(m_local);
    q.prepare(QStringLiteral("UPDATE salida SET rechazo = ? WHERE n = ? AND revision = ?"));
    q.addBindValue(motivo);
    q.addBindValue(fila.n);
    q.addBindValue(fila.revision);
    return q.exec();
}

EstadoAula Envio::envia()
{
    EstadoAula e;
    const bool local = abreLocal();
    if (!m_enlace.abierto()) {
        if (!m_enlace.abre()) {
            e.mensaje = m_enlace.mensaje();
            // Even with no connection the counts are reported; max turns cuenta's -1 into 0.
            e.pendientes = std::max<qint64>(0, pendientes());
            e.rechazadas = std::max<qint64>(0, cuenta("rechazo IS NOT NULL"));
            return e;
        }
        // The server may take now what it refused before (a teacher has fixed it).
        if (local)
            QSqlQuery(m_local).exec(QStringLiteral("UPDATE salida SET rechazo = NULL WHERE rechazo IS NOT NULL"));
    }
    e.conectado = true;
    e.rol = m_enlace.rol();
    qint64 enviadas = 0;
    // seguir never changes, so the loop runs only when the journal is open and ends only at a
    // break.
    bool seguir = local;
    while (seguir) {
        QSqlQuery q(m_local);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT n, uid, tipo, revision, inicio, datos FROM salida"
                                 " WHERE rechazo IS NULL ORDER BY n LIMIT ?"));
        // Refused rows are excluded here, so rows marked in the one-by-one pass are not read again
        // in this call.
        q.addBindValue(m_lote);
        if (!q.exec()) {
            if (!q.lastError().text().contains(QLatin1String("no such table")))
                e.mensaje = QStringLiteral("No se puede leer el historial de prácticas: %1")
                                .arg(q.lastError().text());
            break;
        }
        QList<Fila> filas;
        while (q.next()) {
            filas.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toInt(), q.value(4).toLongLong(), q.value(5).toString()});
        }
        q.finish();
        if (filas.isEmpty())
            break;
        // Hecho means every row was taken, Rechazo means one row may be to blame, and Caida means
        // the link is gone.
        Resultado r = mandaLote(filas);
        if (r == Resultado::Rechazo) {
            // One row the server will not take must not hold back the others: each goes
            // alone, and the one refused stays, marked, in its place.
            for (const Fila &f : std::as_const(filas)) {
                r = mandaLote({f});
                if (r == Resultado::Caida)
                    break;
                if (r == Resultado::Rechazo)
                    marcaRechazo(f, m_enlace.mensaje());
                else if (olvida({f}))
                    ++enviadas;
            }
        } else if (r == Resultado::Hecho) {
            if (!olvida(filas)) {
                e.mensaje = QStringLiteral("No se puede escribir en el historial de prácticas.");
                break;
            }
            enviadas += filas.size();
        }
        // Reached from a failing batch or from a row sent alone in the pass above. The rows not
        // yet sent stay in the outbox.
        if (r == Resultado::Caida) {
            e.conectado = false;
            e.mensaje = m_enlace.mensaje();
            break;
        }
        // enviadas is cumulative over this call: after batches of 50 and 20, trasLote gets 50 and
        // then 70.
        if (trasLote)
            trasLote(enviadas);
    }
    e.pendientes = std::max<qint64>(0, pendientes());
    e.rechazadas = std::max<qint64>(0, cuenta("rechazo IS NOT NULL"));
    return e;
}

// --- Aula: the sender's own thread -------------------------------------------------------

class Aula::Trabajo : public QObject {
public:
    Trabajo(Aula *aula, QString ruta, ConexionAula conexion)
        : m_aula(aula), m_ruta(std::move(ruta)), m_conexion(std::move(conexion))
    {
    }

    // Defaults for setEsperas. The waits run 2000, 4000, …, 32000, and then 60000, since
    // min(64000, 60000) caps them.
    int esperaMinima = 2000;
    int esperaMaxima = 60000;

    // On the sender's thread.
    void ciclo()
    {
        if (m_terminado)
            return;
        if (!m_envio)
            m_envio = std::make_unique<Envio>(m_ruta, m_conexion);
        if (!m_reintento) {
            m_reintento = new QTimer(this);
            m_reintento->setSingleShot(true);
            QObject::connect(m_reintento, &QTimer::timeout, this, [this] { ciclo(); });
        }
        m_reintento->stop();
        const EstadoAula e = m_envio->envia();
        // Tried again later while it is not connected, or rows wait that it could not send.
        if (!e.conectado || e.pendientes > e.rechazadas) {
            m_espera = m_espera == 0 ? esperaMinima : std::min(m_espera * 2, esperaMaxima);
            m_reintento->start(m_espera);
        } else {
            m_espera = 0;
        }
        Aula *aula = m_aula;
        // aula and e are captured by value, so m_estado is written and cambio emitted only on
        // Aula's own thread.
        QMetaObject::invokeMethod(aula, [aula, e] {
            aula->m_estado = e;
            emit aula->cambio(e);
        }, Qt::QueuedConnection);
    }

    // On the sender's thread: its connections close there, where they were opened.
    void termina()
    {
        m_terminado = true;
        delete m_reintento;
        m_reintento = nullptr;
        m_envio.reset();
    }

private:
    Aula *m_aula;
    QString m_ruta;
    ConexionAula m_conexion;
    std::unique_ptr<Envio> m_envio;
    QTimer *m_reintento = nullptr;
    int m_espera = 0;
    bool m_terminado = false;
};

// Trabajo has no parent, so it can be moved to the thread. The metatype is registered so that
// queued cambio signals can carry EstadoAula. The thread starts only in arranca.
Aula::Aula(QString rutaDiario, ConexionAula conexion, QObject *parent)
    : QObject(parent), m_hilo(new QThread(this)),
      m_trabajo(new Trabajo(this, std::move(rutaDiario), std::move(conexion)))
{
    qRegisterMetaType<diario::EstadoAula>();
    m_hilo->setObjectName(QStringLiteral("zentipo-aula"));
    m_trabajo->moveToThread(m_hilo);
}

// The blocking call runs termina on the sender's thread before quitting. After retira, that was
// already queued with the quit, so the destructor only waits.
Aula::~Aula()
{
    if (m_hilo->isRunning() && !m_retirada) {
        QMetaObject::invokeMethod(m_trabajo, [t = m_trabajo] { t->termina(); },
                                  Qt::BlockingQueuedConnection);
        m_hilo->quit();
    }
    m_hilo->wait();
    delete m_trabajo;
}

// Disconnecting cambio stops any further state from reaching the windows. deleteLater is bound to
// the thread's finished signal and runs on Aula's own thread. The destructor then finds m_retirada
// set and the thread already done.
void Aula::retira(std::unique_ptr<Aula> aula)
{
    Aula *a = aula.release();
    if (!a)
        return;
    QObject::disconnect(a, &Aula::cambio, nullptr, nullptr);
    if (!a->m_hilo->isRunning()) {
        delete a;
        return;
    }
    a->m_retirada = true;
    QObject::connect(a->m_hilo, &QThread::finished, a, &QObject::deleteLater);
    QMetaObject::invokeMethod(a->m_trabajo, [t = a->m_trabajo] {
        t->termina();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
}

// The minimum is at least 1 ms and the maximum at least the minimum: setEsperas(0, 0) gives 1 and
// 1.
void Aula::setEsperas(int esperaMinimaMs, int esperaMaximaMs)
{
    // before arranca(), while the thread does not read them
    m_trabajo->esperaMinima = std::max(1, esperaMinimaMs);
    m_trabajo->esperaMaxima = std::max(m_trabajo->esperaMinima, esperaMaximaMs);
}

// The thread is started once, at low priority, and every call queues a cycle.
void Aula::arranca()
{
    if (!m_hilo->isRunning())
        m_hilo->start(QThread::LowPriority);
    avisa();
}

void Aula::avisa()
{
    // The lambda runs on the sender's thread, where m_trabajo lives. Several calls queue several
    // cycles, and each one runs envia.
    QMetaObject::invokeMethod(m_trabajo, [t = m_trabajo] { t->ciclo(); }, Qt::QueuedConnection);
}

} // namespace diario
