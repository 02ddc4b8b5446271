// The indicator lamp: its twelve pictures pixel for pixel, the recoloured copies, the
// order-dependent setters with the blink timer driven by hand, and what a blink repaints.
#include "controls/ALed.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <numeric>

namespace {

// The unframed pictures, one letter a pixel: W white, S silver, K black, D grey, G green.
// Written out by hand here so that they check the lamp's own drawing code.
const QHash<QString, QStringList> &sinMarco()
{
    static const QHash<QString, QStringList> g = {
        {"NSM",
         {"SSSSSSSSSSSSSSSS", "SSSSSKKKKKKSSSSS", "SSSSKWWWWWSKSSSS", "SSSKWWKKKKSSKSSS",
          "SSKWWKGGGGKSSKSS", "SKWWKWGWGGGKSDKS", "SKWKGGWGGGGGKDKS", "SKWKGWGGGGGGKDKS",
          "SKWKGGGGGGGGKDKS", "SKWKGGGGGGGGKDKS", "SKSSKGGGGGGKDDKS", "SSKSSKGGGGKDDKSS",
          "SSSKSSKKKKDDKSSS", "SSSSKDDDDDDKSSSS", "SSSSSKKKKKKSSSSS", "SSSSSSSSSSSSSSSS"}},
        {"NLG",
         {"SSSSSSSSSSSSSSSSSSSSSS", "SSSSSSSSKKKKKKSSSSSSSS", "SSSSSSKKWWWWWWKKSSSSSS",
          "SSSSKKWWKKKKKKSSKKSSSS", "SSSKWWKKGGGGGGKKSSKSSS", "SSSKWKGGGGGGGGGGKSKSSS",
          "SSKWKGGGWWGGGGGGGKSKSS", "SSKWKGGWWGGGGGGGGKSKSS", "SKWKGGWWGGGGGGGGGGKDKS",
          "SKWKGGWGGGGGGGGGGGKDKS", "SKWKGGGGGGGGGGGGGGKDKS", "SKWKGWWGGGGGGGGGGGKDKS",
          "SKWKGWWGGGGGGGGGGGKDKS", "SKWKGGGGGGGGGGGGGGKDKS", "SSKSKGGGGGGGGGGGGKDKSS",
          "SSKSKGGGGGGGGGGGGKDKSS", "SSSKSKGGGGGGGGGGKDKSSS", "SSSKSSKKGGGGGGKKDDKSSS",
          "SSSSKKSSKKKKKKDDKKSSSS", "SSSSSSKKDDDDDDKKSSSSSS", "SSSSSSSSKKKKKKSSSSSSSS",
          "SSSSSSSSSSSSSSSSSSSSSS"}},
        {"NSQSM",
         {"SSSSSSSSSSSSSSSS", "SKKKKKKKKKKKKKKS", "SKSSSSSSSSSSSSKS", "SKSKKKKKKKKKKDKS",
          "SKSKGGGGGGGGKDKS", "SKSKGGWWWGGGKDKS", "SKSKGWWGGGGGKDKS", "SKSKGWGGGGGGKDKS",
          "SKSKGGGGGGGGKDKS", "SKSKGGGGGGGGKDKS", "SKSKGGGGGGGGKDKS", "SKSKGGGGGGGGKDKS",
          "SKSKKKKKKKKKKDKS", "SKDDDDDDDDDDDDKS", "SKKKKKKKKKKKKKKS", "SSSSSSSSSSSSSSSS"}},
        {"NSQLG",
         {"SSSSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSSSS", "SSKKKKKKKKKKKKKKKKKKSS",
          "SSKSSSSSSSSSSSSSSSSKSS", "SSKSKKKKKKKKKKKKKKDKSS", "SSKSKGGGGGGGGGGGGKDKSS",
          "SSKSKGGGWWGGGGGGGKDKSS", "SSKSKGGWWGGGGGGGGKDKSS", "SSKSKGWWGGGGGGGGGKDKSS",
          "SSKSKGWGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS",
          "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS",
          "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKKKKKKKKKKKKKKDKSS",
          "SSKDDDDDDDDDDDDDDDDKSS", "SSKKKKKKKKKKKKKKKKKKSS", "SSSSSSSSSSSSSSSSSSSSSS",
          "SSSSSSSSSSSSSSSSSSSSSS"}},
        {"NVT",
         {"SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSKKKKKKKKKKKKSS", "SSKSSSSSSSSSSKSS",
          "SSKSKKKKKKKKDKSS", "SSKSKGGGGGGKDKSS", "SSKSKGGWWGGKDKSS", "SSKSKGWWGGGKDKSS",
          "SSKSKGWGGGGKDKSS", "SSKSKGWGGGGKDKSS", "SSKSKGGGGGGKDKSS", "SSKSKGGGGGGKDKSS",
          "SSKSKGGGGGGKDKSS", "SSKSKGGGGGGKDKSS", "SSKSKGGGGGGKDKSS", "SSKSKGGGGGGKDKSS",
          "SSKSKGGGGGGKDKSS", "SSKSKKKKKKKKDKSS", "SSKDDDDDDDDDDKSS", "SSKKKKKKKKKKKKSS",
          "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"}},
        {"NHZ",
         {"SSSSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSSSS", "SSKKKKKKKKKKKKKKKKKKSS",
          "SSKSSSSSSSSSSSSSSSSKSS", "SSKSKKKKKKKKKKKKKKDKSS", "SSKSKGGGGGGGGGGGGKDKSS",
          "SSKSKGGWWWGGGGGGGKDKSS", "SSKSKGWWGGGGGGGGGKDKSS", "SSKSKGWGGGGGGGGGGKDKSS",
          "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKGGGGGGGGGGGGKDKSS", "SSKSKKKKKKKKKKKKKKDKSS",
          "SSKDDDDDDDDDDDDDDDDKSS", "SSKKKKKKKKKKKKKKKKKKSS", "SSSSSSSSSSSSSSSSSSSSSS",
          "SSSSSSSSSSSSSSSSSSSSSS"}},
    };
    return g;
}

// The framed picture: outermost ring white on top and left, grey on bottom and right.
QStringList conMarco(QStringList g)
{
    // Only the outermost ring changes. On a 16×16 picture, for example, the top row (0,0)…(15,0)
    // and the left column (0,1)…(0,14) become W, while the corner (0,15), the rest of the bottom
    // row and the right column from (15,1) down become D. Width is taken from the first row, so
    // every row of a picture must be as long as the first.
    const int w = int(g[0].size()), h = int(g.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                g[y][x] = (y == 0 || (x == 0 && y != h - 1)) ? u'W' : u'D';
    return g;
}

// A name starting with B is built from the table's N picture with the same remainder, then framed:
// "BSQLG" takes "NSQLG" through conMarco. Any other name is looked up as it stands, and a name not
// in the table gives an empty list.
QStringList esperada(const QString &nombre)
{
    return nombre.startsWith(u'B') ? conMarco(sinMarco().value(u'N' + nombre.mid(1)))
                                   : sinMarco().value(nombre);
}

// Only the five letters used in the tables are mapped. Any other letter gives 0, which differs
// from every colour qRgb makes because its alpha is 0, so such a pixel can never compare equal.
QRgb rgb(QChar letra)
{
    switch (letra.unicode()) {
    case 'W': return qRgb(255, 255, 255);
    case 'S': return qRgb(192, 192, 192);
    case 'K': return qRgb(0, 0, 0);
    case 'D': return qRgb(128, 128, 128);
    case 'G': return qRgb(0, 255, 0);
    }
    return 0;
}

// The lit face, unlit face and surround colours comoEnLaVentana gives a lamp; recoloreadas checks
// pictures against exactly these.
const QColor kAmarillo(255, 255, 0), kOliva(128, 128, 0), kPanel(205, 191, 116);

// A lamp set up as the main window sets up its three, in the order of its form.
void comoEnLaVentana(ThhALed &led, ThhALed::TLEDStyle estilo = ThhALed::LEDSqSmall)
{
    // The order matters: ordenDelFormulario relies on this sequence leaving Blink off with no
    // timer, the unlit picture shown and the 16×16 size of the default LEDSqSmall shape.
    led.setTrueColor(kAmarillo);
    led.setFalseColor(kOliva);
    led.setBorderColor(kPanel);
    led.setBlink(false);
    led.setBordered(false);
    led.setLEDStyle(estilo);
}

// What the lamp paints at its present size, at one device pixel per pixel.
QImage captura(ThhALed &led)
{
    // Converted to a single fixed format before the comparisons with the lamp's own pictures, and
    // grabbed at the lamp's present size, so a resize shows up as stretching.
    return led.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstALed : public QObject {
    Q_OBJECT

private slots:
    // Set once before every test in the class runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void imagenes_data()
    {
        QTest::addColumn<QString>("nombre");
        // Twelve rows: each of the six shapes in its B and N form. B forms are checked against
        // conMarco's framing of the N table.
        for (const char *n : {"BSM", "NSM", "BLG", "NLG", "BSQSM", "NSQSM", "BSQLG", "NSQLG", "BVT", "NVT",
                              "BHZ", "NHZ"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void imagenes()
    {
        QFETCH(QString, nombre);
        const QStringList g = esperada(nombre);
        const QImage img = ThhALed::imagenRecurso(nombre);
        // The expected width comes from the table's first row and the height from its row count; a
        // size mismatch stops the test before any pixel is read.
        QCOMPARE(img.size(), QSize(int(g[0].size()), int(g.size())));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QVERIFY2(img.pixel(x, y) == rgb(g[y][x]),
                         qPrintable(QStringLiteral("(%1,%2) should be %3").arg(x).arg(y).arg(g[y][x])));
        // An unknown name must give a null image rather than some fallback picture.
        QVERIFY(ThhALed::imagenRecurso(QStringLiteral("XSM")).isNull());
    }

    // Each shape in the main window's colours: the face takes the lit or unlit colour, and
    // without a frame the outer silver takes the panel colour through side neighbours only.
    void recoloreadas_data()
    {
        QTest::addColumn<ThhALed::TLEDStyle>("estilo");
        QTest::addColumn<bool>("marco");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QSize>("tam");
        QTest::addColumn<int>("borde");      // pixels that take BorderColor
        QTest::addColumn<int>("plataDentro"); // silver left inside the outline
        // Counts for NSQSM, for example: of its 256 pixels, 60 silver ones are expected to take
        // the panel colour and 22 to stay silver. The framed rows expect 0 panel pixels, and
        // plataDentro is not used for them.
        QTest::newRow("NSM") << ThhALed::LEDSmall << false << "NSM" << QSize(16, 16) << 100 << 12;
        QTest::newRow("NLG") << ThhALed::LEDLarge << false << "NLG" << QSize(22, 22) << 168 << 14;
        QTest::newRow("NSQSM") << ThhALed::LEDSqSmall << false << "NSQSM" << QSize(16, 16) << 60 << 22;
        QTest::newRow("NSQLG") << ThhALed::LEDSqLarge << false << "NSQLG" << QSize(22, 22) << 160 << 30;
        QTest::newRow("NVT") << ThhALed::LEDVertical << false << "NVT" << QSize(16, 22) << 136 << 24;
        QTest::newRow("NHZ") << ThhALed::LEDHorizontal << false << "NHZ" << QSize(22, 16) << 136 << 24;
        QTest::newRow("BSM") << ThhALed::LEDSmall << true << "BSM" << QSize(16, 16) << 0 << 0;
        QTest::newRow("BSQSM") << ThhALed::LEDSqSmall << true << "BSQSM" << QSize(16, 16) << 0 << 0;
        QTest::newRow("BVT") << ThhALed::LEDVertical << true << "BVT" << QSize(16, 22) << 0 << 0;
    }
    void recoloreadas()
    {
        QFETCH(ThhALed::TLEDStyle, estilo);
        QFETCH(bool, marco);
        QFETCH(QString, nombre);
        QFETCH(QSize, tam);
        QFETCH(int, borde);
        QFETCH(int, plataDentro);
        ThhALed led;
        comoEnLaVentana(led, estilo);
        // The frame is set last, after comoEnLaVentana has turned it off, so framed rows test the
        // switch back on.
        led.setBordered(marco);
        QCOMPARE(led.size(), tam);
        const QStringList g = esperada(nombre);
        // Total S letters in the whole picture. With a frame, every one of them must still be
        // silver in both bitmaps.
        const int plata = int(std::accumulate(g.begin(), g.end(), qsizetype(0),
                                              [](qsizetype n, const QString &f) { return n + f.count(u'S'); }));
        // Both bitmaps face the same rules: G pixels take that bitmap's face colour, S pixels
        // become panel or stay silver, and every other letter keeps its own colour from rgb().
        for (const auto &[img, cara] : {std::pair{led.TrueBitmap(), kAmarillo}, std::pair{led.FalseBitmap(), kOliva}}) {
            QCOMPARE(img.size(), tam);
            int enBorde = 0, plataQueda = 0;
            for (int y = 0; y < tam.height(); ++y) {
                for (int x = 0; x < tam.width(); ++x) {
                    const QChar letra = g[y][x];
                    const QRgb p = img.pixel(x, y);
                    if (letra == u'G') {
                        QCOMPARE(p, cara.rgb());
                    } else if (letra == u'S') {
                        enBorde += p == kPanel.rgb();
                        plataQueda += p == rgb(u'S');
                        // A silver pixel may only become the panel colour or stay silver, never
                        // anything else.
                        QVERIFY(p == kPanel.rgb() || p == rgb(u'S'));
                    } else {
                        QCOMPARE(p, rgb(letra));
                    }
                }
            }
            QCOMPARE(enBorde, borde);
            QCOMPARE(plataQueda, marco ? plata : plataDentro);
        }
        // The NSQSM table's outer ring is all S, so this checks that every pixel of it on all four
        // sides becomes the panel colour.
        if (nombre == u"NSQSM") { // the outer ring, and nothing else, is the panel's
            for (int i = 0; i < 16; ++i)
                for (QPoint p : {QPoint(i, 0), QPoint(i, 15), QPoint(0, i), QPoint(15, i)})
                    QCOMPARE(led.TrueBitmap().pixel(p), kPanel.rgb());
        }
    }

    // Paint stretches the picture on screen over the whole control.
    void pintaEstirada()
    {
        ThhALed led;
        comoEnLaVentana(led);
        // An unlit lamp at its own size paints its FalseBitmap unchanged.
        QCOMPARE(captura(led), led.FalseBitmap());
        led.setValue(true);
        QCOMPARE(captura(led), led.TrueBitmap());
        led.setLEDStyle(ThhALed::LEDVertical); // the shape sets the size at once
        QCOMPARE(led.size(), QSize(16, 22));
        led.resize(32, 66); // a size set afterwards stretches the picture to fit
        // scaled() with no further arguments ignores the aspect ratio, matching a picture
        // stretched over all 32×66 pixels.
        QCOMPARE(captura(led), led.TrueBitmap().scaled(32, 66));
    }

    // Sequences of property writes and blink ticks. Steps: "Prop=valor" or "tick".
    // timer: "-" none, "on" running, "stopped" present but never firing.
    void secuencias_data()
    {
        QTest::addColumn<QStringList>("pasos");
        // 0 when the lit picture is on screen, 1 when the unlit one is, as the comparison at the
        // end of secuencias reads it.
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("timer");
        QTest::addColumn<int>("periodo");
        // How many OnTimer signals the steps produce in total, one per tick in these rows.
        QTest::addColumn<int>("onTimer");
        QTest::addColumn<QColor>("caraVisible"); // face colour of the picture on screen

        // caraVisible is read at the centre pixel. A fresh lamp is expected to show silver there
        // when unlit and lime when lit.
        const QColor lima(0, 255, 0), plata(192, 192, 192), rojo(255, 0, 0);
        QTest::newRow("constructed unlit") << QStringList{} << 1 << "-" << 0 << 0 << plata;
        QTest::newRow("lit, blinking starts lit") << QStringList{"Value=1"} << 0 << "on" << 1000 << 0 << lima;
        QTest::newRow("first tick shows unlit") << QStringList{"Value=1", "tick"} << 1 << "on" << 1000 << 1 << plata;
        QTest::newRow("second tick lit again")
            << QStringList{"Value=1", "tick", "tick"} << 0 << "on" << 1000 << 2 << lima;
        QTest::newRow("off while blinking, unlit phase")
            << QStringList{"Value=1", "tick", "Value=0"} << 1 << "-" << 0 << 1 << plata;
        QTest::newRow("off while blinking, lit phase")
            << QStringList{"Value=1", "tick", "tick", "Value=0"} << 1 << "-" << 0 << 2 << plata;
        QTest::newRow("Blink while unlit makes no timer")
            << QStringList{"Blink=0", "Blink=1"} << 1 << "-" << 0 << 0 << plata;
        QTest::newRow("Blink off while lit is steady")
            << QStringList{"Value=1", "tick", "Blink=0"} << 0 << "-" << 0 << 1 << lima;
        QTest::newRow("steady lit, Blink on starts blinking")
            << QStringList{"Blink=0", "Value=1", "Blink=1"} << 0 << "on" << 1000 << 0 << lima;
        // After a tick has shown the unlit phase, setting the lit colour returns to the lit
        // picture without another OnTimer.
        QTest::newRow("colour while blinking restarts lit")
            << QStringList{"Value=1", "tick", "TrueColor=red"} << 0 << "on" << 1000 << 1 << rojo;
        QTest::newRow("colour while unlit stays unlit")
            << QStringList{"FalseColor=red"} << 1 << "-" << 0 << 0 << rojo;
        QTest::newRow("shape while blinking keeps the phase")
            << QStringList{"Value=1", "tick", "LEDStyle=3", "Bordered=0"} << 1 << "on" << 1000 << 1 << plata;
        QTest::newRow("Interval waits for the next start")
            << QStringList{"Interval=250", "Value=1"} << 0 << "on" << 250 << 0 << lima;
        QTest::newRow("Interval while blinking applies at once")
            << QStringList{"Value=1", "Interval=300"} << 0 << "on" << 300 << 0 << lima;
        // The timer object stays, but inactive; its interval is not checked because periodo only
        // applies to "on".
        QTest::newRow("Interval 0 while blinking never fires")
            << QStringList{"Value=1", "tick", "Interval=0"} << 1 << "stopped" << 0 << 1 << plata;
        QTest::newRow("Interval back from 0 fires again")
            << QStringList{"Value=1", "Interval=0", "Interval=500"} << 0 << "on" << 500 << 0 << lima;
        // A negative interval is expected to leave the timer stopped while the lit picture shows.
        QTest::newRow("negative Interval never fires")
            << QStringList{"Interval=-5", "Value=1"} << 0 << "stopped" << 0 << 0 << lima;
    }
    void secuencias()
    {
        QFETCH(QStringList, pasos);
        QFETCH(int, shown);
        QFETCH(QString, timer);
        QFETCH(int, periodo);
        QFETCH(int, onTimer);
        QFETCH(QColor, caraVisible);

        ThhALed led;
        QSignalSpy spy(&led, &ThhALed::OnTimer);
        for (const QString &paso : pasos) {
            if (paso == u"tick") {
                // A tick needs the blink timer to exist; BlinkTick is then called directly, so the
                // test never waits for real time.
                QVERIFY(led.BlinkTimer());
                led.BlinkTick();
                continue;
            }
            // The property name is split at the first '=' and the value is everything after it;
            // "red" becomes a colour, anything else an integer.
            const QString prop = paso.section(u'=', 0, 0), val = paso.section(u'=', 1);
            QVariant v = val == u"red" ? QVariant(QColor(Qt::red)) : QVariant(val.toInt());
            // The integer is then recast to the type each property takes: the shape enum for
            // LEDStyle, and bool for the three switches.
            if (prop == u"LEDStyle")
                v = QVariant::fromValue(ThhALed::TLEDStyle(val.toInt()));
            else if (prop == u"Value" || prop == u"Blink" || prop == u"Bordered")
                v = QVariant(val.toInt() != 0);
            // QObject::setProperty returns false for a name that is not a declared property, so a
            // misspelt step fails here.
            QVERIFY2(led.setProperty(qPrintable(prop), v), qPrintable(paso));
        }
        QCOMPARE(led.ShownImage(), shown);
        QCOMPARE(spy.count(), onTimer);
        for (const QList<QVariant> &args : spy)
            QCOMPARE(args.at(0).value<ThhALed *>(), &led);
        if (timer == u"-") {
            QVERIFY(!led.BlinkTimer());
        } else {
            QVERIFY(led.BlinkTimer());
            QCOMPARE(led.BlinkTimer()->isActive(), timer == u"on");
            if (timer == u"on")
                QCOMPARE(led.BlinkTimer()->interval(), periodo);
        }
        const QImage enPantalla = captura(led);
        // The whole painted picture must equal the one ShownImage selects, and the centre pixel
        // then confirms its face colour.
        QCOMPARE(enPantalla, shown == 0 ? led.TrueBitmap() : led.FalseBitmap());
        QCOMPARE(enPantalla.pixelColor(led.width() / 2, led.height() / 2), caraVisible);
    }

    // The form's order: the first colour setter turns Blink off through its setter, and the
    // later Blink false then finds nothing to do.
    void ordenDelFormulario()
    {
        ThhALed led;
        comoEnLaVentana(led);
        QVERIFY(!led.blink());
        QVERIFY(!led.BlinkTimer());
        QCOMPARE(led.ShownImage(), 1);
        QCOMPARE(led.size(), QSize(16, 16));
        QCOMPARE(led.borderColor(), kPanel);
        ThhALed porDefecto;
        // A lamp left as constructed takes its border colour from the palette's Button role.
        QCOMPARE(porDefecto.borderColor(), porDefecto.palette().color(QPalette::Button));
        QCOMPARE(porDefecto.TrueBitmap().pixel(0, 0), qRgb(255, 255, 255)); // framed: no surround fill
    }

    void bordeConMarcoNoCambiaNada()
    {
        // A freshly made lamp is framed, as ordenDelFormulario's last check shows, so the border
        // colour has nothing to fill.
        ThhALed led;
        const QImage antes = led.TrueBitmap();
        led.setBorderColor(Qt::red);
        QCOMPARE(led.TrueBitmap(), antes);
    }

    // A blink step repaints the lamp's own rectangle and nothing under it.
    void parpadeoRepintaSoloLaLampara()
    {
        // Records the region of every paint event and returns false, so the event still reaches
        // the widget and painting is unaffected.
        struct Contador : QObject {
            QList<QRegion> pintados;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    pintados << static_cast<QPaintEvent *>(e)->region();
                return false;
            }
        } enPadre, enLed;
        QWidget padre;
        padre.resize(100, 60);
        auto *led = new ThhALed(&padre);
        led->move(30, 20);
        led->setValue(true);
        padre.show();
        // Waiting for exposure and flushing events before the filters go in keeps the first show's
        // paints out of the counts.
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        QCoreApplication::processEvents();
        padre.installEventFilter(&enPadre);
        led->installEventFilter(&enLed);
        // One blink step changes the shown picture, which should repaint only the lamp.
        led->BlinkTick();
        // QTRY_COMPARE polls until the repaint arrives or its timeout runs out; the later
        // processEvents lets any extra paint, on the lamp or the parent, arrive before the checks.
        QTRY_COMPARE(enLed.pintados.size(), 1);
        QCoreApplication::processEvents();
        // The region is in the lamp's own coordinates, so its full rect means the whole lamp and
        // nothing more.
        QCOMPARE(enLed.pintados.first(), QRegion(led->rect()));
        QVERIFY(enPadre.pintados.isEmpty());
    }

    void raton()
    {
        ThhALed led;
        QSignalSpy entra(&led, &ThhALed::OnMouseEnter), sale(&led, &ThhALed::OnMouseLeave),
            click(&led, &ThhALed::OnClick);
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        // sendEvent delivers at once, so each signal has fired before the next event is sent.
        QCoreApplication::sendEvent(&led, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&led, &leave);
        // A press and release at the same point inside the lamp, which should give exactly one
        // OnClick.
        QTest::mouseClick(&led, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(entra.count(), 1);
        QCOMPARE(sale.count(), 1);
        QCOMPARE(click.count(), 1);
        QCOMPARE(entra.first().at(0).value<ThhALed *>(), &led);
    }
};

QTEST_MAIN(TstALed)
#include "tst_aled.moc"
