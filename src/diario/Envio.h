#pragma once
// The journal's outbox sent to the class's server. A row is written to the journal first,
// as it always was, and waits in its outbox (Diario::setEnvio) until the server has it:
// oldest first, in batches of one transaction each, and only then taken out of the
// outbox. A program killed after the server took a batch and before the outbox forgot it
// sends that batch again at its next start, and the server, which keys every row by its
// uid and keeps only a newer writing of it, takes nothing twice.
//
// Envio does it on the calling thread, with connections of its own to the journal file
// and to the server; Aula runs an Envio on a thread of its own for the windows, so that
// neither typing nor a window ever waits for the network.
#include "diario/Conexion.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QThread;
class QTimer;

namespace diario {

// What the "Aula" menu says.
struct EstadoAula {
    bool conectado = false;
    qint64 pendientes = 0;   // rows in the outbox, refused ones among them
    qint64 rechazadas = 0;   // rows the server refused (kept, tried again at each connection)
    Rol rol = Rol::Ninguno;
    QString mensaje;         // why it is not connected, when it is not

    // "conectado", "sin conexión: 3 pendientes" ...
    QString texto() const;
};

class Envio {
public:
    Envio(QString rutaDiario, ConexionAula conexion);
    ~Envio();
    Envio(const Envio &) = delete;
    Envio &operator=(const Envio &) = delete;

    // Connects when it is not, and sends whatever waits; returns when nothing waits or
    // at the first failure, which leaves the rest waiting.
    EstadoAula envia();
    // Rows in the outbox; -1 when the journal cannot be read.
    qint64 pendientes();

    // Rows a transaction; at least 1.
    void setLote(int filas) { m_lote = filas < 1 ? 1 : filas; }
    // Called after each batch the server has and the outbox has forgotten, with the rows
    // sent so far in this call.
    std::function<void(qint64 enviadas)> trasLote;

    EnlaceAula &enlace() { return m_enlace; }

private:
    struct Fila;
    enum class Resultado { Hecho, Rechazo, Caida };

    QString m_ruta;
    QString m_nombreLocal;
    QSqlDatabase m_local;
    EnlaceAula m_enlace;
    int m_lote = 50;
    QString m_mensajeLocal;

    bool abreLocal();
    void cierraLocal();
    Resultado mandaLote(const QList<Fila> &filas);
    bool olvida(const QList<Fila> &filas);
    bool marcaRechazo(const Fila &fila, const QString &motivo);
    qint64 cuenta(const char *condicion);
};

// An Envio on a thread of its own. It sends at start, whenever told that rows are waiting,
// and, while the server cannot be reached, again after waits that double from
// `esperaMinima` up to `esperaMaxima`.
class Aula : public QObject {
    Q_OBJECT

public:
    Aula(QString rutaDiario, ConexionAula conexion, QObject *parent = nullptr);
    // Waits for the batch in flight, which the connection's time limits bound.
    ~Aula() override;

    // Ends it without waiting: it says nothing more, and goes once its thread has finished
    // what it was doing (a connection to a server that does not answer, up to its time
    // limit). What it had not sent waits in the journal for the next sender.
    static void retira(std::unique_ptr<Aula> aula);

    void setEsperas(int esperaMinimaMs, int esperaMaximaMs);
    void arranca();
    // Rows are waiting: sends them now. From any thread.
    void avisa();
    const EstadoAula &estado() const { return m_estado; }

signals:
    void cambio(const diario::EstadoAula &estado);

private:
    class Trabajo;
    QThread *m_hilo;
    Trabajo *m_trabajo;
    EstadoAula m_estado;
    bool m_retirada = false;   // told its thread to end; only waits for it
};

} // namespace diario

Q_DECLARE_METATYPE(diario::EstadoAula)
