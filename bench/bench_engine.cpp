// What the engine costs on the typing path: each key press runs the keystroke count and
// then follows the box's edit in the character count; a whole text is counted once. And
// what the clock costs to catch up after a stall.
#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"
#include "practica/Practica.h"

#include <QString>

#include <chrono>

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

// The count kept by pieces, filled with a whole text at once (what a paste over the whole
// box or setting its text costs).
void BM_CuentaEntera(benchmark::State &state)
{
    const QString texto = textoTipico(state.range(0));
    practica::ContadorCaracteres contador;
    for (auto _ : state) {
        contador.asigna(texto);
        benchmark::DoNotOptimize(contador.cuenta());
    }
    state.SetBytesProcessed(state.iterations() * texto.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_CuentaEntera)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// One key press as the main window handles it: the keystroke, then the box's edit (the
// character typed at the end, or a Backspace) with the given text before it.
void BM_Pulsacion(benchmark::State &state)
{
    practica::Practica p;
    p.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    p.valoresIniciales();
    p.textoCambiado(textoTipico(state.range(0)));
    // every other key a Backspace, so that the text keeps its length
    const char32_t teclas[] = {U'a', U'\b', U'Á', U'\b', U'€', U'\b'};
    unsigned i = 0;
    for (auto _ : state) {
        const char32_t c = teclas[i++ % std::size(teclas)];
        p.pulsacionUnicode(c);
        if (c == U'\b')
            p.textoEditado(p.largoTexto() - 1, 1, {});
        else
            p.textoEditado(p.largoTexto(), 0, QString::fromUcs4(&c, 1));
    }
    benchmark::DoNotOptimize(p.TotalPulsaciones);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Pulsacion)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);

// The tick that ends a stall of the window: every second the stall took is counted in order,
// each minute closed into the history, on the user-interface thread.
void BM_TicTrasParada(benchmark::State &state)
{
    using practica::Instante;
    practica::Practica p;
    p.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    p.valoresIniciales();
    Instante ahora{0};
    for (auto _ : state) {
        state.PauseTiming();
        p.borraTodo();
        p.pulsacion('a');
        p.tic(ahora);
        ahora += std::chrono::seconds(state.range(0));
        state.ResumeTiming();
        p.tic(ahora);
    }
    benchmark::DoNotOptimize(p.vista.CHistorico.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TicTrasParada)->ArgName("segundos")->Arg(61)->Arg(2 * 3600)->Arg(24 * 3600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
