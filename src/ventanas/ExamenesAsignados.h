#pragma once
// The list of the exams a teacher assigned, as both sides of the classroom show it: the
// student choosing one to do, the teacher choosing one to see its results.
#include "diario/Clase.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QStandardItem;

namespace diario {
class HiloAula;
}

namespace asignados {

// What the server answered: the exams, or none and why.
struct Lectura {
    std::optional<QList<diario::ExamenAsignado>> examenes;
    QString error;
};

// Asks the class's server for the assigned exams; `listo` runs here with the answer, unless
// `hilo` is gone by then.
void lee(diario::HiloAula &hilo, std::function<void(const Lectura &)> listo);

// One table row an exam, its date cell holding the exam's place in `examenes` (Qt::UserRole)
// so that a sorted view finds it again; the teacher's name only where the reader is not the
// teacher.
QList<QList<QStandardItem *>> filas(const QList<diario::ExamenAsignado> &examenes, bool conProfesor);

} // namespace asignados
