// One key press through the main window, as a user's key reaches it: the event filter counts
// it, the box inserts the character, the change recounts the text and the displays follow.
#include "Examen.h"
#include "Inicio.h"
#include "Principal.h"
#include "ui_Examen.h"
#include "ui_Principal.h"

#include "textos_examen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// With `parrafos` a new line every twelve words; without, one paragraph, as a typist who
// never presses Enter leaves it.
QString textoTipico(qsizetype caracteres, bool parrafos = true)
{
    static const QString palabras[] = {
        QStringLiteral("el"), QStringLiteral("teclado"), QStringLiteral("práctica"),
        QStringLiteral("de"), QStringLiteral("velocidad"), QStringLiteral("camión"),
        QStringLiteral("y"), QStringLiteral("escribir,"), QStringLiteral("rápido."),
    };
    QString t;
    t.reserve(caracteres + 16);
    unsigned i = 0;
    while (t.size() < caracteres) {
        t += palabras[i % std::size(palabras)];
        t += (++i % 12 == 0 && parrafos) ? QChar(u'\n') : QChar(u' ');
    }
    t.truncate(caracteres);
    return t;
}

TFormContaPul::Entorno sinDialogos()
{
    TFormContaPul::Entorno e;
    e.ahora = [] { return QDateTime(QDate(2007, 9, 4), QTime(10, 0)); };
    e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
    return e;
}

// Types into `caja`, which already holds `caracteres` of typical text, one key an
// iteration: a short word and a space, and a new line now and then, as a typist goes on.
void teclea(benchmark::State &state, QWidget *ventana, QTextEdit *caja)
{
    const bool pinta = state.range(1) != 0;
    const bool parrafos = state.range(2) != 0;
    ventana->show();
    if (!QTest::qWaitForWindowExposed(ventana))
        state.SkipWithError("window not exposed");
    caja->setPlainText(textoTipico(state.range(0), parrafos));
    caja->moveCursor(QTextCursor::End);
    caja->setFocus();
    QCoreApplication::processEvents();

    const QString teclas = parrafos ? QStringLiteral("hola mundo cuando quieras\r")
                                    : QStringLiteral("hola mundo cuando quieras ");
    qsizetype i = 0;
    for (auto _ : state) {
        const QChar c = teclas.at(i++ % teclas.size());
        const int tecla = c == u'\r' ? Qt::Key_Return : c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.unicode() - u'a');
        QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &abajo);
        QApplication::sendEvent(caja, &arriba);
        // the repaint a user sees belongs to the key press too
        if (pinta)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PulsacionVentana(benchmark::State &state)
{
    TFormContaPul w(sinDialogos());
    w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    w.FormCreate();
    w.Timer02->stop();
    teclea(state, &w, w.ui->REntrada_Texto);
}
// second argument: 1 = with the repaint, 0 = the handling alone; third: 1 = a text of
// many lines, 0 = one long paragraph
BENCHMARK(BM_PulsacionVentana)
    ->ArgsProduct({{0, 100000, 1000000}, {1, 0}, {1}})
    ->ArgNames({"texto", "pinta", "parrafos"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PulsacionVentana)
    ->ArgsProduct({{10000, 50000, 100000, 1000000}, {1}, {0}})
    ->ArgNames({"texto", "pinta", "parrafos"})
    ->Unit(benchmark::kMicrosecond);

// One pass of Qt's text engine over a paragraph of `texto` characters: its script and break
// analysis and the shaping of its first line. Qt 6.4 makes such a pass afresh after every
// edit of a paragraph, when QTextCursor asks for its x in the edited paragraph, whatever lays
// the paragraph out: no key typed into a paragraph of that length can cost less.
void BM_PasadaParrafo(benchmark::State &state)
{
    const QString texto = textoTipico(state.range(0), false);
    QFont letra(QStringLiteral("Courier New"));
    letra.setPixelSize(15);
    for (auto _ : state) {
        QTextLayout capa(texto, letra);
        capa.beginLayout();
        capa.createLine().setLineWidth(740);
        capa.endLayout();
    }
}
BENCHMARK(BM_PasadaParrafo)->Arg(50000)->Arg(1000000)->ArgName("texto")->Unit(benchmark::kMicrosecond);

// The same keys into the exam's box, an exam under way on a clock that stands still so
// that it never runs out. An exam's box holds at most what 59 minutes of typing leave.
void BM_PulsacionCajaExamen(benchmark::State &state)
{
    TFormExamen::Entorno e;
    e.reloj = [] { return qint64(0); };
    TFormExamen w(e, QLocale(QLocale::Spanish, QLocale::Spain));
    teclea(state, &w, w.ui->REscrito);
    if (w.examen().estado() != practica::EstadoExamen::EnCurso)
        state.SkipWithError("the exam is not under way");
}
BENCHMARK(BM_PulsacionCajaExamen)
    ->ArgsProduct({{0, 100000}, {1, 0}, {1}})
    ->ArgNames({"texto", "pinta", "parrafos"})
    ->Unit(benchmark::kMicrosecond);

// The end of a 59-minute exam (20,000 typed words) against a 1 MB model, by wrong words in a
// thousand: the marking, the results and the typed text marked, drawn.
void BM_FinExamenVentana(benchmark::State &state)
{
    const QString escrito = bench::copiaConErrores(bench::modeloMega(), bench::kPalabrasExamen, int(state.range(0)));
    TFormExamen::Entorno e;
    e.reloj = [] { return qint64(0); };
    TFormExamen w(e, QLocale(QLocale::Spanish, QLocale::Spain));
    w.ui->RModelo->setPlainText(bench::modeloMega());
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        state.SkipWithError("window not exposed");
    for (auto _ : state) {
        state.PauseTiming();
        w.BNuevoClick();
        w.ui->REscrito->setPlainText(escrito);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w.BTerminarClick();
        QCoreApplication::processEvents();
    }
    state.counters["errores"] = w.ui->PErrores->text().remove(u'.').toDouble();
}
BENCHMARK(BM_FinExamenVentana)->ArgName("porMil")->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// From nothing to the main window on screen (the offscreen platform: no window manager).
void BM_Arranque(benchmark::State &state)
{
    for (auto _ : state) {
        TFormContaPul w(sinDialogos());
        w.FormCreate();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
        state.SkipWithError("window not exposed");
    }
}
BENCHMARK(BM_Arranque)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // the exam window reads its settings: never the user's own
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
