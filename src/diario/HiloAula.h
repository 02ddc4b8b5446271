#pragma once
// Questions a window asks the class's server (the class list, one student's rows, an exam
// to assign), each asked on a thread of this object's own, over one connection kept open
// there, and answered on the thread that asked: a slow or absent server never holds a
// window up. Destroy it before whatever its answers reach: it waits for the question in
// flight, which the connection's time limits bound.
#include "diario/Conexion.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class QThread;

namespace diario {

class HiloAula : public QObject {
public:
    explicit HiloAula(ConexionAula conexion, QObject *parent = nullptr);
    ~HiloAula() override;

    // Runs `pregunta` on the thread with the connection open (opened first when it is not;
    // when it cannot be, `pregunta` runs with it closed and `mensaje()` saying why), then
    // `respuesta` with what it returned, here, unless this object is gone by then.
    template <typename R>
    void pide(std::function<R(EnlaceAula &)> pregunta, std::function<void(R)> respuesta)
    {
        pideEnHilo([this, pregunta = std::move(pregunta), respuesta = std::move(respuesta)](EnlaceAula &e) {
            R r = pregunta(e);
            QMetaObject::invokeMethod(
                this, [respuesta, r = std::move(r)] { respuesta(r); }, Qt::QueuedConnection);
        });
    }

private:
    class Trabajo;
    QThread *m_hilo;
    Trabajo *m_trabajo;

    void pideEnHilo(std::function<void(EnlaceAula &)> trabajo);
};

} // namespace diario
