// What the engine costs on the typing path: the character count runs on every change of
// the typing box's whole text, and each key press runs the keystroke count and then the
// character count.
#include "practica/Caracteres.h"
#include "practica/Practica.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Typical typing: short words, one space between them, a paragraph break now and then,
// an accented letter and some punctuation, as the typing box's raw text holds it.
QString textoTipico(qsizetype caracteres)
{
    static const QString palabras[] = {
        QStringLiteral("el"),     QStringLiteral("teclado"), QStringLiteral("práctica"),
        QStringLiteral("de"),     QStringLiteral("velocidad"), QStringLiteral("camión"),
        QStringLiteral("y"),      QStringLiteral("escribir,"), QStringLiteral("rápido."),
        QStringLiteral("España"), QStringLiteral("¿qué?"),     QStringLiteral("minuto"),
    };
    QString t;
    t.reserve(caracteres + 16);
    unsigned i = 0;
    while (t.size() < caracteres) {
        t += palabras[(i * 7 + i / 5) % std::size(palabras)];
        t += (++i % 12 == 0) ? QChar(0x2029) : QChar(u' ');
    }
    t.truncate(caracteres);
    return t;
}

void BM_CuentaCaracteres(benchmark::State &state)
{
    const QString texto = textoTipico(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(practica::cuentaCaracteres(texto));
    state.SetBytesProcessed(state.iterations() * texto.size() * qsizetype(sizeof(QChar)));
    state.SetItemsProcessed(state.iterations() * texto.size());
}
BENCHMARK(BM_CuentaCaracteres)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// One key press as the main window handles it: the keystroke, then the recount of the
// box's text of the given length.
void BM_Pulsacion(benchmark::State &state)
{
    practica::Practica p;
    p.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    p.valoresIniciales();
    const QString texto = textoTipico(state.range(0));
    const char32_t teclas[] = {U'a', U'Á', U'e', U' ', U'€', U'\r'};
    unsigned i = 0;
    for (auto _ : state) {
        p.pulsacionUnicode(teclas[i++ % std::size(teclas)]);
        p.textoCambiado(texto);
    }
    benchmark::DoNotOptimize(p.TotalPulsaciones);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pulsacion)->Arg(0)->Arg(100000)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
