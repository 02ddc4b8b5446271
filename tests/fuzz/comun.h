#pragma once
// What the fuzz targets share: reading the input as UTF-16 and stopping loudly on a mismatch.
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// The bytes as UTF-16 code units, low byte first, whatever they hold: lone surrogates,
// separators and controls included.
inline QString utf16(const uint8_t *datos, size_t tamano)
{
    QString t(qsizetype(tamano / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < tamano; i += 2)
        t[qsizetype(i / 2)] = QChar(char16_t(datos[i] | (datos[i + 1] << 8)));
    return t;
}

inline void muestra(const QString &texto)
{
    for (QChar c : texto) {
        if (c.unicode() >= 33 && c.unicode() < 127)
            std::fputc(c.unicode(), stderr);
        else
            std::fprintf(stderr, "\\u%04x", c.unicode());
    }
    std::fputc('\n', stderr);
}

[[noreturn]] inline void falla(const char *que, long long obtenido, long long esperado)
{
    std::fprintf(stderr, "%s: %lld instead of %lld\n", que, obtenido, esperado);
    std::abort();
}

} // namespace fuzz
