// The count kept by pieces through any sequence of edits, against the one-pass count of
// the whole text after each edit: typing, deleting, pastes and cuts anywhere, with pieces
// of a few code units so that every edit meets borders between them.
#include "comun.h"

#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// A short run of code units from the input, most of them from a small set whose handling
// differs, so that CRs, line breaks and surrogate halves meet often.
QString unidades(FuzzedDataProvider &f, int maximo)
{
    static const char16_t kEspeciales[] = {u' ', u'\t', u'\r', u'\n', 0x2029, 0x2028, 0xFDD0,
                                           0xFDD1, 0x0001, u'a', 0x00E9, 0x00A0, 0xD83D, 0xDE00};
    QString t;
    const int n = f.ConsumeIntegralInRange(0, maximo);
    for (int i = 0; i < n && f.remaining_bytes() > 0; ++i) {
        const uint8_t b = f.ConsumeIntegral<uint8_t>();
        if (b < 224)
            t += QChar(kEspeciales[b % std::size(kEspeciales)]);
        else
            t += QChar(f.ConsumeIntegral<char16_t>());
    }
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    FuzzedDataProvider f(datos, tamano);
    const qsizetype trozo = f.ConsumeBool() ? f.ConsumeIntegralInRange<qsizetype>(1, 8)
                                            : practica::ContadorCaracteres::kTrozo;
    practica::ContadorCaracteres contador(trozo);
    QString espejo = unidades(f, 64);
    contador.asigna(espejo);
    int edicion = 0;
    while (f.remaining_bytes() > 0) {
        const qsizetype largo = espejo.size();
        const qsizetype pos = f.ConsumeIntegralInRange<qsizetype>(0, largo);
        const qsizetype quitados = f.ConsumeIntegralInRange<qsizetype>(0, largo - pos);
        QString anadidos = unidades(f, 16);
        // now and then a long run, so that real pieces fill and split
        if (f.ConsumeIntegralInRange(0, 15) == 0)
            anadidos = anadidos.repeated(f.ConsumeIntegralInRange(1, 300));
        contador.cambia(pos, quitados, anadidos);
        espejo.replace(pos, quitados, anadidos);
        ++edicion;
        const qsizetype esperado = practica::cuentaCaracteres(espejo);
        if (contador.largo() != espejo.size() || contador.cuenta() != esperado) {
            fuzz::muestra(espejo);
            std::fprintf(stderr, "edit %d, pieces of %lld\n", edicion, static_cast<long long>(trozo));
            fuzz::falla("ContadorCaracteres", contador.cuenta(), esperado);
        }
    }
    if (contador.texto() != espejo) {
        fuzz::muestra(espejo);
        fuzz::falla("texto", contador.largo(), espejo.size());
    }
    return 0;
}
