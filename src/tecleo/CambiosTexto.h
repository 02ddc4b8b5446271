#pragma once
// A text document's change reports, turned into edits of its raw text (toRawText()): what
// lets a count of the text follow the document without copying it on every key press.
#include <QString>

class QTextDocument;

namespace cambios {

struct Edicion {
    qsizetype posicion = 0;
    qsizetype quitados = 0;
    QString anadidos;
    // The report did not fit the text as it was known, or covered most of it: `anadidos`
    // then holds the whole raw text, to start over from.
    bool entero = false;
};

// One QTextDocument::contentsChange(posicion, quitados, anadidos) report, for a raw text
// that was `largoAnterior` code units long before it. The document reports the paragraph
// mark that ends every document as part of some changes (setting or clearing the whole
// text, say), and a change of format alone as text removed and put back: both come out
// right here.
Edicion edicionCruda(const QTextDocument &documento, qsizetype largoAnterior, int posicion,
                     int quitados, int anadidos);

} // namespace cambios
