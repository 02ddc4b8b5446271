/*
 * Draws the two progress charts into a chart the caller passes in, and returns the sentence a
 * screen reader is given for each. Both functions follow the same order. They clear the chart with
 * limpia and build their series from the data. They make an x axis fitted to that data and hand it
 * to ponEjes with the largest value to show. Only then do they attach each series to every axis
 * the chart holds. dibujaCalendario plots journal rows against time in milliseconds since the
 * epoch. dibujaMinutos shows one practice's minutes as stacked bars, with the best and worst in
 * colours of their own.
 */
#include "ventanas/GraficosProgreso.h"

#include "aspecto/Estilo.h"
#include "practica/Textos.h"
#include "ventanas/Graficos.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>

#include <algorithm>

using diario::Fila;
using diario::Tipo;

namespace graficos {

QString dibujaCalendario(QChart *c, const QList<Fila> &filas, std::optional<double> media, const QDateTime &ahora,
                         const QLocale &locale, const QFont &fuente)
{
    limpia(c);
    c->setTitle(QString());

    // Each point's x is the row's start in milliseconds since the epoch, as a double, which is the
    // scale a QDateTimeAxis reads.
    QList<QPointF> practicas, examenes, minimo;
    practicas.reserve(filas.size());
    double maximo = 0;
    // The range starts as the week before `ahora`, so the axis always holds the dashed week line
    // even with no rows; rows outside that week widen it.
    qint64 desde = ahora.addDays(-7).toMSecsSinceEpoch();
    qint64 hasta = ahora.toMSecsSinceEpoch();
    // newest first in the journal's list; oldest first along the axis
    for (qsizetype i = filas.size() - 1; i >= 0; --i) {
        const Fila &f = filas[i];
        const qint64 ms = f.inicio.toMSecsSinceEpoch();
        const auto x = double(ms);
        if (f.tipo == Tipo::Examen) {
            examenes.append({x, f.netasMinuto});
            // the pass line holds each exam's minimum until the next exam
            if (!minimo.isEmpty() && minimo.last().y() != f.ajustes.minimoNetas)
                minimo.append({x, minimo.last().y()});
            // The pass line steps: exams needing 30 and then 35 give (x1, 30), (x2, 30), (x2, 35),
            // a flat run followed by a vertical rise at the second exam.
            minimo.append({x, double(f.ajustes.minimoNetas)});
            maximo = std::max({maximo, f.netasMinuto, double(f.ajustes.minimoNetas)});
        } else if (f.tipo == Tipo::Practica && f.minutosCerrados > 0) {
            // a practice without a closed minute has no average yet
            practicas.append({x, f.media});
            maximo = std::max(maximo, f.media);
        } else {
            // Other row types, and practices with no closed minute, neither plot nor widen the
            // axis.
            continue;
        }
        desde = std::min(desde, ms);
        hasta = std::max(hasta, ms);
    }
    if (!minimo.isEmpty())
        minimo.append({double(hasta), minimo.last().y()});

    auto *lineaPracticas = new QLineSeries;
    lineaPracticas->setName(QStringLiteral("Media de cada práctica"));
    lineaPracticas->setPen(QPen(kAzul, 2));
    // With more than 100 practices the markers are hidden and only the line is drawn.
    lineaPracticas->setPointsVisible(practicas.size() <= 100);
    lineaPracticas->replace(practicas);

    auto *semana = new QLineSeries;
    semana->setName(media ? QStringLiteral("Media de la última semana: %1").arg(practica::formatoDecimal(*media, locale))
                          : QStringLiteral("Sin prácticas la última semana"));
    semana->setPen(QPen(kCeleste, 2, Qt::DashLine));
    if (media) {
        // The week's average is a flat line from seven days before `ahora` to `ahora`, a span
        // already inside the initial axis range.
        semana->append(double(ahora.addDays(-7).toMSecsSinceEpoch()), *media);
        semana->append(double(ahora.toMSecsSinceEpoch()), *media);
        maximo = std::max(maximo, *media);
    }

    auto *puntosExamen = new QScatterSeries;
    puntosExamen->setName(QStringLiteral("Netas por minuto de cada examen"));
    puntosExamen->setColor(kBermellon);
    puntosExamen->setBorderColor(kBermellon);
    puntosExamen->setMarkerSize(8);
    puntosExamen->replace(examenes);

    auto *lineaMinimo = new QLineSeries;
    lineaMinimo->setName(QStringLiteral("Mínimo para apto"));
    lineaMinimo->setPen(QPen(kNegro, 1.5, Qt::DotLine));
    lineaMinimo->replace(minimo);

    auto *ejeX = new QDateTimeAxis;
    ejeX->setFormat(QStringLiteral("dd/MM/yy"));
    ejeX->setTickCount(7);
    // a day either side, so that the first and last points are not on the frame
    ejeX->setRange(QDateTime::fromMSecsSinceEpoch(desde).addDays(-1), QDateTime::fromMSecsSinceEpoch(hasta).addDays(1));
    ponEjes(c, ejeX, maximo, fuente, QStringLiteral("Pulsaciones por minuto"));
    // Series are added after ponEjes, so c->axes() already holds the axes each series is attached
    // to here.
    for (QXYSeries *s : {static_cast<QXYSeries *>(lineaPracticas), static_cast<QXYSeries *>(semana),
                         static_cast<QXYSeries *>(puntosExamen), static_cast<QXYSeries *>(lineaMinimo)}) {
        c->addSeries(s);
        for (QAbstractAxis *eje : c->axes())
            s->attachAxis(eje);
    }

    // Counts only plotted rows, and reuses the week line's name as the last sentence.
    return QStringLiteral("%1 prácticas con algún minuto y %2 exámenes. %3.")
        .arg(practicas.size())
        .arg(examenes.size())
        .arg(semana->name());
}

QString dibujaMinutos(QChart *c, const QString &titulo, const QList<qint32> &minutos, const QLocale &locale,
                      const QFont &fuente)
{
    limpia(c);
    c->setTitle(titulo);

    // the first best and the first worst minute, as the main window names them; a single
    // minute is the best
    const auto mejor = std::max_element(minutos.begin(), minutos.end()) - minutos.begin();
    // max_element and min_element both return the first match, so equal minutes (e.g. {40, 40}) or
    // a single minute give the same index, and peor becomes -1 so that only the best is marked. An
    // empty list gives 0 for both.
    auto peor = std::min_element(minutos.begin(), minutos.end()) - minutos.begin();
    if (peor == mejor)
        peor = -1;
    auto *normales = new QBarSet(QStringLiteral("Pulsaciones"));
    auto *mejores = new QBarSet(QStringLiteral("Mejor minuto"));
    auto *peores = new QBarSet(QStringLiteral("Peor minuto"));
    normales->setColor(estilo::kPanel);
    normales->setBorderColor(estilo::kOliva);
    mejores->setColor(kAzul);
    mejores->setBorderColor(kAzul);
    peores->setColor(kBermellon);
    peores->setBorderColor(kBermellon);
    QList<qreal> n, m, p;
    for (qsizetype i = 0; i < minutos.size(); ++i) {
        const qreal v = minutos[i];
        // Each minute's value lands in exactly one of the three sets, with 0 in the other two, so
        // every stacked bar shows a single colour.
        n << (i == mejor || i == peor ? 0 : v);
        m << (i == mejor ? v : 0);
        p << (i == peor ? v : 0);
    }
    normales->append(n);
    mejores->append(m);
    peores->append(p);
    auto *barras = new QStackedBarSeries;
    barras->append({normales, mejores, peores});
    barras->setBarWidth(0.8);
    c->addSeries(barras);

    // The minutes' numbers, only as many as fit under the bars.
    auto *ejeX = new QCategoryAxis;
    ejeX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const auto total = qint32(minutos.size());
    // Label spacing grows with the count: 45 minutes give paso 10, so labels 10, 20, 30 and 40 sit
    // on bars 9, 19, 29 and 39, since bar 0 is minute 1.
    const qint32 paso = total <= 12 ? 1 : total <= 30 ? 5 : total <= 60 ? 10 : total <= 180 ? 30 : 60;
    ejeX->setStartValue(-0.5);
    for (qint32 k = paso; k <= total; k += paso)
        ejeX->append(QString::number(k), k - 1);
    if (total == 0)
        ejeX->append(QStringLiteral(" "), 0);
    // Bars sit on whole numbers, so the half-unit margins centre them; std::max keeps the range
    // from being empty when there are no minutes.
    ejeX->setRange(-0.5, std::max(total, 1) - 0.5);
    ejeX->setTitleText(QStringLiteral("Minuto"));
    // The y axis reaches the best minute, or 0 for an empty list, where mejor is 0 but at() would
    // be out of range.
    ponEjes(c, ejeX, minutos.isEmpty() ? 0 : minutos.at(mejor), fuente);
    for (QAbstractAxis *eje : c->axes())
        barras->attachAxis(eje);

    QString descripcion = QStringLiteral("Ningún minuto cerrado.");
    if (!minutos.isEmpty()) {
        descripcion = QStringLiteral("%1 minutos. Mejor minuto: %2, con %3 pulsaciones.")
                          .arg(total)
                          .arg(mejor + 1)
                          .arg(practica::formatoEntero(minutos.at(mejor), locale));
        if (peor >= 0) {
            descripcion += QStringLiteral(" Peor minuto: %1, con %2 pulsaciones.")
                               .arg(peor + 1)
                               .arg(practica::formatoEntero(minutos.at(peor), locale));
        }
    }
    return descripcion;
}

} // namespace graficos
