/*
 * Turns the steps a marking flagged as wrong or missing into a list of the model's words without
 * repeats, then lays each word out several times in space-separated lines no wider than a limit.
 */
#include "practica/Repaso.h"

#include "practica/Ejercicio.h"

namespace practica {

QStringList palabrasFalladas(const Correccion &correccion, QStringView modelo)
{
    QStringList l;
    for (const Paso &p : correccion.pasos) {
        if (p.marca != Marca::Mal && p.marca != Marca::Falta)
            continue;
        const Palabra &w = correccion.modelo.at(std::size_t(p.modelo));
        const QString palabra = textoParaCopiar(modelo.sliced(w.inicio, w.largo));
        // textoParaCopiar can leave nothing of a word; such words and repeats are skipped, so each
        // word keeps the place of its first miss.
        if (!palabra.isEmpty() && !l.contains(palabra))
            l << palabra;
    }
    return l;
}

QString textoPalabrasFalladas(const Correccion &correccion, QStringView modelo, int veces, int ancho)
{
    QStringList lineas;
    QString linea;
    for (const QString &p : palabrasFalladas(correccion, modelo)) {
        for (int i = 0; i < veces; ++i) {
            // A line closes before a word that would pass ancho, but an empty line always takes
            // the word. Example: ancho 10, line "casa casa" (9), adding " casa" makes 14, so a new
            // line starts.
            if (!linea.isEmpty() && linea.size() + 1 + p.size() > ancho) {
                lineas << linea;
                linea.clear();
            }
            if (!linea.isEmpty())
                linea += u' ';
            linea += p;
        }
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas.join(u'\n');
}

} // namespace practica
