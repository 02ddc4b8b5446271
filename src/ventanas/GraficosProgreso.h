#pragma once
// The progress charts, for the progress window and for the teacher's view of one student:
// what they draw is the journal's rows, wherever they were read from.
#include "diario/Registros.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class QChart;
class QFont;

namespace graficos {

// Each practice's presses per minute over the calendar, the last week's average up to
// `ahora` (`media`; none: no practice closed a minute then), each exam's net presses per
// minute and the minimum it needed. Returns what a screen reader is told of the chart.
QString dibujaCalendario(QChart *c, const QList<diario::Fila> &filas, std::optional<double> media,
                         const QDateTime &ahora, const QLocale &locale, const QFont &fuente);

// The closed minutes of one practice as bars, the best and the worst marked. Returns what
// a screen reader is told of the chart.
QString dibujaMinutos(QChart *c, const QString &titulo, const QList<qint32> &minutos, const QLocale &locale,
                      const QFont &fuente);

} // namespace graficos
