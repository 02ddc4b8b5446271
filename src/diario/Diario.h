#pragma once
// The practice journal: every practice and exam kept in one SQLite file, for the progress
// window to read back. Calls come at a minute's close and at a practice's end, never on
// the keystroke path; each returns at once with what it did, and none of them can stop a
// practice: when the file cannot be used the journal turns itself off for the rest of
// the run and leaves one message (tomaMensajes) for the window to show.
//
// Several Zentipos may write one file at once (write-ahead log, a busy timeout). Each
// journal object has its own connection and is used from the thread that made it.
#include "diario/Registros.h"
#include "practica/EstadisticasTeclas.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

class QSqlError;

namespace diario {

class Diario {
public:
    enum class Estado {
        Hecho,    // done
        Apagado,  // nothing done: recording is off, or the journal is off for this run
        Fallo,    // the file failed now; the journal is off from here on, with a message
    };
    enum class Orden { MasRecientes, MasAntiguas };

    // `ruta` is the file; nothing is opened before the first call that needs it.
    explicit Diario(QString ruta = rutaPredeterminada());
    ~Diario();
    Diario(const Diario &) = delete;
    Diario &operator=(const Diario &) = delete;

    // zentipo.sqlite in the user's data folder ($XDG_DATA_HOME/zentipo/ on Linux, once the
    // application is named "zentipo"); empty when the system names no such folder.
    static QString rutaPredeterminada();
    const QString &ruta() const { return m_ruta; }

    // Opens the file, creating its folder, upgrading an older file, and putting a damaged
    // one aside. Every other call does this first when it has not been done.
    Estado abre();
    // The file is open and working: false before abre() and once off for the run.
    bool disponible() const { return m_db.isOpen(); }

    // "Guardar historial de prácticas": off, the two calls that write practices write
    // nothing. The list can still be read and deleted from; reading a journal that has no
    // file yet finds it empty and leaves it unmade.
    void setActivo(bool activo) { m_activo = activo; }
    bool activo() const { return m_activo; }

    // The class's server: on, every row written from then on also waits in the outbox
    // (the table `salida`) until the sender (Envio) has put it on the server.
    void setEnvio(bool envio) { m_envio = envio; }
    bool envio() const { return m_envio; }
    // Called once a row is written and waiting in the outbox: the sender's cue.
    void setAlEncolar(std::function<void()> alEncolar) { m_alEncolar = std::move(alEncolar); }

    // Writes the practice: a new row when `id` is 0 (and `id` then names it), that row
    // otherwise. A row deleted meanwhile is written anew under a new id, so a practice
    // still running is never left out.
    Estado guardaPractica(RegistroPractica &practica);
    // The same for an exam, written once at its end.
    Estado guardaExamen(RegistroExamen &examen);
    // The same for an attempt at a lesson, written once when it ends.
    Estado guardaLeccion(RegistroLeccion &leccion);

    // A row's name on the class's server (a random UUID).
    static QString nuevoUid();

    // Every practice and exam, without their minutes. nullopt when off for the run.
    std::optional<QList<Fila>> filas(Orden orden = Orden::MasRecientes);
    // The presses of each closed minute of one row; nullopt when off or no such row.
    std::optional<QList<qint32>> minutosDe(qint64 id);
    // The practices' presses per minute over the 7 days up to `ahora`, each practice
    // weighed by its closed minutes; nullopt when off or none closed a minute then.
    std::optional<double> mediaSemana(const QDateTime &ahora);
    // The statistics per key of every row started at or after `desde` (every row when it
    // is invalid), added oldest first; a row without them, or whose packing cannot be
    // read, adds nothing. nullopt when off for the run.
    std::optional<practica::ResumenTeclas> resumenTeclas(const QDateTime &desde = {});

    Estado borra(qint64 id);
    Estado borraTodo();

    // The messages not shown yet, oldest first; each is handed out once.
    QStringList tomaMensajes();

private:
    enum class Apertura { Bien, Danado, MasNueva, SinPermiso, Fallo };

    QString m_ruta;
    QString m_conexion;
    QSqlDatabase m_db;
    bool m_activo = true;
    bool m_envio = false;
    std::function<void()> m_alEncolar;
    bool m_apagado = false;   // off for the rest of the run
    QStringList m_mensajes;

    Apertura intentaAbrir(QSqlError &error);
    bool apartaDanado(QString &nuevaRuta);
    void cierra();
    Estado apaga(const QString &mensaje);
    Estado falla(const QSqlError &error);
    // Runs one statement with its values. On failure the journal turns off, with its
    // message, and nothing comes back.
    std::optional<QSqlQuery> ejecuta(const QString &sql, const QVariantList &valores = {});
    Estado escribe(RegistroPractica &p, const RegistroExamen *examen, const RegistroLeccion *leccion);
    // One writing of a row of any kind for the outbox, put there inside the transaction
    // that writes the row itself.
    struct Salida {
        QString uid;
        QString tipo;       // the kind's name on the server (nombreTipo)
        qint32 revision;
        QDateTime inicio;
        QByteArray datos;   // the row's values as a JSON object
    };
    bool encola(const Salida &salida);
    bool sinArchivo() const;
};

} // namespace diario
