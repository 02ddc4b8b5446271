#pragma once
// A plain, slow model of the exam marking, for holding the engine's searches against it:
// the words split by the rule as it reads, the whole table of typed × model words, and a
// check that a marking the engine gives is a marking of those words at all.
#include "practica/Correccion.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace referencia {

// Words: maximal runs of characters other than space, tab, line breaks and no-break space.
inline QStringList palabrasDe(const QString &texto)
{
    static const QString kBlancos = QStringLiteral(" \t\n\v\f\r\u0085\u00A0\u2028\u2029\uFDD0\uFDD1");
    QStringList out;
    QString actual;
    for (QChar c : texto) {
        if (kBlancos.contains(c)) {
            if (!actual.isEmpty())
                out << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty())
        out << actual;
    return out;
}

struct Puntuacion {
    qsizetype errores = 0;
    qsizetype alcanzadas = 0; // the longest beginning of the model the errors are got with
};

// Edit distance of the typed words to each beginning of the model, in a full table.
template <typename T>
Puntuacion puntua(const std::vector<T> &escritas, const std::vector<T> &modelo)
{
    const size_t n = escritas.size(), m = modelo.size();
    std::vector<qsizetype> fila(m + 1), antes(m + 1);
    for (size_t j = 0; j <= m; ++j)
        antes[j] = qsizetype(j);
    for (size_t i = 1; i <= n; ++i) {
        fila[0] = qsizetype(i);
        for (size_t j = 1; j <= m; ++j) {
            const qsizetype cambio = antes[j - 1] + (escritas[i - 1] == modelo[j - 1] ? 0 : 1);
            fila[j] = std::min({cambio, antes[j] + 1, fila[j - 1] + 1});
        }
        std::swap(fila, antes);
    }
    Puntuacion p{antes[0], 0};
    for (size_t j = 1; j <= m; ++j) {
        if (antes[j] <= p.errores)
            p = {antes[j], qsizetype(j)};
    }
    return p;
}

// What is wrong with a marking of these words, or an empty text when it is a right one:
// every typed word once and in order, the model words from the first in order, each step
// the kind its words make it, as many errors as steps that are errors, and no missing word
// last.
template <typename T>
QString revisa(const std::vector<T> &escritas, const std::vector<T> &modelo,
               qsizetype errores, qsizetype alcanzadas, const std::vector<practica::Paso> &pasos)
{
    using practica::Marca;
    qsizetype i = 0, j = 0, cuenta = 0;
    const auto n = qsizetype(escritas.size());
    for (size_t x = 0; x < pasos.size(); ++x) {
        const practica::Paso &p = pasos[x];
        const QString donde = QStringLiteral("step %1 (%2, %3): ").arg(x).arg(p.escrita).arg(p.modelo);
        if (p.escrita != i || p.modelo != j)
            return donde + QStringLiteral("expected (%1, %2)").arg(i).arg(j);
        switch (p.marca) {
        case Marca::Bien:
        case Marca::Mal:
            if (i >= n || j >= qsizetype(modelo.size()))
                return donde + QStringLiteral("past the end");
            if ((escritas[size_t(i)] == modelo[size_t(j)]) != (p.marca == Marca::Bien))
                return donde + QStringLiteral("right and wrong mixed up");
            cuenta += p.marca == Marca::Mal;
            ++i;
            ++j;
            break;
        case Marca::Sobra:
            if (i >= n)
                return donde + QStringLiteral("past the typed words");
            ++cuenta;
            ++i;
            break;
        case Marca::Falta:
            if (j >= qsizetype(modelo.size()) || i >= n)
                return donde + QStringLiteral("missing word with nothing after it");
            ++cuenta;
            ++j;
            break;
        }
    }
    if (i != n)
        return QStringLiteral("%1 typed words marked of %2").arg(i).arg(n);
    if (j != alcanzadas)
        return QStringLiteral("%1 model words marked, %2 said reached").arg(j).arg(alcanzadas);
    if (cuenta != errores)
        return QStringLiteral("%1 errors marked, %2 counted").arg(cuenta).arg(errores);
    return {};
}

} // namespace referencia
