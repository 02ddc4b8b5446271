#pragma once
// The journal's list as a CSV file that a spreadsheet in a Spanish locale opens as it is:
// UTF-8 with a byte-order mark (without it Excel reads the accents as Windows-1252),
// fields separated by ';', a decimal comma, no thousands separator, CR LF line ends, and
// a field quoted only when it holds a ';', a quote, a line break or blanks at its ends.
#include "diario/Clase.h"
#include "diario/Registros.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace diario {

// The header row and one row per line of `filas`, in their order.
QByteArray textoCsv(const QList<Fila> &filas);

// Writes textoCsv(filas) to `ruta`, whole or not at all. On failure `mensaje` (when
// given) gets a Spanish sentence for the user.
bool exportaCsv(const QList<Fila> &filas, const QString &ruta, QString *mensaje = nullptr);

// The teacher's class list, in its order, by the same rules. A name a spreadsheet would
// take for a formula (=, +, -, @ first) is written with an apostrophe before it, which the
// spreadsheet shows as text: a student's login name is not the teacher's to run.
QByteArray textoCsvClase(const QList<AlumnoClase> &alumnos);
bool exportaCsvClase(const QList<AlumnoClase> &alumnos, const QString &ruta, QString *mensaje = nullptr);

} // namespace diario
