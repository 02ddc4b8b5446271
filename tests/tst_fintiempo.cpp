// The timed practice's countdown in the main window's tick and the end-of-time notice it
// opens: the countdown's turns with a stand-in for the notice, then the real notice opened
// from the tick (its tune into a recording double, the summary over it, the displays after
// it), where its controls sit and the ways it closes. Every second is a call to the tick.
#include "aspecto/BotonImagen.h"
#include "aspecto/Dibujo.h"
#include "aspecto/Panel.h"
#include "controls/BTOdeum.h"
#include "controls/Blinklbl.h"
#include "forms/FinTiempo.h"
#include "forms/Inicio.h"
#include "forms/Principal.h"
#include "forms/Resultado.h"
#include "cronometro_prueba.h"
#include "dialogo_modal.h"
#include "dobles_sonido.h"

#include "ui_FinTiempo.h"
#include "ui_Principal.h"
#include "ui_Resultado.h"

#include <QApplication>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);

// One thing the user or the clock does to the main window, and the countdown it leaves
// ("MM SS", the same in both places).
struct Paso {
    enum Accion { Tic, Teclea, Pausa } accion;
    int veces;
    QString resta;
};

// The main window as the notice finds it, in one line.
QString estadoDe(const TFormContaPul &v)
{
    const Ui::TFormContaPul &u = *v.ui;
    const int lineas = u.CHistorico->count();
    const QString ultima = lineas > 0 ? u.CHistorico->item(lineas - 1)->text() : QString();
    return QStringLiteral("%1 %2 | %3 | %4:%5:%6 | %7 | %8 | BTiempo %9")
        .arg(u.PRestaMinutos->text(), u.PRestaSegundos->text(), v.practica.EnMarcha, u.LPHor->text(),
             u.LPMin->text(), u.LPseg->text(), u.PPulsaciones->text(), ultima,
             u.BTiempo->isHidden() ? QStringLiteral("oculto") : QStringLiteral("visible"));
}

QString restaDe(const TFormContaPul &v)
{
    const Ui::TFormContaPul &u = *v.ui;
    // the copies under "Resta de práctica" always match the header
    if (u.PRestaMinutos2->text() != u.PRestaMinutos->text() || u.PRestaSegundos2->text() != u.PRestaSegundos->text())
        return QStringLiteral("copias distintas");
    return u.PRestaMinutos->text() + u' ' + u.PRestaSegundos->text();
}


QString textoDe(const QWidget *w)
{
    if (auto *b = qobject_cast<const BotonImagen *>(w))
        return b->palabra();
    if (auto *d = qobject_cast<const Dibujo *>(w))
        return QString::fromLatin1(QMetaEnum::fromType<Dibujo::Motivo>().valueToKey(d->motivo()));
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

// One second of the main window's timer, and the end-of-time notice when that second
// ends the practice time: it opens as soon as the tick is over.
void tic(CronometroDePrueba &cronometro, TFormContaPul &v)
{
    cronometro.tic(v);
    QCoreApplication::sendPostedEvents(&v, QEvent::MetaCall);
}

} // namespace

Q_DECLARE_METATYPE(QList<Paso>)

class TstFinTiempo : public QObject {
    Q_OBJECT

    GrabadoraTonos tonos;
    CronometroDePrueba cronometro;

    // A main window past its start screen, its one-second timer stopped: the test ticks.
    std::unique_ptr<TFormContaPul> ventana(std::function<void(QDialog &)> aviso)
    {
        TFormContaPul::Entorno e;
        e.ahora = [] { return QDateTime(QDate(2007, 9, 4), QTime(10, 0)); };
        e.cronometro = cronometro.fuente();
        e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
        e.muestraAviso = std::move(aviso);
        auto v = std::make_unique<TFormContaPul>(e);
        v->Timer02->stop();
        v->practica.locale = kEspanol;
        if (!v->FormCreate())
            return nullptr;
        v->show();
        return v;
    }

private slots:
    void initTestCase() { QLocale::setDefault(kEspanol); }
    void init()
    {
        tonos = {};
        TBTBeeper::cambiaEntorno({[] { return true; }, &tonos, &tonos});
    }
    void cleanup() { TBTBeeper::restableceEntorno(); }

    void cuentaAtras_data();
    void cuentaAtras();
    void avisoDesdeElTic_data();
    void avisoDesdeElTic();
    void geometria();
    void cierres_data();
    void cierres();
    void teclasTrasElPrimerSegundo();
    void relojBajoElAviso();
    void cierreMientrasSuena();
};

void TstFinTiempo::cuentaAtras_data()
{
    QTest::addColumn<int>("indiceTiempo");
    // the countdown as the practice-time dialog may leave it; -1: as the reset arms it
    QTest::addColumn<int>("minutos");
    QTest::addColumn<int>("segundos");
    QTest::addColumn<QList<Paso>>("pasos");
    QTest::addColumn<QStringList>("avisos"); // the main window each time the notice opened

    const auto T = Paso::Tic, K = Paso::Teclea, P = Paso::Pausa;
    const QString finUno = QStringLiteral("00 00 | N | 00:01:00 | 1 | Minuto 01      1 Pulsa. | BTiempo oculto");

    QTest::newRow("un minuto desde el borrado")
        << 1 << -1 << 0
        << QList<Paso>{{T, 1, "01 00"}, {K, 1, "01 00"}, {T, 1, "00 59"}, {T, 58, "00 01"}, {T, 1, "01 00"},
                       {T, 5, "01 00"}}
        << QStringList{finUno};
    QTest::newRow("pausa con 03 27")
        << 5 << -1 << 0
        << QList<Paso>{{K, 1, "05 00"}, {T, 93, "03 27"}, {P, 1, "03 27"}, {T, 4, "03 27"}, {K, 1, "03 27"},
                       {T, 1, "03 26"}}
        << QStringList{};
    QTest::newRow("02 00 a 01 59") << 5 << 2 << 0 << QList<Paso>{{K, 1, "02 00"}, {T, 1, "01 59"}} << QStringList{};
    QTest::newRow("sin tiempo")
        << 0 << -1 << 0 << QList<Paso>{{K, 1, "00 00"}, {T, 61, "00 00"}, {K, 1, "00 00"}, {T, 60, "00 00"}}
        << QStringList{};
    // the clock, the counters and the history go on from where they were
    QTest::newRow("otra cuenta tras el fin")
        << 1 << -1 << 0
        << QList<Paso>{{K, 1, "01 00"}, {T, 60, "01 00"}, {K, 1, "01 00"}, {T, 1, "00 59"}, {T, 59, "01 00"}}
        << QStringList{finUno,
                       QStringLiteral("00 00 | N | 00:02:00 | 2 | Minuto 02      1 Pulsa. | BTiempo oculto")};
    // a length picked but never accepted: no minute to take, a whole one still runs
    QTest::newRow("índice sin cuenta cargada")
        << 3 << 0 << 0 << QList<Paso>{{K, 1, "00 00"}, {T, 1, "00 59"}, {T, 58, "00 01"}, {T, 1, "03 00"}}
        << QStringList{QStringLiteral("00 00 | N | 00:01:00 | 1 | Minuto 01      1 Pulsa. | BTiempo oculto")};
}

void TstFinTiempo::cuentaAtras()
{
    QFETCH(int, indiceTiempo);
    QFETCH(int, minutos);
    QFETCH(int, segundos);
    QFETCH(QList<Paso>, pasos);
    QFETCH(QStringList, avisos);

    QStringList abiertos;
    TFormContaPul *v = nullptr;
    bool pausaALaVista = true; // the pause panel shown and the box focused under each notice
    auto w = ventana([&](QDialog &aviso) {
        QVERIFY(qobject_cast<TFormFinTiempo *>(&aviso));
        abiertos << estadoDe(*v);
        pausaALaVista = pausaALaVista && !v->ui->PPausa->isHidden() && v->focusWidget() == v->ui->REntrada_Texto;
    });
    QVERIFY(w);
    v = w.get();
    v->practica.IndiceTiempo = indiceTiempo;
    v->BBorraTodoClick();
    if (minutos >= 0) {
        v->practica.MinutosRestantes = minutos;
        v->practica.SegundosRestantes = segundos;
        v->practica.muestraRestaMinutos();
        v->muestra();
    }

    int tics = 0;
    for (const Paso &p : pasos) {
        for (int i = 0; i < p.veces; ++i) {
            switch (p.accion) {
            case Paso::Tic:
                tic(cronometro, *v);
                ++tics;
                break;
            case Paso::Teclea:
                v->REntrada_TextoKeyPress(U'a');
                break;
            case Paso::Pausa:
                v->BRelojClick();
                break;
            }
        }
        QVERIFY2(restaDe(*v) == p.resta,
                 qPrintable(QStringLiteral("after %1 ticks: %2, expected %3").arg(tics).arg(restaDe(*v), p.resta)));
    }
    QCOMPARE(abiertos, avisos);
    QVERIFY(pausaALaVista);
    if (!avisos.isEmpty()) {
        // armed again and paused; the time button is back for another choice
        QVERIFY(!v->ui->BTiempo->isHidden());
        QVERIFY(!v->ui->PPausa->isHidden());
        QVERIFY(v->ui->BReloj->isHidden());
        QCOMPARE(v->practica.MinutosRestantes, indiceTiempo);
        QCOMPARE(v->practica.SegundosRestantes, 0);
    }
}

void TstFinTiempo::avisoDesdeElTic_data()
{
    QTest::addColumn<int>("indiceSonido");
    QTest::addColumn<QString>("notas");

    QTest::newRow("sin alarma") << 0 << "";
    // the alarm list goes by name, not by the tunes' order
    QTest::newRow("Whisle") << 12 << "523/80, 698/80, 784/80, 1046/80";
    QTest::newRow("OK") << 10 << "932/100, 988/100, 1046/100";
    QTest::newRow("Call") << 1 << "196/650, rest 100, 165/500";
    // not an item of the list, yet not "Sin Alarma": the notice's own tune
    QTest::newRow("fuera de la lista") << 14 << "196/650, rest 100, 165/500";
}

// The real notice, opened by the tick that ends a one-minute practice: drawn, then its tune
// once; the summary over it with the ended practice's figures; closed, the countdown is
// armed again with the full length.
void TstFinTiempo::avisoDesdeElTic()
{
    QFETCH(int, indiceSonido);
    QFETCH(QString, notas);

    auto v = ventana({});
    QVERIFY(v);
    QVERIFY(QTest::qWaitForWindowActive(v.get()));
    v->practica.IndiceTiempo = 1;
    v->BBorraTodoClick();
    v->practica.IndiceSonido = indiceSonido;
    for (char32_t c : {U'h', U'o', U'l', U'a'})
        v->REntrada_TextoKeyPress(c);
    cronometro.tic(*v, 59);
    QCOMPARE(restaDe(*v), QStringLiteral("00 01"));

    QPointer<TFormFinTiempo> aviso;
    QString restaConAviso, oidoAlAbrir, tituloAlAbrir;
    QList<bool> expuestoAlSonar; // one entry a note: was the notice on screen?
    tonos.espera = [&](qint32) {
        const QWidget *arriba = QApplication::activeModalWidget();
        expuestoAlSonar << (qobject_cast<const TFormFinTiempo *>(arriba) && arriba->windowHandle()
                            && arriba->windowHandle()->isExposed());
    };
    QStringList resumen;
    alAbrirse<TFormFinTiempo>([&](TFormFinTiempo *a) {
        aviso = a;
        restaConAviso = restaDe(*v);
        tituloAlAbrir = QStringLiteral("%1 %2").arg(a->ui->LOpcionAbierta->isVisible()).arg(
            a->ui->LOpcionAbierta->BlinkTimer()->isActive() ? a->ui->LOpcionAbierta->BlinkTimer()->interval() : 0);
        // played on opening, before anything else is done in the notice
        QTRY_COMPARE(tonos.notas(), notas);
        oidoAlAbrir = tonos.notas();

        alAbrirse<TFormResultado>([&](TFormResultado *r) {
            QCOMPARE(r->parentWidget(), a);
            for (Panel *p : {r->ui->LPHor, r->ui->LPMin, r->ui->LPSeg, r->ui->PPulsaciones, r->ui->PPeor,
                             r->ui->PPeorMinuto, r->ui->PMejor, r->ui->PMejorMinuto, r->ui->PMedia})
                resumen << p->text();
            QTest::mouseClick(r->ui->BSalir, Qt::LeftButton);
        });
        QTest::mouseClick(a->ui->BVerResumen, Qt::LeftButton);
        QVERIFY(a->isVisible());
        QTest::mouseClick(a->ui->BAceptar, Qt::LeftButton);
    });
    tic(cronometro, *v);

    QCOMPARE(restaConAviso, QStringLiteral("00 00"));
    QCOMPARE(tituloAlAbrir, QStringLiteral("1 600"));
    QCOMPARE(oidoAlAbrir, notas);
    QVERIFY2(!expuestoAlSonar.contains(false), "a note sounded before the notice was on screen");
    QCOMPARE(resumen, (QStringList{"00", "01", "00", "4", "01", "4", "01", "4", "4,00"}));
    // once: closing the summary did not play it again
    QCOMPARE(tonos.registro.count(QStringLiteral("[")), notas.isEmpty() ? 0 : 1);
    QVERIFY2(!aviso, "the notice is freed as soon as it closes");
    QCOMPARE(restaDe(*v), QStringLiteral("01 00"));
    QVERIFY(!v->ui->BTiempo->isHidden());
    QCOMPARE(v->practica.EnMarcha, QStringLiteral("N"));
    // back to typing without a click, window manager or not
    QTRY_COMPARE(QApplication::focusWidget(), v->ui->REntrada_Texto);
}

void TstFinTiempo::geometria()
{
    struct Control {
        const char *nombre;
        const char *padre;
        int x, y, ancho, alto;
        QString texto;
    };
    const QString raya;
    const QList<Control> controles = {
        {"PDes", "FormFinTiempo", 20, 19, 295, 42, raya},
        {"ImgDes", "PDes", 4, 5, 286, 32, "BarraVerde"},
        {"LOpcionAbierta", "PDes", 50, 13, 198, 16, "Fin del tiempo de la práctica"},
        {"Panel1", "FormFinTiempo", 20, 67, 126, 115, raya},
        {"Image3", "Panel1", 17, 10, 92, 93, "Mecanografa"},
        {"PDTInicio", "FormFinTiempo", 154, 94, 159, 64, raya},
        {"Image1", "PDTInicio", 6, 13, 142, 33, "BarraVerde"},
        {"LZentipo", "PDTInicio", 30, 22, 96, 16, "Zentipo. v.2.0"},
        {"PTeclas", "FormFinTiempo", 20, 188, 295, 42, raya},
        {"BVerResumen", "PTeclas", 10, 9, 120, 25, "Resumen"},
        {"BAceptar", "PTeclas", 165, 9, 120, 25, "Salir"},
    };

    TFormFinTiempo d;
    QCOMPARE(d.objectName(), QStringLiteral("FormFinTiempo"));
    QCOMPARE(d.windowTitle(), QStringLiteral(" Zentipo."));
    QCOMPARE(d.size(), QSize(335, 249));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (const Control &c : controles) {
        const auto *w = d.findChild<QWidget *>(QString::fromLatin1(c.nombre));
        QVERIFY2(w, c.nombre);
        QVERIFY2(w->parentWidget() && w->parentWidget()->objectName() == QLatin1String(c.padre), c.nombre);
        // a picture frame with a sunken edge holds its controls 2 px in from its outside
        const auto *marco = qobject_cast<const Panel *>(w->parentWidget());
        const int borde = marco && marco->bordeHundido() ? 2 : 0;
        QCOMPARE(w->geometry(), QRect(c.x + borde, c.y + borde, c.ancho, c.alto));
        QCOMPARE(textoDe(w), c.texto);
    }
    QCOMPARE(d.ui->BVerResumen->toolTip(), QStringLiteral(" Muestra un resumen de la práctica "));
    QCOMPARE(d.ui->BAceptar->toolTip(), QStringLiteral(" Cierra la pantalla de aviso "));
    QVERIFY(d.ui->BAceptar->rojoOscuro() && !d.ui->BVerResumen->rojoOscuro());
    // both buttons are reached with Tab; "Salir" is the one Enter presses
    QCOMPARE(d.ui->BVerResumen->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(d.ui->BAceptar->focusPolicy(), Qt::StrongFocus);
    QVERIFY(d.ui->BAceptar->isDefault());
    QCOMPARE(d.TipoSonido->parent(), &d);
    QCOMPARE(d.TipoSonido->DefaultSound(), sonido::psCall);
    // stored hidden, then given its period: visible and blinking from the start
    QVERIFY(!d.ui->LOpcionAbierta->isHidden());
    QCOMPARE(d.ui->LOpcionAbierta->velocidad(), 600);
    QVERIFY(d.ui->LOpcionAbierta->BlinkTimer()->isActive());
}

void TstFinTiempo::cierres_data()
{
    QTest::addColumn<std::function<void(TFormFinTiempo *)>>("accion");
    QTest::addColumn<bool>("cerrado");

    QTest::newRow("Salir") << std::function<void(TFormFinTiempo *)>([](TFormFinTiempo *d) {
        QTest::mouseClick(d->ui->BAceptar, Qt::LeftButton);
    }) << true;
    // the way the window system asks a window to close: what the close box and Alt+F4 do
    QTest::newRow("caja de cierre") << std::function<void(TFormFinTiempo *)>([](TFormFinTiempo *d) {
        QVERIFY(d->windowHandle()->close());
    }) << true;
    QTest::newRow("Escape") << std::function<void(TFormFinTiempo *)>([](TFormFinTiempo *d) {
        QTest::keyClick(d, Qt::Key_Escape);
    }) << false;
    QTest::newRow("Enter y espacio") << std::function<void(TFormFinTiempo *)>([](TFormFinTiempo *d) {
        QTest::keyClick(d, Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_Space);
    }) << false;
}

void TstFinTiempo::cierres()
{
    QFETCH(std::function<void(TFormFinTiempo *)>, accion);
    QFETCH(bool, cerrado);

    TFormFinTiempo d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    accion(&d);
    QCOMPARE(!d.isVisible(), cerrado);
}

// Someone still typing when the notice opens cannot dismiss it unseen: for its first
// second no key reaches it. Then Tab, Space and Enter work as in any dialog, and Escape
// leaves as "Salir" does.
void TstFinTiempo::teclasTrasElPrimerSegundo()
{
    TFormFinTiempo d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.teclasDormidas());
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, k);
    QVERIFY(d.isVisible());
    QVERIFY(d.findChildren<TFormResultado *>().isEmpty());

    d.despiertaTeclas(); // the second is over
    d.ui->BVerResumen->setFocus();
    alAbrirse<TFormResultado>([](TFormResultado *r) { QTest::keyClick(r->focusWidget(), Qt::Key_Escape); });
    QTest::keyClick(d.ui->BVerResumen, Qt::Key_Space);
    QVERIFY(d.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), d.ui->BVerResumen); // back from the summary
    QTest::keyClick(d.ui->BVerResumen, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.ui->BAceptar);
    QTest::keyClick(d.ui->BAceptar, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
}

// A one-minute practice, typed and ticked to its last second, ready for the tick that
// ends it.
void alUltimoSegundo(TFormContaPul &v, int indiceSonido, const std::function<void()> &segundo)
{
    v.practica.IndiceTiempo = 1;
    v.BBorraTodoClick();
    v.practica.IndiceSonido = indiceSonido;
    QTest::keyClicks(v.ui->REntrada_Texto, QStringLiteral("hola"));
    for (int i = 0; i < 59; ++i)
        segundo();
}

// The status bar keeps telling the time under the notice: the one-second timer that
// ended the practice goes on firing while the notice is up.
void TstFinTiempo::relojBajoElAviso()
{
    QTime hora(10, 0);
    TFormContaPul::Entorno e;
    e.ahora = [&] {
        hora = hora.addSecs(1);
        return QDateTime(QDate(2007, 9, 4), hora);
    };
    // each tick of the fast timer below comes one second after the one before
    practica::Instante monotono{0};
    e.cronometro = [&] { return monotono += std::chrono::seconds(1); };
    e.muestraInicio = [](QDialog &inicio) { static_cast<TFormInicio &>(inicio).BAceptarClick(); };
    TFormContaPul v(e);
    v.Timer02->stop();
    v.practica.locale = kEspanol;
    QVERIFY(v.FormCreate());
    v.show();
    alUltimoSegundo(v, 0, [&] { v.Timer02Timer(); });

    int ticsConAviso = -1;
    QString horaAlAbrir, horaAntesDeCerrar;
    alAbrirse<TFormFinTiempo>([&](TFormFinTiempo *a) {
        QSignalSpy tics(v.Timer02, &QTimer::timeout);
        horaAlAbrir = v.ui->StatusBar1Panel3->text();
        QTest::qWait(200);
        ticsConAviso = int(tics.size());
        horaAntesDeCerrar = v.ui->StatusBar1Panel3->text();
        QTest::mouseClick(a->ui->BAceptar, Qt::LeftButton);
    });
    // the timer itself delivers the tick that ends the practice
    v.Timer02->start(20);
    QTRY_VERIFY(ticsConAviso >= 0);
    v.Timer02->stop();

    QVERIFY2(ticsConAviso >= 3, qPrintable(QStringLiteral("%1 ticks in 200 ms").arg(ticsConAviso)));
    QVERIFY(horaAntesDeCerrar != horaAlAbrir);
    QCOMPARE(restaDe(v), QStringLiteral("01 00"));
}

// Closed while its tune still plays: the main window is at once as the end of a timed
// practice leaves it, and typing then runs a practice beside which "Tiempo" never shows,
// however long the tune goes on.
void TstFinTiempo::cierreMientrasSuena()
{
    auto v = ventana({}); // the real notice
    QVERIFY(v);
    QVERIFY(QTest::qWaitForWindowActive(v.get()));
    alUltimoSegundo(*v, 1, [&] { cronometro.tic(*v); });

    QString alCerrar, alTeclear;
    bool focoEnCaja = false;
    tonos.espera = [&](qint32) {
        if (!alCerrar.isEmpty())
            return;
        auto *a = qobject_cast<TFormFinTiempo *>(QApplication::activeModalWidget());
        QVERIFY(a);
        QTest::mouseClick(a->ui->BAceptar, Qt::LeftButton);
        alCerrar = restaDe(*v) + u' ' + estadoDe(*v);
        // back to typing without a click, while the tune plays on
        focoEnCaja = QTest::qWaitFor([&] { return QApplication::focusWidget() == v->ui->REntrada_Texto; });
        QTest::keyClick(v->ui->REntrada_Texto, 'x');
        alTeclear = estadoDe(*v);
    };
    tic(cronometro, *v);

    QCOMPARE(alCerrar, QStringLiteral("01 00 01 00 | N | 00:01:00 | 4 | Minuto 01      4 Pulsa. | BTiempo visible"));
    QVERIFY(focoEnCaja);
    QCOMPARE(alTeclear, QStringLiteral("01 00 | S | 00:01:00 | 5 | Minuto 01      4 Pulsa. | BTiempo oculto"));
    // the whole tune played, and the window is still as typing left it
    QCOMPARE(tonos.notas(), QStringLiteral("196/650, rest 100, 165/500"));
    QCOMPARE(estadoDe(*v), alTeclear);
    QCOMPARE(v->ui->REntrada_Texto->toPlainText(), QStringLiteral("holax"));
}

QTEST_MAIN(TstFinTiempo)
#include "tst_fintiempo.moc"
