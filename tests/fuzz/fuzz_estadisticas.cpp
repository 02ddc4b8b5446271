// The statistics per key fed any sequence of characters due and typed (any code unit,
// dead keys and modifiers reported or not, pauses, the clock going any way), against what
// must hold whatever comes: no key with more errors than steps due, each error one
// confusion, no time past the break of 2 s, free practice adding times only; and the packed
// form read back from any bytes, a value read giving itself again.
#include "comun.h"

#include "practica/EstadisticasTeclas.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>

namespace {

using practica::CifrasTecla;
using practica::EstadisticasTeclas;
using practica::RecuentoTeclas;
using practica::teclado::Golpe;
using practica::teclado::Tecla;

// A fixed set drawn on half the time, so that the recount meets these characters far more often
// than random code units would bring them.
constexpr std::u16string_view kCaracteres = u"aAáÁüÜúàÀâ@\"¿?¡ñÑpP ´`^¨\b\r\n\t€sS1!º\\{}";

// Half the draws take one of the fixed characters, the other half any 16-bit code unit, lone
// surrogates included.
char16_t caracter(FuzzedDataProvider &d)
{
    if (d.ConsumeBool())
        return kCaracteres[d.ConsumeIntegralInRange<std::size_t>(0, kCaracteres.size() - 1)];
    return d.ConsumeIntegral<char16_t>();
}

// These rules must hold after every step, for each key index from 0 to kTeclas - 1. Errors never
// exceed steps due. A key's row of confusions sums to its errors. Its milliseconds stay between 0
// and kMaximoMs per timed press, so three timed presses allow at most three times kMaximoMs.
void compruebaFijas(const EstadisticasTeclas &e)
{
    for (int i = 0; i < practica::teclado::kTeclas; ++i) {
        const CifrasTecla &c = e.teclas[std::size_t(i)];
        if (c.errores > c.debidas)
            fuzz::falla("errors past the steps due", c.errores, c.debidas);
        qint64 confusiones = 0;
        for (qint32 v : e.confusiones[std::size_t(i)])
            confusiones += v;
        if (confusiones != c.errores)
            fuzz::falla("confusions against errors", confusiones, c.errores);
        if (c.milisegundos < 0 || c.milisegundos > RecuentoTeclas::kMaximoMs * c.cronometradas)
            fuzz::falla("time past the break", c.milisegundos, RecuentoTeclas::kMaximoMs * c.cronometradas);
    }
}

// A pointer to member lets one loop sum any per-key field over all keys.
qint64 suma(const EstadisticasTeclas &e, qint32 CifrasTecla::*campo)
{
    qint64 n = 0;
    for (const CifrasTecla &c : e.teclas)
        n += c.*campo;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    FuzzedDataProvider d(datos, tamano);
    // Raw bytes go to the unpacker. Whatever it accepts must keep the fixed rules and read back
    // equal after packing again.
    if (d.ConsumeBool()) {
        const std::vector<uint8_t> bytes = d.ConsumeRemainingBytes<uint8_t>();
        const auto leida = EstadisticasTeclas::desempaqueta(
            QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
        if (leida) {
            compruebaFijas(*leida);
            if (EstadisticasTeclas::desempaqueta(leida->empaqueta()) != leida)
                fuzz::falla("packed form read back", 0, 1);
        }
        return 0;
    }

    RecuentoTeclas r;
    // The clock may start negative. Each step moves it by -100 to 3000 ms, so time can also run
    // backwards.
    qint64 ahora = d.ConsumeIntegralInRange<qint64>(-5000, 5000);
    while (d.remaining_bytes() > 0) {
        ahora += d.ConsumeIntegralInRange<qint64>(-100, 3000);
        // A copy is taken before the step, so the step's own effect can be measured as a
        // difference.
        const EstadisticasTeclas antes = r.estadisticas();
        switch (d.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
            r.pausa();
            break;
        case 1:
            // The range includes kTeclas itself, one past the last index compruebaFijas visits.
            r.modificador(Tecla(d.ConsumeIntegralInRange<int>(0, practica::teclado::kTeclas)), ahora);
            break;
        case 2:
            r.muerta({Tecla(d.ConsumeIntegralInRange<int>(0, practica::teclado::kTeclas)),
                      d.ConsumeBool() ? Tecla::MayusIzquierda : Tecla::Ninguna},
                     ahora);
            break;
        case 3:
            r.setMayusculas(d.ConsumeBool());
            break;
        case 4: {
            r.libre(caracter(d), ahora);
            const EstadisticasTeclas &e = r.estadisticas();
            // Free practice may add times only: the sums of presses, steps due and errors must not
            // move.
            for (auto campo : {&CifrasTecla::pulsaciones, &CifrasTecla::debidas, &CifrasTecla::errores}) {
                if (suma(e, campo) != suma(antes, campo))
                    fuzz::falla("free practice counted more than times", suma(e, campo), suma(antes, campo));
            }
            break;
        }
        default: {
            // Half the time nothing is due (0), and half the time the press is untimed (-1).
            const char16_t debida = d.ConsumeBool() ? 0 : caracter(d);
            r.pulsacion(debida, caracter(d), d.ConsumeBool() ? ahora : -1);
            const EstadisticasTeclas &e = r.estadisticas();
            const qint64 pulsadas = suma(e, &CifrasTecla::pulsaciones) - suma(antes, &CifrasTecla::pulsaciones);
            const qint64 debidas = suma(e, &CifrasTecla::debidas) - suma(antes, &CifrasTecla::debidas);
            // One character may add at most 5 presses and 4 steps due.
            if (pulsadas > 5)
                fuzz::falla("presses of one character", pulsadas, 5);
            if (debidas > 4)
                fuzz::falla("steps due of one character", debidas, 4);
            break;
        }
        }
        compruebaFijas(r.estadisticas());
    }
    // The statistics gathered over the whole run must survive packing and unpacking unchanged.
    if (EstadisticasTeclas::desempaqueta(r.estadisticas().empaqueta()) != r.estadisticas())
        fuzz::falla("packed form of the statistics gathered", 0, 1);
    return 0;
}
