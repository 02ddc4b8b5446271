// The keystroke counter fed any characters, Caps Lock states, pauses, resets and clock
// ticks (on the beat, out of step, after stalls) through the practice, against a second
// reading of the counting rules written here without the engine's tables: characters are
// named as they are typed, not by their codes.
#include "comun.h"

#include "practica/Practica.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>

namespace {

// Characters that need Shift, AltGr or a dead key besides their own key, as the Spanish
// keyboard types them.
constexpr std::u32string_view kConShift = U"!\"$%&/()=·ª?¿*_:;ÇÑABCDEFGHIJKLMNOPQRSTUVWXYZ¨";
constexpr std::u32string_view kConAltGr = U"\\|@#[]{}€";
constexpr std::u32string_view kConAcento = U"áéíóúüÁÉÍÓÚÜ";
constexpr std::u32string_view kMayusculaAcentuada = U"ÁÉÍÓÚÜ";

bool contiene(std::u32string_view lista, char32_t c)
{
    return lista.find(c) != std::u32string_view::npos;
}

// Key presses of one character: Backspace none, Tab and Enter one, anything else one,
// plus one for Shift, AltGr or the dead key when Caps Lock is off, plus one for the Shift
// of a capital accented vowel whatever Caps Lock says. A character the code page lacks
// (an emoji, a C1 control) is typed as one plain key.
int pulsaciones(char32_t c, bool bloqueoMayusculas)
{
    if (c == U'\b')
        return 0;
    if (c == U'\t' || c == U'\r')
        return 1;
    int n = 1;
    if (!bloqueoMayusculas && (contiene(kConShift, c) || contiene(kConAltGr, c) || contiene(kConAcento, c)))
        ++n;
    if (contiene(kMayusculaAcentuada, c))
        ++n;
    return n;
}

struct Modelo {
    qint64 total = 0, minuto = 0, enter = 0, tabulador = 0, retroceso = 0;
    int mayusculas = 0;
    bool enMarcha = false;
    qint64 segundos = 0; // of the current minute
};

qint64 reloj(const practica::Practica &p)
{
    return qint64(p.Horas) * 3600 + p.Minutos * 60 + p.Segundos;
}

// The seconds the practice's clock moved (a day at most): the minute count starts over
// whenever they complete a minute.
void sigueReloj(Modelo &m, qint64 movido)
{
    constexpr qint64 kDia = 24 * 3600;
    const qint64 segundos = (movido % kDia + kDia) % kDia;
    if (m.segundos + segundos >= 60)
        m.minuto = 0;
    m.segundos = (m.segundos + segundos) % 60;
}

// Mostly a second on the beat; now and then a tick out of step or a stall of a few minutes.
practica::Instante hueco(FuzzedDataProvider &f)
{
    switch (f.ConsumeIntegralInRange(0, 7)) {
    case 0: return practica::Instante(f.ConsumeIntegralInRange<qint64>(0, 200 * 1000));
    case 1: return practica::Instante(f.ConsumeIntegralInRange<qint64>(0, 2000));
    default: return practica::Instante(1000);
    }
}

char32_t caracter(FuzzedDataProvider &f)
{
    // mostly the characters the rules name, their neighbours and controls; now and then
    // anything up to the top of Unicode, lone surrogates included
    static constexpr std::u32string_view kCercanos =
        U"\b\t\r\n aAzZ09!\"$%&/()=·ª?¿*_:;çÇñÑ¨´`^\\|@#[]{}€<>ºáéíóúüÁÉÍÓÚÜàÀ\u00A0\u0080\u0081\u009F\u0152\u2013\U0001F600";
    if (f.ConsumeIntegralInRange(0, 3) != 0)
        return kCercanos[f.ConsumeIntegralInRange<size_t>(0, kCercanos.size() - 1)];
    return f.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
}

void compara(const practica::Practica &p, const Modelo &m, int paso)
{
    const auto igual = [&](const char *que, qint64 obtenido, qint64 esperado) {
        if (obtenido != esperado) {
            std::fprintf(stderr, "step %d: ", paso);
            fuzz::falla(que, obtenido, esperado);
        }
    };
    igual("TotalPulsaciones", p.TotalPulsaciones, m.total);
    igual("PulsacionesMinuto", p.PulsacionesMinuto, m.minuto);
    igual("ContEnter", p.ContEnter, m.enter);
    igual("ContTabulador", p.ContTabulador, m.tabulador);
    igual("ContRetroceso", p.ContRetroceso, m.retroceso);
    igual("EnMarcha", p.enMarcha(), m.enMarcha);
    igual("PPulsaciones", QString(p.vista.PPulsaciones).remove(u',').toLongLong(), m.total);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    FuzzedDataProvider f(datos, tamano);
    practica::Practica p;
    p.locale = QLocale::c();
    p.valoresIniciales();
    Modelo m;
    practica::Instante ahora{0};
    int paso = 0;
    while (f.remaining_bytes() > 0) {
        ++paso;
        switch (f.ConsumeIntegralInRange(0, 9)) {
        case 0: { // the lock-key layer reads Caps Lock: off, on, or any value it might hold
            const int valores[] = {0, 1, 1, -1, 2};
            p.Mayusculas = m.mayusculas = valores[f.ConsumeIntegralInRange(0, 4)];
            break;
        }
        case 1: { // a pause, which first counts the running seconds since the last tick
            const qint64 antes = reloj(p);
            ahora += hueco(f);
            p.pausa(ahora);
            sigueReloj(m, reloj(p) - antes);
            m.enMarcha = false;
            break;
        }
        case 2:
            if (f.ConsumeIntegralInRange(0, 7) == 0) {
                p.borraTodo();
                m = Modelo{};
            } else { // a tick on the beat or after a stall; each minute it completes closes
                const qint64 antes = reloj(p);
                ahora += hueco(f);
                p.tic(ahora);
                sigueReloj(m, reloj(p) - antes);
            }
            break;
        default: {
            const char32_t c = caracter(f);
            p.pulsacionUnicode(c);
            const int n = pulsaciones(c, m.mayusculas != 0);
            m.total += n;
            m.minuto += n;
            m.enter += c == U'\r';
            m.tabulador += c == U'\t';
            m.retroceso += c == U'\b';
            m.enMarcha = true;
            break;
        }
        }
        compara(p, m, paso);
    }
    return 0;
}
