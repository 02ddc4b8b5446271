#include "ventanas/Graficos.h"

#include "aspecto/Estilo.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

namespace graficos {

// A chart on the box colour with dark text, whatever the desktop's palette, in the
// windows' font.
void preparaGrafico(QChart *c, const QFont &fuente)
{
    c->setBackgroundBrush(estilo::kCaja);
    c->setBackgroundPen(Qt::NoPen);
    c->setBackgroundRoundness(0);
    c->setPlotAreaBackgroundVisible(false);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setTitleBrush(QBrush(Qt::black));
    QFont titulo = fuente;
    titulo.setBold(true);
    c->setTitleFont(titulo);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setFont(fuente);
    c->legend()->setLabelColor(Qt::black);
    c->legend()->setBackgroundVisible(false);
}

QColor colorCalor(practica::Calor calor)
{
    switch (calor) {
    case practica::Calor::Frio: return kCeleste;
    case practica::Calor::Templado: return kAmarillo;
    case practica::Calor::Caliente: return kNaranja;
    case practica::Calor::Ardiente: return kBermellon;
    case practica::Calor::SinDatos: break;
    }
    return {};
}

void limpia(QChart *c)
{
    c->removeAllSeries();
    for (QAbstractAxis *eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
}

void preparaEje(QAbstractAxis *eje, const QFont &fuente)
{
    eje->setLabelsFont(fuente);
    eje->setLabelsColor(Qt::black);
    eje->setTitleFont(fuente);
    eje->setTitleBrush(QBrush(Qt::black));
    eje->setLinePenColor(estilo::kOliva);
    eje->setGridLineColor(kRejilla);
}

// The chart's axes: `ejeX` along the bottom, and up the side presses per minute from 0 to a
// little above the largest value.
void ponEjes(QChart *c, QAbstractAxis *ejeX, double maximo, const QFont &fuente, const QString &tituloY)
{
    auto *ejeY = new QValueAxis;
    ejeY->setTitleText(tituloY);
    ejeY->setLabelFormat(QStringLiteral("%.0f"));
    ejeY->setRange(0, maximo > 0 ? maximo * 1.1 : 10);
    ejeY->applyNiceNumbers();
    for (QAbstractAxis *eje : {ejeX, static_cast<QAbstractAxis *>(ejeY)})
        preparaEje(eje, fuente);
    c->addAxis(ejeX, Qt::AlignBottom);
    c->addAxis(ejeY, Qt::AlignLeft);
}

} // namespace graficos
