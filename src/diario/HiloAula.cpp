/*
 * Runs every question on a QThread owned by this object, through a Trabajo moved onto it that
 * keeps one EnlaceAula for all of them. Questions are queued to that thread and run there one
 * after another, in the order asked. The destructor lets the question in flight finish, destroys
 * the connection on the thread, then stops the thread.
 */
#include "diario/HiloAula.h"

#include <QSqlQuery>
#include <QThread>

#include <optional>

namespace diario {

class HiloAula::Trabajo : public QObject {
public:
    explicit Trabajo(ConexionAula conexion) : m_conexion(std::move(conexion)) {}

    // On the thread.
    void haz(const std::function<void(EnlaceAula &)> &trabajo)
    {
        // Made at the first question, so it is built on the thread and not in the constructor.
        if (!m_enlace)
            m_enlace.emplace(m_conexion);
        // A server restarted since the last question has dropped this connection.
        if (m_enlace->abierto() && !QSqlQuery(m_enlace->db()).exec(QStringLiteral("SELECT 1")))
            m_enlace->cierra();
        if (!m_enlace->abierto())
            m_enlace->abre();
        trabajo(*m_enlace);
    }

    // On the thread: the connection closes where it was opened.
    void termina() { m_enlace.reset(); }

private:
    ConexionAula m_conexion;
    std::optional<EnlaceAula> m_enlace;
};

HiloAula::HiloAula(ConexionAula conexion, QObject *parent)
    : QObject(parent), m_hilo(new QThread(this)), m_trabajo(new Trabajo(std::move(conexion)))
{
    m_hilo->setObjectName(QStringLiteral("zentipo-aula-ventana"));
    m_trabajo->moveToThread(m_hilo);
    m_hilo->start();
}

HiloAula::~HiloAula()
{
    QMetaObject::invokeMethod(m_trabajo, [t = m_trabajo] { t->termina(); }, Qt::BlockingQueuedConnection);
    m_hilo->quit();
    m_hilo->wait();
    // It has no parent, so it is deleted here by hand once its thread has stopped.
    delete m_trabajo;
}

void HiloAula::pideEnHilo(std::function<void(EnlaceAula &)> trabajo)
{
    QMetaObject::invokeMethod(
        m_trabajo, [t = m_trabajo, trabajo = std::move(trabajo)] { t->haz(trabajo); }, Qt::QueuedConnection);
}

} // namespace diario
