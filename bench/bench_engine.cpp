// What the engine costs on the typing path: each key press runs the keystroke count and
// then follows the box's edit in the character count; a whole text is counted once. And
// what the clock costs to catch up after a stall.
#include "practica/Caracteres.h"
#include "practica/ContadorCaracteres.h"
#include "practica/Correccion.h"
#include "practica/Curso.h"
#include "practica/Dirigida.h"
#include "practica/EstadisticasTeclas.h"
#include "practica/Examen.h"
#include "practica/Practica.h"
#include "practica/TextosModelo.h"
#include "textos_examen.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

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

// ---- exam marking ----------------------------------------------------------------------

void corrigeUnaVez(benchmark::State &state, const QString &modelo, const QString &escrito)
{
    qsizetype errores = 0;
    for (auto _ : state) {
        const practica::Correccion c = practica::corrige(modelo, escrito);
        errores = c.errores;
        benchmark::DoNotOptimize(c.pasos.data());
    }
    state.counters["errores"] = double(errores);
    state.counters["palabras"] = double(practica::palabras(escrito).size());
}

// A 59-minute exam against a 1 MB model, by the candidate's errors in a thousand words.
void BM_Corrige(benchmark::State &state)
{
    const QString escrito = copiaConErrores(modeloMega(), kPalabrasExamen, int(state.range(0)));
    corrigeUnaVez(state, modeloMega(), escrito);
}
BENCHMARK(BM_Corrige)->ArgName("porMil")->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

QString palabrasAlAzar(int palabras, const QStringList &alfabeto, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    QString out;
    for (int i = 0; i < palabras; ++i)
        out += alfabeto[azar.bounded(int(alfabeto.size()))] + QLatin1Char(' ');
    return out;
}

// Input no candidate types, which must still end in bounded time.
enum Adverso { Distinto, UnaLinea, Raro, DosPalabras, EscritoVacio, ModeloVacio };

void BM_CorrigeAdverso(benchmark::State &state, Adverso caso)
{
    QString modelo = modeloMega();
    QString escrito;
    switch (caso) {
    case Distinto: // not one typed word in the model
        escrito = palabrasAlAzar(kPalabrasExamen, {QStringLiteral("qqq"), QStringLiteral("zzz")}, 1);
        break;
    case UnaLinea: // 1 MB with no blank at all on both sides
        modelo = QString(kMega, QLatin1Char('a'));
        escrito = QString(kMega, QLatin1Char('a'));
        escrito[kMega / 2] = QLatin1Char('b');
        break;
    case Raro: { // emoji, right-to-left words, control characters
        const QStringList raras{QStringLiteral("😀😀"), QStringLiteral("שלום"), QStringLiteral("مرحبا"),
                                QStringLiteral("\u0001\u0007"), QStringLiteral("\u200F\u202E")};
        modelo = palabrasAlAzar(int(kMega / 5), raras, 2);
        escrito = palabrasAlAzar(kPalabrasExamen, raras, 3);
        break;
    }
    case DosPalabras: // every word everywhere and nothing in step: the most work there is
        modelo = palabrasAlAzar(2 * kPalabrasExamen, {QStringLiteral("a"), QStringLiteral("b")}, 4);
        escrito = palabrasAlAzar(kPalabrasExamen, {QStringLiteral("a"), QStringLiteral("b")}, 5);
        break;
    case EscritoVacio:
        break;
    case ModeloVacio:
        modelo.clear();
        escrito = copiaConErrores(modeloMega(), kPalabrasExamen, 0);
        break;
    }
    corrigeUnaVez(state, modelo, escrito);
}
BENCHMARK_CAPTURE(BM_CorrigeAdverso, distinto, Distinto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrigeAdverso, una_linea, UnaLinea)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrigeAdverso, emoji_rtl_control, Raro)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrigeAdverso, dos_palabras, DosPalabras)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrigeAdverso, escrito_vacio, EscritoVacio)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrigeAdverso, modelo_vacio, ModeloVacio)->Unit(benchmark::kMillisecond);

// A key press in the exam box: the main window's count, and the exam's clock read.
void BM_PulsacionExamen(benchmark::State &state)
{
    practica::Examen e;
    e.ajustes.minutos = 59;
    const char32_t teclas[] = {U'a', U'\b', U'Á', U'\b', U'€', U'\b'};
    unsigned i = 0;
    for (auto _ : state)
        e.pulsacion(teclas[i++ % std::size(teclas)]);
    benchmark::DoNotOptimize(e.brutas());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PulsacionExamen)->Unit(benchmark::kNanosecond);

// A key press in the statistics per key: the character due and the one typed turned into
// presses, compared step by step, timed; right and wrong keys, capitals, accents, AltGr,
// and the key events of a dead key and a Shift before some.
void BM_PulsacionTeclas(benchmark::State &state)
{
    struct Paso {
        char32_t debida, tecleada;
        bool muerta, mayus;
    };
    const Paso pasos[] = {
        {U'É', U'É', true, true}, {U'l', U'l', false, false}, {U' ', U' ', false, false},
        {U'p', U'o', false, false}, {U'p', U'p', false, false}, {U'i', U'i', false, false},
        {U'd', U'd', false, false}, {U'i', U'i', false, false}, {U'ó', U'o', false, false},
        {U'ó', U'ó', true, false}, {U' ', U' ', false, false}, {U'@', U'2', false, false},
        {U'@', U'@', false, false}, {U'ü', U'ú', true, false}, {U'\n', U'\r', false, false},
    };
    practica::RecuentoTeclas r;
    qint64 ahora = 0;
    unsigned i = 0;
    for (auto _ : state) {
        const Paso &p = pasos[i++ % std::size(pasos)];
        ahora += 150;
        if (p.muerta)
            r.muerta({practica::teclado::Tecla::Agudo, practica::teclado::Tecla::Ninguna}, ahora - 100);
        if (p.mayus)
            r.modificador(practica::teclado::Tecla::MayusDerecha, ahora - 50);
        r.pulsacion(p.debida, p.tecleada, ahora);
    }
    benchmark::DoNotOptimize(r.estadisticas());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PulsacionTeclas)->Unit(benchmark::kNanosecond);

// A drill for a user weak at ´, ñ and p, from the course's 4,000 words: ten lines, with the
// drill made first (arg 1, what opening an exercise costs) or made before (arg 0).
void BM_DirigidaDiezLineas(benchmark::State &state)
{
    using practica::teclado::Tecla;
    const QStringList &palabras = practica::cursoIncluido().palabras;
    practica::EstadisticasTeclas e;
    for (Tecla t : {Tecla::A, Tecla::E, Tecla::S, Tecla::R, Tecla::Agudo, Tecla::Enie, Tecla::P})
        e[t] = {200, 200, 2, 200, 200 * 180};
    e[Tecla::Agudo].errores = 30;
    e[Tecla::Enie].errores = 20;
    e[Tecla::P].milisegundos = 200 * 400;
    practica::ResumenTeclas r;
    r.anade(e);
    const bool nueva = state.range(0) != 0;
    practica::PracticaDirigida hecha(palabras, r, 1);
    quint32 semilla = 1;
    for (auto _ : state) {
        if (nueva) {
            practica::PracticaDirigida d(palabras, r, ++semilla);
            benchmark::DoNotOptimize(d.texto(10));
        } else {
            benchmark::DoNotOptimize(hecha.texto(10));
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_DirigidaDiezLineas)->ArgName("nueva")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
