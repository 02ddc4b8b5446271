#include "practica/Textos.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace practica {

namespace {

// Significant digits the decimal form of a long double is read with before rounding:
// enough for an 80-bit extended to give back a 15-digit value exactly, and no more than
// a plain double carries where long double is one.
constexpr int kDigitos = LDBL_MANT_DIG >= 64 ? 18 : 15;

QString agrupa(const std::string &digitos, const QLocale &locale)
{
    const QString separador = locale.groupSeparator();
    QString out;
    out.reserve(int(digitos.size() + digitos.size() / 3 * separador.size()));
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separador;
        out += QLatin1Char(digitos[size_t(i)]);
    }
    return out;
}

} // namespace

QString dosDigitos(qint64 n)
{
    return n <= 9 && n >= 0 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString formatoEntero(qint64 n, const QLocale &locale)
{
    const bool negativo = n < 0;
    // magnitude through unsigned arithmetic, so that the smallest value has one too
    const quint64 m = negativo ? quint64(0) - quint64(n) : quint64(n);
    const QString grupos = agrupa(std::to_string(m), locale);
    return negativo ? locale.negativeSign() + grupos : grupos;
}

QString formatoDecimal(long double v, const QLocale &locale)
{
    if (!std::isfinite(v))
        return locale.toString(double(v));
    const bool negativo = std::signbit(v);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                 kDigitos - 1);
    const std::string texto(buf, r.ptr);
    // d.ddd...e±XX
    const size_t e = texto.find('e');
    std::string mantisa = texto.substr(0, e);
    mantisa.erase(std::remove(mantisa.begin(), mantisa.end(), '.'), mantisa.end());
    const int exponente = std::stoi(texto.substr(e + 1));

    std::string entera, fraccion;
    const int pos = exponente + 1; // digits before the decimal point
    if (pos <= 0) {
        entera = "0";
        fraccion = std::string(size_t(-pos), '0') + mantisa;
    } else if (size_t(pos) >= mantisa.size()) {
        entera = mantisa + std::string(size_t(pos) - mantisa.size(), '0');
    } else {
        entera = mantisa.substr(0, size_t(pos));
        fraccion = mantisa.substr(size_t(pos));
    }
    if (fraccion.size() < 3)
        fraccion.resize(3, '0');

    std::string cifras = entera + fraccion.substr(0, 2);
    if (fraccion[2] >= '5') {
        int i = int(cifras.size()) - 1;
        while (i >= 0 && cifras[size_t(i)] == '9')
            cifras[size_t(i--)] = '0';
        if (i < 0)
            cifras.insert(cifras.begin(), '1');
        else
            ++cifras[size_t(i)];
    }
    std::string ent = cifras.substr(0, cifras.size() - 2);
    const std::string dec = cifras.substr(cifras.size() - 2);
    const size_t primera = ent.find_first_not_of('0');
    ent = primera == std::string::npos ? "0" : ent.substr(primera);

    const bool cero = ent == "0" && dec == "00";
    QString out = agrupa(ent, locale) + locale.decimalPoint() + QString::fromLatin1(dec.c_str());
    return negativo && !cero ? locale.negativeSign() + out : out;
}

long double redondea15(long double v)
{
    if (!std::isfinite(v))
        return v;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    long double vuelta = v;
    std::from_chars(buf, r.ptr, vuelta, std::chars_format::general);
    return vuelta;
}

QString fechaLarga(const QDate &fecha, const QLocale &locale)
{
    return locale.toString(fecha, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
}

QString horaLarga(const QTime &hora, const QLocale &locale)
{
    // Drop the time-zone field ('t' outside quotes) and whatever it leaves empty around it,
    // such as the parentheses of "H:mm:ss (t)".
    const QString formato = locale.timeFormat(QLocale::LongFormat);
    QString limpio;
    bool entreComillas = false;
    for (QChar c : formato) {
        if (c == u'\'')
            entreComillas = !entreComillas;
        if (!entreComillas && c == u't')
            continue;
        limpio += c;
    }
    limpio.replace(QStringLiteral("()"), QString());
    limpio = limpio.trimmed();
    return locale.toString(hora, limpio);
}

} // namespace practica
