// The main window and its journal, on a real SQLite file and a real settings file in a
// temporary folder: a practice is written when a minute closes and when it ends, never
// while keys are counted; the journal's troubles are told without holding up the typing;
// "Progreso…" opens on the running practice; font, colour and the recording switch are
// kept for the next start.
#include "forms/Principal.h"
#include "ui_Principal.h"
#include "ui_Progreso.h"

#include "aspecto/Estilo.h"
#include "diario/Diario.h"
#include "forms/Inicio.h"
#include "forms/Curso.h"
#include "forms/Progreso.h"
#include "forms/Teclas.h"
#include "platform/TeclasBloqueo.h"
#include "cronometro_prueba.h"
#include "dialogo_modal.h"

#include <QMenu>
#include "diario_crudo.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using diario::Diario;
using diario::Fila;
using Accion = std::function<void(TFormContaPul &, CronometroDePrueba &)>;
Q_DECLARE_METATYPE(Accion)

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);

struct BloqueosApagados : plataforma::EstadoBloqueos {
    plataforma::Bloqueo mayusculas() override { return plataforma::Bloqueo::Apagado; }
    plataforma::Bloqueo numerico() override { return plataforma::Bloqueo::Apagado; }
};

QByteArray bytesDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstPrincipalDiario : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> casa;
    std::unique_ptr<TFormContaPul> w;
    CronometroDePrueba cronometro;
    QDateTime ahora{QDate(2024, 3, 4), QTime(9, 30, 15)};
    QStringList avisos;
    // what the practice showed when each message was told
    QStringList enMarchaAlAvisar;
    std::optional<QFont> fuenteElegida;
    std::optional<QColor> colorElegido;

    QString ruta() const { return casa->filePath(QStringLiteral("datos/zentipo.sqlite")); }
    std::unique_ptr<QSettings> ajustes() const
    {
        return std::make_unique<QSettings>(casa->filePath(QStringLiteral("zentipo.conf")), QSettings::IniFormat);
    }

    TFormContaPul::Entorno entorno()
    {
        TFormContaPul::Entorno e;
        e.ahora = [this] { return ahora; };
        e.cronometro = cronometro.fuente();
        e.bloqueos = std::make_shared<BloqueosApagados>();
        e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
        e.muestraAviso = [](QDialog &) {};
        e.eligeFuente = [this](const QFont &, QWidget *) { return fuenteElegida; };
        e.eligeColor = [this](const QColor &, QWidget *) { return colorElegido; };
        e.rutaDiario = ruta();
        e.configuracion = [this] { return ajustes(); };
        e.avisa = [this](const QString &texto, QWidget *) {
            avisos << texto;
            enMarchaAlAvisar << w->practica.EnMarcha;
        };
        return e;
    }

    // A window as the user meets it, its journal opened once the window is up.
    void abre()
    {
        w.reset();
        w = std::make_unique<TFormContaPul>(entorno());
        w->practica.locale = kEspanol;
        QVERIFY(w->FormCreate());
        w->Timer02->stop();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    }

    QTextEdit *caja() const { return w->ui->REntrada_Texto; }

    // The journal's rows as another Zentipo would read them now.
    QList<Fila> filas()
    {
        Diario otro(ruta());
        return otro.filas().value_or(QList<Fila>());
    }
    QList<qint32> minutosDe(qint64 id)
    {
        Diario otro(ruta());
        return otro.minutosDe(id).value_or(QList<qint32>());
    }

    // Counts every write of a row into the table `escrituras`, whoever makes it.
    void cuentaEscrituras()
    {
        Diario d(ruta());
        QCOMPARE(d.abre(), Diario::Estado::Hecho);
        Crudo c(ruta());
        QVERIFY(c.ejecuta(QStringLiteral("CREATE TABLE escrituras (n INTEGER)")));
        QVERIFY(c.ejecuta(QStringLiteral("INSERT INTO escrituras VALUES (0)")));
        for (const char *cuando : {"INSERT", "UPDATE"}) {
            QVERIFY(c.ejecuta(QStringLiteral("CREATE TRIGGER cuenta_%1 AFTER %1 ON registro BEGIN "
                                             "UPDATE escrituras SET n = n + 1; END")
                                  .arg(QLatin1String(cuando))));
        }
    }
    int escrituras()
    {
        Crudo c(ruta());
        return c.valor(QStringLiteral("SELECT n FROM escrituras")).toInt();
    }

    void teclea(const QString &texto) { QTest::keyClicks(caja(), texto); }

private slots:
    void initTestCase()
    {
        // nothing of Qt's own dialogs lands in the user's settings either
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(kEspanol);
    }

    void init()
    {
        casa = std::make_unique<QTemporaryDir>();
        QVERIFY(casa->isValid());
    }

    void cleanup()
    {
        w.reset();
        casa.reset();
        avisos.clear();
        enMarchaAlAvisar.clear();
        fuenteElegida.reset();
        colorElegido.reset();
    }

    void minutoAMinuto();
    void unaEscrituraPorTic();
    void finDePractica_data();
    void finDePractica();
    void sinPulsacionesNoSeEscribe();
    void grabacionApagada();
    void teclasNoTocanElDiario();
    void tiemposDeTeclas();
    void falloEnMarcha();
    void archivoDanadoAlEmpezar();
    void examen();
    void progresoDesdeElMenu();
    void cursoDesdeElMenu();
    void teclasDesdeElMenu();
    void ajustesGuardados();
    void exportaDesdeDocumentos_data();
    void exportaDesdeDocumentos();
};

// Free typing has no text to copy: its row keeps the time each key took, nothing else, and
// the key after a pause is timed from nothing.
void TstPrincipalDiario::tiemposDeTeclas()
{
    abre();
    teclea(QStringLiteral("a"));
    cronometro.avanza(std::chrono::milliseconds(200));
    teclea(QStringLiteral("s"));
    w->BRelojClick();
    cronometro.avanza(std::chrono::milliseconds(900));
    teclea(QStringLiteral("d"));
    cronometro.avanza(std::chrono::milliseconds(300));
    teclea(QStringLiteral("f"));
    QTest::mouseClick(w->ui->BBorraTodo, Qt::LeftButton);

    Diario otro(ruta());
    const auto resumen = otro.resumenTeclas();
    QVERIFY(resumen);
    using practica::teclado::Tecla;
    const auto cifras = [&](Tecla t) {
        const practica::CifrasTecla &c = (*resumen)[t];
        return QList<qint64>{c.pulsaciones, c.debidas, c.errores, c.cronometradas, c.milisegundos};
    };
    QCOMPARE(cifras(Tecla::A), (QList<qint64>{0, 0, 0, 0, 0}));
    QCOMPARE(cifras(Tecla::S), (QList<qint64>{0, 0, 0, 1, 200}));
    QCOMPARE(cifras(Tecla::D), (QList<qint64>{0, 0, 0, 0, 0}));
    QCOMPARE(cifras(Tecla::F), (QList<qint64>{0, 0, 0, 1, 300}));
    QCOMPARE(filas().size(), 1);
}

// The row appears when the first minute closes, dated at the first key, and follows the
// practice at every minute that closes after it, with the values the displays show.
void TstPrincipalDiario::minutoAMinuto()
{
    abre();
    const QDateTime primeraTecla = ahora.addSecs(3);
    ahora = primeraTecla;
    teclea(QStringLiteral("Hola"));            // 5 presses: the capital costs two
    ahora = ahora.addSecs(30);
    cronometro.tic(*w, 59);
    QVERIFY(filas().isEmpty());
    cronometro.tic(*w);
    QList<Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].inicio, primeraTecla);
    QCOMPARE(f[0].segundos, 60);
    QCOMPARE(f[0].pulsaciones, 5);
    QCOMPARE(f[0].caracteres, 4);
    QCOMPARE(f[0].minutosCerrados, 1);
    QCOMPARE(minutosDe(f[0].id), QList<qint32>{5});

    teclea(QStringLiteral("\tmundo\r\b"));      // tab 1, five letters, Enter 1, Backspace 0
    cronometro.tic(*w, 60);
    f = filas();
    QCOMPARE(f.size(), 1);
    const Fila &r = f[0];
    QCOMPARE(r.inicio, primeraTecla);
    QCOMPARE(r.segundos, 120);
    QCOMPARE(minutosDe(r.id), (QList<qint32>{5, 7}));
    const Ui::TFormContaPul *ui = w->ui;
    QCOMPARE(QString::number(r.pulsaciones), ui->PPulsaciones->text());
    QCOMPARE(QString::number(r.caracteres), ui->PTotalLetras->text());
    QCOMPARE(QString::number(r.mejorMinuto), ui->PMejorMinuto->text());
    QCOMPARE(QString::number(r.peorMinuto), ui->PPeorMinuto->text());
    QCOMPARE(QLocale(kEspanol).toString(r.media, 'f', 2), ui->PMedia->text());
    QCOMPARE(QList<qint32>({r.intro, r.tabulador, r.retroceso}), (QList<qint32>{1, 1, 1}));
    QVERIFY(avisos.isEmpty());
}

// A tick after a stall closes several minutes at once: one write, holding all of them.
void TstPrincipalDiario::unaEscrituraPorTic()
{
    abre();
    cuentaEscrituras();
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    QCOMPARE(escrituras(), 1);
    teclea(QStringLiteral("de"));
    cronometro.avanza(std::chrono::minutes(3) + std::chrono::seconds(10));
    w->Timer02Timer();
    QCOMPARE(escrituras(), 2);
    const QList<Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(minutosDe(f[0].id), (QList<qint32>{3, 2, 0, 0}));
    QCOMPARE(f[0].segundos, 4 * 60 + 10);
    // ticks that close no minute write nothing
    cronometro.tic(*w, 5);
    QCOMPARE(escrituras(), 2);
}

void TstPrincipalDiario::finDePractica_data()
{
    QTest::addColumn<Accion>("fin");
    QTest::addColumn<int>("segundos");     // the practice time written at its end
    QTest::addColumn<int>("pulsaciones");

    // each after "abcd" and 90 seconds, of which the first minute was written at its close
    QTest::newRow("Borra Todo") << Accion([](TFormContaPul &v, CronometroDePrueba &) {
        QTest::mouseClick(v.ui->BBorraTodo, Qt::LeftButton);
    }) << 90 << 6;
    QTest::newRow("Salir") << Accion([](TFormContaPul &v, CronometroDePrueba &c) {
        c.avanza(std::chrono::milliseconds(700));
        QTest::mouseClick(v.ui->BSalir, Qt::LeftButton);
    }) << 90 << 6;
    QTest::newRow("la ventana se cierra") << Accion([](TFormContaPul &v, CronometroDePrueba &c) {
        // the seconds up to the close count, as a pause counts them
        c.avanza(std::chrono::milliseconds(2400));
        v.close();
    }) << 92 << 6;
    QTest::newRow("una pausa tras una parada cierra un minuto")
        << Accion([](TFormContaPul &v, CronometroDePrueba &c) {
               c.avanza(std::chrono::seconds(45));
               QTest::mouseClick(v.ui->BReloj, Qt::LeftButton);
           })
        << 135 << 6;
}

// The practice's end writes it as it stands, unfinished minute included in its time and
// presses; a reset then starts a new row.
void TstPrincipalDiario::finDePractica()
{
    QFETCH(Accion, fin);
    QFETCH(int, segundos);
    QFETCH(int, pulsaciones);
    abre();
    teclea(QStringLiteral("abcd"));
    cronometro.tic(*w, 60);
    teclea(QStringLiteral("ef"));
    cronometro.tic(*w, 30);
    QCOMPARE(filas().value(0).segundos, 60);
    fin(*w, cronometro);
    QList<Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].segundos, segundos);
    QCOMPARE(f[0].pulsaciones, pulsaciones);

    if (w->isVisible()) {
        teclea(QStringLiteral("xyz"));
        cronometro.tic(*w, 60);
        f = filas();
        const bool nueva = QByteArray(QTest::currentDataTag()) == "Borra Todo";
        QCOMPARE(f.size(), nueva ? 2 : 1);
        QCOMPARE(f[0].pulsaciones, nueva ? 3 : 9);
    }
    QVERIFY(avisos.isEmpty());
}

// A practice without a single press is not kept; a timed practice's end, at the tick that
// also closes its last minute, is written once.
void TstPrincipalDiario::sinPulsacionesNoSeEscribe()
{
    abre();
    // a Backspace starts the clock but costs no press: no practice to keep
    QTest::keyClick(caja(), Qt::Key_Backspace);
    cronometro.tic(*w, 61);
    QTest::mouseClick(w->ui->BBorraTodo, Qt::LeftButton);
    QVERIFY(filas().isEmpty());

    // a timed practice's end is written by the tick that ends it, once
    cuentaEscrituras();
    w->practica.IndiceTiempo = w->practica.MinutosRestantes = 1;
    teclea(QStringLiteral("ab"));
    cronometro.tic(*w, 60);
    QVERIFY(!w->practica.enMarcha());
    QCOMPARE(escrituras(), 1);
    QCOMPARE(filas().value(0).segundos, 60);
}

// Off, nothing is written, the file is not even made; the choice is kept for the next
// start, and turned on again the practice still running is written from then on.
void TstPrincipalDiario::grabacionApagada()
{
    abre();
    auto *grabar = w->findChild<QAction *>(QStringLiteral("AccionGuardarHistorial"));
    QVERIFY(grabar && grabar->isCheckable() && grabar->isChecked());
    QCOMPARE(grabar->text(), QStringLiteral("&Guardar historial de prácticas"));
    grabar->trigger();
    QVERIFY(!grabar->isChecked());
    QCOMPARE(ajustes()->value(QStringLiteral("diario/guardar")).toBool(), false);
    w.reset();
    QVERIFY(QDir(QFileInfo(ruta()).path()).removeRecursively());

    abre();
    grabar = w->findChild<QAction *>(QStringLiteral("AccionGuardarHistorial"));
    QVERIFY(!grabar->isChecked());
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    QTest::mouseClick(w->ui->BReloj, Qt::LeftButton);
    QVERIFY(!QFile::exists(ruta()));

    // on again: the practice still running is written from its next minute on, whole
    grabar->trigger();
    QCOMPARE(ajustes()->value(QStringLiteral("diario/guardar")).toBool(), true);
    teclea(QStringLiteral("d"));
    cronometro.tic(*w, 60);
    QList<Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(minutosDe(f[0].id), (QList<qint32>{3, 1}));

    // and off: its end is not written
    grabar->trigger();
    teclea(QStringLiteral("efg"));
    QTest::mouseClick(w->ui->BBorraTodo, Qt::LeftButton);
    f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].pulsaciones, 4);
    QVERIFY(avisos.isEmpty());
}

// Between two minute closes the file and its log are not touched, whatever is typed.
void TstPrincipalDiario::teclasNoTocanElDiario()
{
    abre();
    teclea(QStringLiteral("Primer minuto"));
    cronometro.tic(*w, 60);
    const QByteArray archivo = bytesDe(ruta());
    const QByteArray wal = bytesDe(ruta() + QStringLiteral("-wal"));
    QVERIFY(!archivo.isEmpty());
    QVERIFY(!wal.isEmpty()); // written at the minute's close
    for (int i = 0; i < 20; ++i)
        teclea(QStringLiteral("Otras teclas, Y \"comillas\".\r"));
    cronometro.tic(*w, 59);
    QCOMPARE(bytesDe(ruta()), archivo);
    QCOMPARE(bytesDe(ruta() + QStringLiteral("-wal")), wal);
    cronometro.tic(*w);
    QVERIFY(bytesDe(ruta() + QStringLiteral("-wal")) != wal);
}

// The file refuses writes in the middle of a practice: typing goes on counting, nothing
// is said while the practice runs, and the message comes once, at the next pause.
void TstPrincipalDiario::falloEnMarcha()
{
    abre();
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    const qint64 id = filas().value(0).id;
    {
        Crudo otro(ruta());
        QVERIFY(otro.ejecuta(QStringLiteral("CREATE TRIGGER rechaza BEFORE UPDATE ON registro BEGIN "
                                            "SELECT RAISE(ABORT, 'disco roto'); END")));
    }
    teclea(QStringLiteral("defg"));
    cronometro.tic(*w, 60);     // this write fails
    teclea(QStringLiteral("hi"));
    cronometro.tic(*w, 60);     // the journal is off: nothing more is tried
    QVERIFY(avisos.isEmpty());
    QVERIFY(w->practica.enMarcha());
    QCOMPARE(w->ui->PPulsaciones->text(), QStringLiteral("9"));
    QCOMPARE(w->ui->CHistorico->count(), 3);
    QTest::mouseClick(w->ui->BReloj, Qt::LeftButton);
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos.first().contains(QStringLiteral("ha fallado")), qPrintable(avisos.first()));
    QCOMPARE(enMarchaAlAvisar, QStringList{QStringLiteral("N")});
    teclea(QStringLiteral("j"));
    cronometro.tic(*w, 60);
    QTest::mouseClick(w->ui->BReloj, Qt::LeftButton);
    QCOMPARE(avisos.size(), 1);
    // what was written before the failure stays
    QCOMPARE(minutosDe(id), QList<qint32>{3});
}

// A damaged file found at the start is put aside and told before the first key; the
// practice is then kept in a new file.
void TstPrincipalDiario::archivoDanadoAlEmpezar()
{
    QVERIFY(QDir().mkpath(QFileInfo(ruta()).path()));
    QFile basura(ruta());
    QVERIFY(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    abre();
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos.first().contains(QStringLiteral("dañado")), qPrintable(avisos.first()));
    QCOMPARE(enMarchaAlAvisar, QStringList{QString()});
    QCOMPARE(QDir(QFileInfo(ruta()).path()).entryList({QStringLiteral("zentipo-dañado-*")}).size(), 1);
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    QCOMPARE(filas().size(), 1);
    QTest::mouseClick(w->ui->BReloj, Qt::LeftButton);
    QCOMPARE(avisos.size(), 1);
}

// An exam handed over by the exam window is written as it is, unless recording is off.
void TstPrincipalDiario::examen()
{
    abre();
    diario::RegistroExamen e;
    e.inicio = ahora;
    e.minutos = {250, 260};
    e.pulsaciones = 510;
    e.titulo = QStringLiteral("Oficio");
    e.netas = 500;
    e.netasMinuto = 250;
    e.apto = true;
    e.ajustes.minimoNetas = 240;
    w->registraExamen(e);
    QVERIFY(e.id != 0);
    QList<Fila> f = filas();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].tipo, diario::Tipo::Examen);
    QCOMPARE(f[0].titulo, QStringLiteral("Oficio"));
    QCOMPARE(f[0].ajustes.minimoNetas, 240);
    QCOMPARE(minutosDe(f[0].id), (QList<qint32>{250, 260}));

    w->findChild<QAction *>(QStringLiteral("AccionGuardarHistorial"))->trigger();
    diario::RegistroExamen otro = e;
    otro.id = 0;
    w->registraExamen(otro);
    QCOMPARE(otro.id, 0);
    QCOMPARE(filas().size(), 1);
}

// F5 pauses, opens the progress window on the running practice (its row picked in the
// list, its minutes as bars) and gives the typing box the keyboard back when it closes.
void TstPrincipalDiario::progresoDesdeElMenu()
{
    abre();
    auto *accion = w->findChild<QAction *>(QStringLiteral("AccionProgreso"));
    QVERIFY(accion);
    QCOMPARE(accion->text(), QStringLiteral("Pro&greso…"));
    QCOMPARE(accion->shortcut(), QKeySequence(Qt::Key_F5));
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    teclea(QStringLiteral("de"));
    cronometro.tic(*w, 60);
    teclea(QStringLiteral("f"));
    cronometro.tic(*w, 10);

    QString enMarcha, titulo, fecha;
    QList<qreal> barras;
    int filasLista = -1;
    QString pulsacionesLista;
    alAbrirse<TFormProgreso>([&](TFormProgreso *p) {
        enMarcha = w->practica.EnMarcha;
        titulo = p->graficoMinutos()->title();
        const auto *serie = qobject_cast<QStackedBarSeries *>(p->graficoMinutos()->series().value(0));
        for (int i = 0; serie && i < serie->barSets().value(0)->count(); ++i) {
            qreal v = 0;
            for (const QBarSet *s : serie->barSets())
                v += s->at(i);
            barras << v;
        }
        filasLista = p->ui->LHistorial->model()->rowCount();
        fecha = p->ui->LHistorial->currentIndex().siblingAtColumn(0).data().toString();
        pulsacionesLista = p->filasMostradas().value(0).pulsaciones == 6 ? QStringLiteral("6") : QString();
        QTest::keyClick(p->ui->LHistorial, Qt::Key_Escape);
    });
    QTest::keyClick(caja(), Qt::Key_F5);
    QCOMPARE(enMarcha, QStringLiteral("N"));
    QCOMPARE(titulo, QStringLiteral("Minutos de la práctica actual"));
    QCOMPARE(barras, (QList<qreal>{3, 2}));
    QCOMPARE(filasLista, 1);
    QCOMPARE(fecha, QStringLiteral("04/03/2024 09:30"));
    // the row shows what the displays show, the minute still running included
    QCOMPARE(pulsacionesLista, QStringLiteral("6"));
    QCOMPARE(w->focusWidget(), caja());
    QCOMPARE(caja()->toPlainText(), QStringLiteral("abcdef"));
    QCOMPARE(w->ui->PPulsaciones->text(), QStringLiteral("6"));
}

// F7 pauses, writes the running practice's row as it stands and opens "Teclas…" with its
// times in the figures; the typing box has the keyboard back when it closes.
void TstPrincipalDiario::teclasDesdeElMenu()
{
    abre();
    auto *accion = w->findChild<QAction *>(QStringLiteral("AccionTeclas"));
    QVERIFY(accion);
    QCOMPARE(accion->text(), QStringLiteral("&Teclas…"));
    QCOMPARE(accion->shortcut(), QKeySequence(Qt::Key_F7));
    teclea(QStringLiteral("a"));
    cronometro.avanza(std::chrono::milliseconds(250));
    teclea(QStringLiteral("s"));
    cronometro.tic(*w, 60);
    teclea(QStringLiteral("d"));   // a minute after the s: a break, no time
    cronometro.avanza(std::chrono::milliseconds(400));
    teclea(QStringLiteral("f"));

    QString enMarcha;
    QList<qint64> tiempos;
    alAbrirse<TFormTeclas>([&](TFormTeclas *t) {
        enMarcha = w->practica.EnMarcha;
        using practica::teclado::Tecla;
        for (Tecla k : {Tecla::A, Tecla::S, Tecla::D, Tecla::F})
            tiempos << t->resumen()[k].milisegundos;
        QTest::keyClick(t->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(caja(), Qt::Key_F7);
    QCOMPARE(enMarcha, QStringLiteral("N"));
    // f came after the minute's close, before F7: in the row written now
    QCOMPARE(tiempos, (QList<qint64>{0, 250, 0, 400}));
    QCOMPARE(w->focusWidget(), caja());
    QCOMPARE(caja()->toPlainText(), QStringLiteral("asdf"));
}

// F6 pauses the practice and opens the course; a lesson left half done writes nothing, and
// the typing box has the keyboard back when the course closes.
void TstPrincipalDiario::cursoDesdeElMenu()
{
    abre();
    auto *accion = w->findChild<QAction *>(QStringLiteral("AccionLecciones"));
    QVERIFY(accion);
    QCOMPARE(accion->text(), QStringLiteral("&Lecciones…"));
    QCOMPARE(accion->shortcut(), QKeySequence(Qt::Key_F6));
    auto *menu = w->findChild<QMenu *>(QStringLiteral("MenuCurso"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Curso"));
    teclea(QStringLiteral("abc"));

    QString enMarcha, nombre;
    alAbrirse<TFormCurso>([&](TFormCurso *c) {
        enMarcha = w->practica.EnMarcha;
        nombre = c->objectName();
        QWidget *lista = c->focusWidget();
        QTest::keyClick(lista, Qt::Key_Return);
        QTest::keyClicks(c->focusWidget(), QStringLiteral("asd"));
        QTest::keyClick(c->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(caja(), Qt::Key_F6);
    QCOMPARE(nombre, QStringLiteral("FormCurso"));
    QCOMPARE(enMarcha, QStringLiteral("N"));
    QCOMPARE(w->practica.EnMarcha, QStringLiteral("N"));
    QCOMPARE(w->focusWidget(), caja());
    QCOMPARE(w->ui->PPulsaciones->text(), QStringLiteral("3"));
    for (const Fila &f : filas())
        QVERIFY(f.tipo != diario::Tipo::Leccion);
    // the practice goes on where it was
    teclea(QStringLiteral("d"));
    QCOMPARE(caja()->toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(w->practica.EnMarcha, QStringLiteral("S"));
}

// The font and box colour chosen come back at the next start; the practice time and its
// alarm start as always.
void TstPrincipalDiario::ajustesGuardados()
{
    abre();
    QFont elegida(QStringLiteral("DejaVu Serif"));
    elegida.setPointSize(17);
    elegida.setItalic(true);
    fuenteElegida = elegida;
    colorElegido = QColor(0x20, 0x40, 0x60);
    QTest::mouseClick(w->ui->BFuente, Qt::LeftButton);
    QTest::mouseClick(w->ui->BColor, Qt::LeftButton);
    w->practica.IndiceTiempo = w->practica.MinutosRestantes = 5;
    w->practica.IndiceSonido = 3;

    abre();
    fuenteElegida.reset();
    colorElegido.reset();
    const QFont f = caja()->font();
    QCOMPARE(f.family(), elegida.family());
    QCOMPARE(f.pointSize(), 17);
    QVERIFY(f.italic());
    QCOMPARE(caja()->palette().color(QPalette::Base), QColor(0x20, 0x40, 0x60));
    // what is typed takes the kept font
    teclea(QStringLiteral("a"));
    QTextCursor cursor(caja()->document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().font().resolve(caja()->document()->defaultFont()).family(), elegida.family());
    QCOMPARE(w->practica.IndiceTiempo, 0);
    QCOMPARE(w->practica.IndiceSonido, 0);
    QCOMPARE(w->ui->PTiempo->text(), QStringLiteral("Sin Tiempo."));

    // a cancelled font dialog keeps nothing new
    const QString guardada = ajustes()->value(QStringLiteral("caja/fuente")).toString();
    QTest::mouseClick(w->ui->BFuente, Qt::LeftButton);
    QCOMPARE(ajustes()->value(QStringLiteral("caja/fuente")).toString(), guardada);
}

void TstPrincipalDiario::exportaDesdeDocumentos_data()
{
    QTest::addColumn<bool>("conDocumentos");
    QTest::newRow("Documents") << true;
    // many desktops make no Documents folder; the dialog then opened where the terminal was
    QTest::newRow("sin Documents") << false;
}

// The export dialog opens in the user's documents, or at home, never in the working folder.
void TstPrincipalDiario::exportaDesdeDocumentos()
{
    QFETCH(bool, conDocumentos);
    const QString home = casa->filePath(QStringLiteral("casa"));
    QVERIFY(QDir().mkpath(conDocumentos ? home + QStringLiteral("/Documents") : home));
    const QByteArray homeAntes = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    const auto restaura = qScopeGuard([&] { qputenv("HOME", homeAntes); });

    abre();
    teclea(QStringLiteral("abc"));
    cronometro.tic(*w, 60);
    QString carpeta;
    alAbrirse<TFormProgreso>([&](TFormProgreso *p) {
        alAbrirse<QFileDialog>([&](QFileDialog *d) { carpeta = d->directory().absolutePath(); });
        QTest::mouseClick(p->ui->BExportar, Qt::LeftButton);
    });
    QTest::keyClick(caja(), Qt::Key_F5);
    QCOMPARE(carpeta, conDocumentos ? home + QStringLiteral("/Documents") : home);
}

QTEST_MAIN(TstPrincipalDiario)
#include "tst_principal_diario.moc"
