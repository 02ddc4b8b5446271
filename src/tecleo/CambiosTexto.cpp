#include "tecleo/CambiosTexto.h"

#include <QTextDocument>

#include <algorithm>

namespace cambios {

Edicion edicionCruda(const QTextDocument &documento, qsizetype largoAnterior, int posicion,
                     int quitados, int anadidos)
{
    Edicion e;
    // the raw text leaves out the paragraph mark that ends the document
    const qsizetype largo = documento.characterCount() - 1;
    if (posicion >= 0 && posicion <= largoAnterior && posicion <= largo && quitados >= 0
        && anadidos >= 0) {
        e.posicion = posicion;
        e.quitados = std::min<qsizetype>(quitados, largoAnterior - posicion);
        const qsizetype nuevos = std::min<qsizetype>(anadidos, largo - posicion);
        // Reading the new text one character at a time costs a look-up each; past a
        // quarter of the text one copy of the whole is cheaper.
        if (nuevos - e.quitados == largo - largoAnterior && nuevos <= largo / 4 + 64) {
            e.anadidos.resize(nuevos);
            QChar *destino = e.anadidos.data();
            for (qsizetype i = 0; i < nuevos; ++i)
                destino[i] = documento.characterAt(int(posicion + i));
            return e;
        }
    }
    e = {};
    e.entero = true;
    e.anadidos = documento.toRawText();
    return e;
}

} // namespace cambios
