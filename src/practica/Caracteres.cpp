#include "Caracteres.h"

namespace practica {

namespace {

bool esSaltoDeLinea(char16_t c)
{
    // paragraph and line separators, and the frame marks a pasted table leaves
    return c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace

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
    bool saltaSiguiente = false;
    while (p < fin) {
        char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < fin && QChar::isLowSurrogate(*p))
            ++p; // one character, outside the code page: a plain one
        if (esSaltoDeLinea(c)) {
            // CR LF: the CR swallows the LF
            if (saltaSiguiente) {
                // a CR before it swallows the CR, which leaves the LF kept
                saltaSiguiente = false;
                ++pendientes;
            }
            continue;
        }
        if (saltaSiguiente) {
            saltaSiguiente = false;
            continue;
        }
        if (c == 13) {
            saltaSiguiente = true;
            continue;
        }
        if (c == 9 || c == 32)
            continue;
        if (c < 32) {
            ++pendientes;
        } else {
            cuenta += pendientes + 1;
            pendientes = 0;
        }
    }
    return cuenta;
}

} // namespace practica
