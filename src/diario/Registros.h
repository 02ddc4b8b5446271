#pragma once
// What the practice journal keeps of a practice or an exam: plain values, filled by the
// window that ran it and read back by the progress window. Nothing here knows a window.
#include "practica/Examen.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace diario {

enum class Tipo : qint8 { Practica = 0, Examen = 1, Leccion = 2 };

// One practice of the main window, as its displays showed it when it was last written.
struct RegistroPractica {
    qint64 id = 0;             // the journal's own; 0 until the row has been written
    // The row's name everywhere else (the class's server): made at its first write and
    // kept, like the number of times it has been written, for a row deleted and written
    // anew, so that the server takes the new writing for a newer one of the same row.
    QString uid;
    qint32 revision = 0;
    QDateTime inicio;          // when the practice started (now, if left invalid)
    qint32 segundos = 0;       // practice time, pauses left out
    qint32 pulsaciones = 0;    // gross key presses
    qint32 caracteres = 0;
    qint32 intro = 0;
    qint32 tabulador = 0;
    qint32 retroceso = 0;
    QList<qint32> minutos;     // the presses of each closed minute, in order
    qint32 mejorMinuto = 0;
    qint32 peorMinuto = 0;
    double media = 0;          // presses per minute, as the main window shows it
    // The statistics per key, packed (practica::EstadisticasTeclas::empaqueta); empty for
    // none. Kept in this journal only, never sent to the class's server.
    QByteArray teclas;
};

// An exam: its key presses are counted as a practice's, and scored against the model.
struct RegistroExamen : RegistroPractica {
    QString titulo;            // the model text's
    qint32 errores = 0;
    qint32 penalizacion = 0;   // errors x penalty per error
    qint32 netas = 0;
    double netasMinuto = 0;
    double porcentajeErrores = 0;
    bool apto = false;
    practica::AjustesExamen ajustes;   // the scoring settings it ran with (its alarm is not kept)
    QString asignado;          // the uid of the class's assigned exam it answers; empty if none
};

// An attempt at a lesson of the course, or at an own text copied with its guide, written
// once when it ends: its presses counted as a practice's (media is the presses per
// minute), and compared with the text.
struct RegistroLeccion : RegistroPractica {
    QString leccion;           // the lesson's id; empty for an own text
    QString titulo;            // the lesson's title, or the own text's
    qint32 errores = 0;        // places typed wrong at the first try
    double precision = 0;      // % right at the first try
    bool superada = false;
    qint32 metaPrecision = 0;  // the goals it was judged by
    qint32 metaPulsaciones = 0;
};

// One line of the journal's list: every value of its row but the minutes, which only
// the chart of one practice needs (Diario::minutosDe); their number is here. A lesson
// keeps its verdict in `apto`.
struct Fila : RegistroExamen {
    Tipo tipo = Tipo::Practica;
    qint32 minutosCerrados = 0;
    QString leccion;
    double precision = 0;
    qint32 metaPrecision = 0;
    qint32 metaPulsaciones = 0;
};

// The kind of a row as the class's server names it.
inline QString nombreTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Examen: return QStringLiteral("examen");
    case Tipo::Leccion: return QStringLiteral("leccion");
    case Tipo::Practica: break;
    }
    return QStringLiteral("practica");
}

inline QString veredicto(bool apto)
{
    return apto ? QStringLiteral("APTO") : QStringLiteral("NO APTO");
}

inline QString veredictoLeccion(bool superada)
{
    return superada ? QStringLiteral("Superada") : QStringLiteral("No superada");
}

// A row's verdict as its kind words it; none for a practice.
inline QString veredictoDe(const Fila &f)
{
    switch (f.tipo) {
    case Tipo::Examen: return veredicto(f.apto);
    case Tipo::Leccion: return veredictoLeccion(f.apto);
    case Tipo::Practica: break;
    }
    return {};
}

} // namespace diario
