#pragma once
// The look of the program's charts (Qt Charts), for every window that draws one.
#include "practica/EstadisticasTeclas.h"

#include <QColor>
#include <QString>

class QAbstractAxis;
class QChart;
class QFont;

namespace graficos {

// The series' own colours, beside the windows' palette: no two alike, also as a reader
// with deuteranopia or protanopia sees them (no red against green), and each clear on the
// box colour.
inline const QColor kAzul{0x00, 0x72, 0xB2};
inline const QColor kCeleste{0x56, 0xB4, 0xE9};
inline const QColor kBermellon{0xD5, 0x5E, 0x00};
inline const QColor kNegro{0x00, 0x00, 0x00};
inline const QColor kRejilla{0xDD, 0xD2, 0x9A};
// The heat map's scale, from the same family: sky blue, yellow, orange, vermilion, which a
// reader with any of the common colour blindnesses still sees in order; black engravings
// read on each.
inline const QColor kAmarillo{0xF0, 0xE4, 0x42};
inline const QColor kNaranja{0xE6, 0x9F, 0x00};

// A class of the heat map as a key's fill; invalid for no figure.
QColor colorCalor(practica::Calor calor);

// A chart on the box colour with dark text, whatever the desktop's palette, in the
// windows' font.
void preparaGrafico(QChart *c, const QFont &fuente);

// Takes every series and axis off the chart, to draw it again.
void limpia(QChart *c);

// An axis in the chart's colours and font.
void preparaEje(QAbstractAxis *eje, const QFont &fuente);

// The chart's axes: `ejeX` along the bottom, and up the side presses per minute from 0 to a
// little above the largest value.
void ponEjes(QChart *c, QAbstractAxis *ejeX, double maximo, const QFont &fuente, const QString &tituloY = {});

} // namespace graficos
