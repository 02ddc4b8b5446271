#include "practica/Caracteres.h"

namespace practica {

qsizetype cuentaCaracteres(QStringView texto)
{
    // One pass over the text as the CR LF form it stands for: skip up to the first
    // character above 32 (the leading trim), then drop every CR with the character after
    // it, every tab and every space; what is left counts up to its last character above
    // 32 (the trailing trim). Trailing blanks before the second trim cannot matter, since
    // whatever a CR among them swallows would be trimmed anyway.
    const char16_t *p = texto.utf16();
    const char16_t *const fin = p + texto.size();

    while (p < fin && (*p <= 32 || esSaltoDeLinea(*p)))
        ++p;

    qsizetype cuenta = 0;
    qsizetype pendientes = 0; // characters of 32 or less kept since the last one above 32
    while (p < fin) {
        // Most of a text is runs of plain characters: above 32 and below the first of the
        // line-break and surrogate code units, which all lie at U+2028 or higher.
        const char16_t *const inicio = p;
        while (p < fin && *p > 32 && *p < 0x2028)
            ++p;
        if (p != inicio) {
            cuenta += pendientes + (p - inicio);
            pendientes = 0;
            if (p == fin)
                break;
        }
        const char16_t c = *p++;
        if (c == 13) {
            // a CR swallows the character after it; a line break after it is a CR LF of
            // its own, whose CR goes and whose LF stays
            if (p < fin) {
                const char16_t siguiente = *p++;
                if (esSaltoDeLinea(siguiente))
                    ++pendientes;
                else if (QChar::isHighSurrogate(siguiente) && p < fin && QChar::isLowSurrogate(*p))
                    ++p;
            }
        } else if (c == 9 || c == 32 || esSaltoDeLinea(c)) {
            // tabs and spaces go; a line break is a CR LF whose CR swallows the LF
        } else if (c < 32) {
            ++pendientes;
        } else {
            // above U+2028: a surrogate pair is one character outside the code page
            if (QChar::isHighSurrogate(c) && p < fin && QChar::isLowSurrogate(*p))
                ++p;
            cuenta += pendientes + 1;
            pendientes = 0;
        }
    }
    return cuenta;
}

} // namespace practica
