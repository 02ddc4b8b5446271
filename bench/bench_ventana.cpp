// One key press through the main window, as a user's key reaches it: the event filter counts
// it, the box inserts the character, the change recounts the text and the displays follow;
// with the practice journal on and off. The same in the exam's box; the start-up, and the
// progress window opening on a journal of 10,000 practices and exams.
#include "diario/Diario.h"
#include "forms/Curso.h"
#include "forms/Examen.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "forms/Progreso.h"
#include "forms/Teclas.h"
#include "practica/Curso.h"
#include "ui_Curso.h"
#include "ui_Examen.h"
#include "ui_Principal.h"
#include "ui_Progreso.h"
#include "ui_Teclas.h"

#include "textos_examen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// The journal and the settings in a folder of the run's own, recording on or off.
QTemporaryDir &casa()
{
    static QTemporaryDir d;
    return d;
}

TFormContaPul::Entorno sinDialogos(bool diario = true)
{
    TFormContaPul::Entorno e;
    e.ahora = [] { return QDateTime(QDate(2007, 9, 4), QTime(10, 0)); };
    e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
    e.rutaDiario = casa().filePath(QStringLiteral("zentipo.sqlite"));
    e.configuracion = [diario] {
        auto s = std::make_unique<QSettings>(casa().filePath(QStringLiteral("zentipo.conf")), QSettings::IniFormat);
        s->setValue(QStringLiteral("diario/guardar"), diario);
        return s;
    };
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
    TFormContaPul w(sinDialogos(state.range(3) != 0));
    w.practica.locale = QLocale(QLocale::Spanish, QLocale::Spain);
    w.FormCreate();
    w.Timer02->stop();
    teclea(state, &w, w.ui->REntrada_Texto);
}
// second argument: 1 = with the repaint, 0 = the handling alone; third: 1 = a text of
// many lines, 0 = one long paragraph; fourth: the practice journal on (as by default) or off
BENCHMARK(BM_PulsacionVentana)
    ->ArgsProduct({{0, 100000, 1000000}, {1, 0}, {1}, {1}})
    ->ArgNames({"texto", "pinta", "parrafos", "diario"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PulsacionVentana)
    ->ArgsProduct({{10000, 50000, 100000, 1000000}, {1}, {0}, {1}})
    ->ArgNames({"texto", "pinta", "parrafos", "diario"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PulsacionVentana)
    ->ArgsProduct({{0, 100000}, {0}, {1}, {0}})
    ->ArgNames({"texto", "pinta", "parrafos", "diario"})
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

// A key of a lesson: counted, compared with the one due, the line's cells and the keys on
// screen whose light changed repainted (with pinta:1), the figures shown. The right key
// each time, of a text made of the letter lessons' lines, long enough never to end.
void BM_PulsacionLeccion(benchmark::State &state)
{
    const bool pinta = state.range(0) != 0;
    QString texto;
    const QList<practica::Leccion> &lecciones = practica::cursoIncluido().lecciones;
    while (texto.size() < 200000) {
        for (qsizetype i = 0; i < 17 && i < lecciones.size(); ++i)
            texto += lecciones.at(i).texto() + u'\n';
    }
    texto.chop(1);
    diario::Diario d(casa().filePath(QStringLiteral("curso.sqlite")));
    TFormCurso::Entorno e;
    e.reloj = [] { return qint64(0); };
    TFormCurso w(d, e, QLocale(QLocale::Spanish, QLocale::Spain));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        state.SkipWithError("window not exposed");
    w.empiezaTexto(QStringLiteral("Banco"), texto);
    QCoreApplication::processEvents();
    QWidget *caja = w.ui->RTexto;
    for (auto _ : state) {
        const QChar c = texto.at(w.ejercicio()->posicion());
        int tecla = Qt::Key_A + (c.unicode() - u'a');
        QString t(c);
        switch (c.unicode()) {
        case u'\n': tecla = Qt::Key_Return; t = QStringLiteral("\r"); break;
        case u' ': tecla = Qt::Key_Space; break;
        case u',': tecla = Qt::Key_Comma; break;
        case u'.': tecla = Qt::Key_Period; break;
        case u'-': tecla = Qt::Key_Minus; break;
        case u'ñ': tecla = Qt::Key_Ntilde; break;
        default: break;
        }
        QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, t);
        QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &abajo);
        QApplication::sendEvent(caja, &arriba);
        if (pinta)
            QCoreApplication::processEvents();
    }
    if (w.ejercicio()->resultado({}).errores != 0)
        state.SkipWithError("a key was taken as wrong");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PulsacionLeccion)->Arg(1)->Arg(0)->ArgName("pinta")->Unit(benchmark::kMicrosecond);

// From the command to the course window drawn on screen: the lessons listed, the keyboard
// and the figures made and painted.
void BM_AbreCurso(benchmark::State &state)
{
    diario::Diario d(casa().filePath(QStringLiteral("curso.sqlite")));
    for (auto _ : state) {
        TFormCurso w(d, {}, QLocale(QLocale::Spanish, QLocale::Spain));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            state.SkipWithError("window not exposed");
        w.repaint();
    }
}
BENCHMARK(BM_AbreCurso)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A journal of 10,000 rows, written as the program writes them (one commit each): practices
// of 15 minutes, and an exam every tenth.
const QString &diarioGrande()
{
    static QTemporaryDir tmp;
    static const QString ruta = [] {
        const QString r = tmp.filePath(QStringLiteral("zentipo.sqlite"));
        diario::Diario d(r);
        for (int n = 0; n < 10000; ++n) {
            diario::RegistroExamen p;
            p.inicio = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(qint64(n) * 3600 * 3);
            for (int m = 0; m < 15; ++m) {
                p.minutos.append(200 + (n + m) % 97);
                p.pulsaciones += p.minutos.back();
            }
            p.segundos = 15 * 60 + 17;
            p.caracteres = p.pulsaciones * 4 / 5;
            p.mejorMinuto = 296;
            p.peorMinuto = 200;
            p.media = p.pulsaciones / 15.0;
            const bool examen = n % 10 == 9;
            if (examen) {
                p.titulo = QStringLiteral("Carta");
                p.netas = p.pulsaciones - 25;
                p.netasMinuto = p.netas / 15.0;
                p.apto = p.netasMinuto >= 250;
            }
            const auto estado = examen ? d.guardaExamen(p) : d.guardaPractica(p);
            if (estado != diario::Diario::Estado::Hecho)
                std::abort();
        }
        return r;
    }();
    return ruta;
}

// From the command to the progress window drawn on screen, on a journal of 10,000 rows that
// the program has open: the list read, the charts and the list's visible rows made and
// painted.
void BM_AbreProgreso(benchmark::State &state)
{
    diario::Diario d(diarioGrande());
    d.abre();
    TFormProgreso::Entorno e;
    e.ahora = [] { return QDateTime(QDate(2028, 3, 1), QTime(12, 0)); };
    for (auto _ : state) {
        TFormProgreso p(d, e);
        p.setPracticaActual(0, {210, 230, 250});
        p.show();
        if (!QTest::qWaitForWindowExposed(&p))
            state.SkipWithError("window not exposed");
        p.repaint();
        if (p.ui->LHistorial->model()->rowCount() != 10000)
            state.SkipWithError("wrong list");
    }
}
BENCHMARK(BM_AbreProgreso)->Unit(benchmark::kMillisecond)->UseRealTime();

// A year of lessons, one a day, each with its statistics per key: a course text of 600
// characters typed with every 23rd character wrong, a key every 150 to 290 ms.
const QString &diarioConTeclas()
{
    static QTemporaryDir tmp;
    static const QString ruta = [] {
        const QString r = tmp.filePath(QStringLiteral("zentipo.sqlite"));
        diario::Diario d(r);
        const QString modelo = practica::cursoIncluido().lecciones.constLast().texto().left(600);
        const QString mal = QStringLiteral("qwertyuiopasdfghjklñzxcvbnm");
        for (int n = 0; n < 365; ++n) {
            practica::RecuentoTeclas recuento;
            qint64 ahora = 0;
            for (qsizetype i = 0; i < modelo.size(); ++i) {
                ahora += 150 + (i * 7 + n) % 141;
                const char32_t debida = modelo.at(i).unicode();
                if ((i + n) % 23 == 0)
                    recuento.pulsacion(debida, mal.at((i + n) % mal.size()).unicode(), ahora);
                recuento.pulsacion(debida, debida, ahora + 90);
            }
            diario::RegistroLeccion l;
            l.inicio = QDateTime(QDate(2027, 3, 1), QTime(18, 0)).addDays(n);
            l.pulsaciones = qint32(modelo.size());
            l.titulo = QStringLiteral("Párrafos");
            l.teclas = recuento.estadisticas().empaqueta();
            if (d.guardaLeccion(l) != diario::Diario::Estado::Hecho)
                std::abort();
        }
        return r;
    }();
    return ruta;
}

// From the command to "Teclas…" drawn on screen over a year of statistics: the journal's
// sum, the heat map, the list of keys and the fingers' chart made and painted.
void BM_AbreTeclas(benchmark::State &state)
{
    diario::Diario d(diarioConTeclas());
    d.abre();
    TFormTeclas::Entorno e;
    e.ahora = [] { return QDateTime(QDate(2028, 3, 1), QTime(12, 0)); };
    const QLocale locale(QLocale::Spanish, QLocale::Spain);
    for (auto _ : state) {
        TFormTeclas t(d, e, locale);
        t.setPeriodo(TFormTeclas::Periodo::Todo);
        t.show();
        if (!QTest::qWaitForWindowExposed(&t))
            state.SkipWithError("window not exposed");
        t.repaint();
        if (t.resumen().total().vacia())
            state.SkipWithError("no statistics");
    }
}
BENCHMARK(BM_AbreTeclas)->Unit(benchmark::kMillisecond)->UseRealTime();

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
