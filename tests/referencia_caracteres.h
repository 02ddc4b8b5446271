#pragma once
// A deliberately slow, literal model of the character count, for checking the one-pass
// count against it: it rewrites the text step by step, exactly as the rule reads, and is
// shared by the tests that compare the two on generated texts.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <string>

namespace referencia {

// Readable form of a generated text for a failure message.
inline QByteArray escapado(const QString &texto)
{
    QByteArray out;
    for (QChar c : texto) {
        if (c.unicode() >= 33 && c.unicode() < 127)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}


// The text as code points; a lone surrogate stays one code point of its own.
inline std::u32string puntosDeCodigo(QStringView texto)
{
    std::u32string s;
    s.reserve(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size()
            && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            s.push_back(QChar::surrogateToUcs4(c, texto[i + 1].unicode()));
            ++i;
        } else {
            s.push_back(c);
        }
    }
    return s;
}

inline void recorta(std::u32string &s)
{
    const auto blanco = [](char32_t c) { return c <= 32; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blanco));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blanco).base(), s.end());
}

inline void quitaTodos(std::u32string &s, char32_t c)
{
    for (auto p = s.find(c); p != std::u32string::npos; p = s.find(c))
        s.erase(p, 1);
}

// Characters of a typing box's raw text, counted the long way.
inline qsizetype cuentaCaracteres(QStringView texto)
{
    // every paragraph or line separator stands for a CR LF pair, and so does each frame
    // mark a pasted table leaves, which the box's plain text shows as a line break
    std::u32string s;
    for (char32_t c : puntosDeCodigo(texto)) {
        if (c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1)
            s += U"\r\n";
        else
            s.push_back(c);
    }
    recorta(s);
    // the first CR goes with the character right after it, again and again
    for (auto p = s.find(U'\r'); p != std::u32string::npos; p = s.find(U'\r'))
        s.erase(p, 2);
    quitaTodos(s, U'\t');
    quitaTodos(s, U' ');
    recorta(s);
    return qsizetype(s.size());
}

} // namespace referencia
