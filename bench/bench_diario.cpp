// What the practice journal costs where the program calls it: a row written at a minute's
// close, 10,000 practices written one by one, and the list of 10,000 read for the
// progress window. Real files in a temporary folder, synced as the program syncs them.
#include "diario/Csv.h"
#include "diario/Diario.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using diario::Diario;

// A practice of `minutos` closed minutes, the n-th of a run of practices.
diario::RegistroPractica practica(int n, int minutos)
{
    diario::RegistroPractica p;
    p.inicio = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(qint64(n) * 3600);
    for (int m = 0; m < minutos; ++m) {
        p.minutos.append(200 + (n + m) % 97);
        p.pulsaciones += p.minutos.back();
    }
    p.segundos = minutos * 60 + 17;
    p.caracteres = p.pulsaciones * 4 / 5;
    p.mejorMinuto = 296;
    p.peorMinuto = 200;
    p.media = minutos > 0 ? double(p.pulsaciones) / minutos : 0;
    return p;
}

constexpr int kPracticas = 10000;
constexpr int kMinutosCada = 15;

void escribePracticas(Diario &d, int cuantas)
{
    for (int i = 0; i < cuantas; ++i) {
        diario::RegistroPractica p = practica(i, kMinutosCada);
        if (d.guardaPractica(p) != Diario::Estado::Hecho)
            std::abort();
    }
}

// One journal of 10,000 practices, written once (by BM_Escribe10000 when it runs) and then
// read by the benchmarks that follow: writing it costs some 10,000 syncs.
struct Grande {
    QTemporaryDir tmp;
    QString ruta = tmp.filePath(QStringLiteral("zentipo.sqlite"));
    bool escrito = false;
};

Grande &grande()
{
    static Grande g;
    return g;
}

const QString &archivoGrande()
{
    Grande &g = grande();
    if (!g.escrito) {
        Diario d(g.ruta);
        escribePracticas(d, kPracticas);
        g.escrito = true;
    }
    return g.ruta;
}

// The row of a running practice rewritten at a minute's close, with that many minutes
// already closed (an hour, a working day).
void BM_GuardaMinuto(benchmark::State &state)
{
    QTemporaryDir tmp;
    Diario d(tmp.filePath(QStringLiteral("zentipo.sqlite")));
    diario::RegistroPractica p = practica(0, int(state.range(0)));
    d.guardaPractica(p);
    for (auto _ : state) {
        p.minutos.back() ^= 1;
        if (d.guardaPractica(p) != Diario::Estado::Hecho)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_GuardaMinuto)->ArgName("minutos")->Arg(1)->Arg(60)->Arg(480)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 practices of 15 minutes, each written as the program writes one: its own commit.
void BM_Escribe10000(benchmark::State &state)
{
    for (auto _ : state) {
        if (grande().escrito)
            state.SkipWithError("written already");
        else
            archivoGrande();
    }
    state.SetItemsProcessed(state.iterations() * kPracticas);
}
BENCHMARK(BM_Escribe10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The progress window's list on the journal the program has open.
void BM_Lista10000(benchmark::State &state)
{
    Diario d(archivoGrande());
    d.abre();
    for (auto _ : state) {
        const auto filas = d.filas();
        if (!filas || filas->size() != kPracticas)
            state.SkipWithError("wrong list");
    }
}
BENCHMARK(BM_Lista10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from a closed file: opening (with the check of every page) and then the list.
void BM_AbreYLista10000(benchmark::State &state)
{
    const QString &ruta = archivoGrande();
    for (auto _ : state) {
        Diario d(ruta);
        const auto filas = d.filas();
        if (!filas || filas->size() != kPracticas)
            state.SkipWithError("wrong list");
    }
}
BENCHMARK(BM_AbreYLista10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The minutes of one practice, for its bar chart.
void BM_MinutosDeUna(benchmark::State &state)
{
    Diario d(archivoGrande());
    d.abre();
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.minutosDe(id));
        id = id % kPracticas + 1;
    }
}
BENCHMARK(BM_MinutosDeUna)->Unit(benchmark::kMicrosecond);

// The whole list as CSV text.
void BM_Csv10000(benchmark::State &state)
{
    Diario d(archivoGrande());
    const QList<diario::Fila> filas = d.filas().value_or(QList<diario::Fila>());
    for (auto _ : state)
        benchmark::DoNotOptimize(diario::textoCsv(filas));
}
BENCHMARK(BM_Csv10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
