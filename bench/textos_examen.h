#pragma once
// The texts of the exam benchmarks: a 1 MB model and a candidate's copy of it with errors.
#include "practica/TextosModelo.h"

#include <QRandomGenerator>
#include <QString>

namespace bench {

constexpr qsizetype kMega = 1 << 20;
constexpr int kPalabrasExamen = 20'000; // a fast typist over 59 minutes

// The built-in texts one after another up to 1 MB: the prose of an exam, paragraphs and all.
inline const QString &modeloMega()
{
    static const QString t = [] {
        QString todo;
        for (const practica::TextoModelo &m : practica::textosModelo())
            todo += m.texto + QStringLiteral("\n\n");
        QString out = todo.repeated(kMega / todo.size() + 1);
        out.truncate(kMega);
        return out;
    }();
    return t;
}

// The model's first words typed by a candidate who gets `porMil` words in a thousand wrong:
// a letter changed, a word left out or a word typed twice, in equal shares.
inline QString copiaConErrores(const QString &modelo, int palabras, int porMil)
{
    QRandomGenerator azar(porMil + 1);
    QString out;
    int hechas = 0;
    for (const QString &p : modelo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (hechas++ == palabras)
            break;
        if (int(azar.bounded(1000)) >= porMil) {
            out += p + QLatin1Char(' ');
            continue;
        }
        switch (azar.bounded(3)) {
        case 0:
            out += p + QStringLiteral("x ");
            break;
        case 1:
            break;
        default:
            out += p + QLatin1Char(' ') + p + QLatin1Char(' ');
            break;
        }
    }
    return out;
}

} // namespace bench
