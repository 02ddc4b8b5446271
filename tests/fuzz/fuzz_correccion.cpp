// The exam marking of any two texts against the full table of typed × model words: the
// words each text splits into, the errors, the model words reached, and that the marking
// is one of those words. Both searches are also run on their own, the diagonal one with a
// small limit, so that giving up is tried as well as finishing.
#include "comun.h"
#include "referencia_correccion.h"

#include "practica/Correccion.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QHash>

namespace {

// A text of words from a small set, so that equal words are frequent, among blanks of
// every kind and now and then a character of any value.
QString texto(FuzzedDataProvider &f, int maximo)
{
    static const char16_t *const kPiezas[] = {u"a", u"b", u"La", u"la", u"é", u"\u00E9", u"e\u0301",
                                              u"\U0001F600", u"\u05E9"};
    static const char16_t kBlancos[] = {u' ', u'\t', u'\r', u'\n', 0x2029, 0x2028, 0x00A0, 0x0085,
                                        0x000B, 0x000C, 0xFDD0, 0x202F, 0x0001};
    QString t;
    const int n = f.ConsumeIntegralInRange(0, maximo);
    for (int i = 0; i < n && f.remaining_bytes() > 0; ++i) {
        const uint8_t b = f.ConsumeIntegral<uint8_t>();
        if (b < 110)
            t += QString::fromUtf16(kPiezas[b % std::size(kPiezas)]);
        else if (b < 250)
            t += QChar(kBlancos[b % std::size(kBlancos)]);
        else
            t += QChar(f.ConsumeIntegral<char16_t>());
    }
    return t;
}

[[noreturn]] void falla(const QString &modelo, const QString &escrito, const QString &que)
{
    std::fputs("model: ", stderr);
    fuzz::muestra(modelo);
    std::fputs("typed: ", stderr);
    fuzz::muestra(escrito);
    std::fprintf(stderr, "%s\n", qPrintable(que));
    std::abort();
}

void comprueba(const QString &modelo, const QString &escrito, const std::vector<QString> &m,
               const std::vector<QString> &t, const referencia::Puntuacion &ref, const char *quien,
               qsizetype errores, qsizetype alcanzadas, const std::vector<practica::Paso> &pasos)
{
    if (errores != ref.errores || alcanzadas != ref.alcanzadas)
        falla(modelo, escrito, QStringLiteral("%1: %2 errors, %3 reached instead of %4, %5")
                                   .arg(QLatin1String(quien)).arg(errores).arg(alcanzadas)
                                   .arg(ref.errores).arg(ref.alcanzadas));
    const QString mal = referencia::revisa(t, m, errores, alcanzadas, pasos);
    if (!mal.isEmpty())
        falla(modelo, escrito, QLatin1String(quien) + QStringLiteral(": ") + mal);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    FuzzedDataProvider f(datos, tamano);
    const int maximo = f.ConsumeBool() ? 40 : 400;
    const QString modelo = texto(f, maximo);
    const QString escrito = texto(f, maximo);
    const QStringList ml = referencia::palabrasDe(modelo);
    const QStringList tl = referencia::palabrasDe(escrito);
    const std::vector<QString> m(ml.begin(), ml.end());
    const std::vector<QString> t(tl.begin(), tl.end());
    const referencia::Puntuacion ref = referencia::puntua(t, m);

    const practica::Correccion c = practica::corrige(modelo, escrito);
    comprueba(modelo, escrito, m, t, ref, "corrige", c.errores, qsizetype(c.modelo.size()), c.pasos);
    if (qsizetype(c.escritas.size()) != tl.size())
        falla(modelo, escrito, QStringLiteral("typed words"));
    for (qsizetype i = 0; i < tl.size(); ++i) {
        const practica::Palabra p = c.escritas[size_t(i)];
        if (escrito.mid(p.inicio, p.largo) != tl[i])
            falla(modelo, escrito, QStringLiteral("typed word %1 misplaced").arg(i));
    }

    // the searches on their own, words numbered as the engine numbers them
    QHash<QString, int32_t> ids;
    std::vector<int32_t> ti, mi;
    for (const QString &w : t)
        ti.push_back(ids.contains(w) ? ids.value(w) : ids.insert(w, int32_t(ids.size())).value());
    for (const QString &w : m)
        mi.push_back(ids.value(w, -1));
    const practica::detalle::Alineacion bits = practica::detalle::alineaPorBits(ti, mi);
    comprueba(modelo, escrito, m, t, ref, "bits", bits.errores, bits.alcanzadas, bits.pasos);
    practica::detalle::Alineacion diag;
    const int32_t limite = f.ConsumeIntegralInRange<int32_t>(0, 30);
    if (practica::detalle::alineaPorDiagonales(ti, mi, limite, diag))
        comprueba(modelo, escrito, m, t, ref, "diagonals", diag.errores, diag.alcanzadas, diag.pasos);
    else if (ref.errores <= limite)
        falla(modelo, escrito, QStringLiteral("diagonals gave up at %1 errors").arg(limite));
    return 0;
}
