// The vector artwork: where each picture paints, that the lettering shows, that a 2x screen
// gets real detail rather than an enlarged 1x picture, and that the painter is left as found.
#include "aspecto/Arte.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

#include <functional>

namespace {

using Pintor = std::function<void(QPainter &, const QRectF &)>;

// One entry per picture: `nombre` names its data row in dibujos_data, `pinta` draws it into a
// given rectangle, and `diseno` is the design size used both for the 2x comparison canvas and as
// the base of the stretched rectangle.
struct Dibujo {
    const char *nombre;
    Pintor pinta;
    QSizeF diseno;
};

// Built once on first call, so dibujos_data and dibujos index the same entries. The face goes
// through a lambda because pintaCara also takes the word to paint, and Pintor has room only for
// the painter and the rectangle.
const QList<Dibujo> &listaDibujos()
{
    static const QList<Dibujo> lista = {
        {"cara", [](QPainter &p, const QRectF &r) { arte::pintaCara(p, r, QStringLiteral("Tipo de Letra")); },
         arte::tamCara},
        {"placa", arte::pintaPlaca, arte::tamPlaca},
        {"banner", arte::pintaBanner, arte::tamBanner},
        {"barraVerde", arte::pintaBarraVerde, arte::tamBarraVerde},
        {"mecanografa", arte::pintaMecanografa, arte::tamMecanografa},
        {"logo", arte::pintaLogo, arte::tamLogo},
        {"icono", arte::pintaIcono, arte::tamIcono},
    };
    return lista;
}

// The picture drawn into `r` on a transparent image of `lienzo` logical pixels.
QImage pinta(const Pintor &f, QSizeF lienzo, qreal dpr, QRectF r = {})
{
    // A default-constructed QRectF is null, so leaving `r` out paints over the whole canvas.
    if (r.isNull())
        r = QRectF(QPointF(0, 0), lienzo);
    // The image is sized in device pixels, and setting the device pixel ratio lets `f` keep
    // working in logical units at either ratio. For example, a 120x25 canvas at 2x becomes a
    // 240x50 image. The transparent fill means opacos and the alpha checks see only what `f`
    // painted.
    QImage img((lienzo * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    f(p, r);
    return img;
}

// The face is painted at its design size, filling the whole canvas.
QImage imagenCara(const QString &palabra, const arte::OpcionesCara &o, qreal dpr)
{
    return pinta([&](QPainter &p, const QRectF &r) { arte::pintaCara(p, r, palabra, o); }, arte::tamCara, dpr);
}

// Device pixels with any coverage.
QRect opacos(const QImage &img)
{
    // Starts as a null rectangle, and each covered pixel is united into it. An image with nothing
    // painted returns a null box, which the callers' `contains` checks then reject.
    QRect caja;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                caja |= QRect(x, y, 1, 1);
    return caja;
}

// Neighbouring pixel pairs that differ strongly: hard edges, which an enlarged picture loses.
int bordesNitidos(const QImage &img)
{
    // Two pixels count as a hard edge when any channel, alpha included, differs by 96 or more out
    // of 255. For example, red values of 200 and 90 differ by 110 and count.
    auto salto = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))}) >= 96;
    };
    int n = 0;
    // Stops one short of the last row and column, so each pixel is compared once with its right
    // neighbour and once with the one below. The two booleans add 0 to 2 to the count.
    for (int y = 0; y + 1 < img.height(); ++y)
        for (int x = 0; x + 1 < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            n += salto(c, img.pixel(x + 1, y)) + salto(c, img.pixel(x, y + 1));
        }
    return n;
}

} // namespace

class TstArte : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale before every test, so text and numbers don't depend on the machine
    // running them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // Five looks of the face, each painted at 1x and at 2x, for ten rows. The " 1x"/" 2x" suffix
    // keeps the row names unique.
    void cara_data()
    {
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<bool>("rojo");
        QTest::addColumn<bool>("pulsado");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 2.0}) {
            const QByteArray x = dpr == 1 ? " 1x" : " 2x";
            QTest::newRow("Tipo de Letra" + x) << "Tipo de Letra" << false << false << true << dpr;
            QTest::newRow("Salir de Zentipo (long)" + x) << "Salir de Zentipo" << false << false << true << dpr;
            QTest::newRow("Cancela in dark red" + x) << "Cancela" << true << false << true << dpr;
            QTest::newRow("held down" + x) << "Tiempo" << false << true << true << dpr;
            QTest::newRow("disabled" + x) << "Resumen" << false << false << false << dpr;
        }
    }

    // The plate fills the part of the face a button shows, nothing else; the word sits in the
    // middle of it in the colour asked for.
    void cara()
    {
        QFETCH(QString, palabra);
        QFETCH(bool, rojo);
        QFETCH(bool, pulsado);
        QFETCH(bool, activo);
        QFETCH(qreal, dpr);
        arte::OpcionesCara o;
        o.rojoOscuro = rojo;
        o.pulsado = pulsado;
        o.activo = activo;
        const QImage img = imagenCara(palabra, o, dpr);
        const QImage vacia = imagenCara(QString(), o, dpr);
        // Takes logical coordinates and truncates them to device pixels. For example, at 2x the x
        // of 131.5 becomes 263.
        auto en = [&](double x, double y) { return img.pixel(int(x * dpr), int(y * dpr)); };

        // The four corner points must stay transparent, while the middle and the points at x 11
        // and 121 on row 20 are fully opaque.
        for (QPointF esquina : {QPointF(0, 0), QPointF(131.5, 0), QPointF(0, 39.5), QPointF(131.5, 39.5)})
            QCOMPARE(qAlpha(en(esquina.x(), esquina.y())), 0);
        QCOMPARE(qAlpha(en(66, 20)), 255);
        QCOMPARE(qAlpha(en(11, 20)), 255);
        QCOMPARE(qAlpha(en(121, 20)), 255);

        // The central 116x21 of the face: the inside of a 120x25 button's bevel.
        const QRect ventana(QPoint(int(std::floor(8 * dpr)), int(std::floor(9.5 * dpr))),
                            QPoint(int(std::ceil(124 * dpr)) - 1, int(std::ceil(30.5 * dpr)) - 1));
        // The window runs from floor(8·dpr) to ceil(124·dpr)−1 across and from floor(9.5·dpr) to
        // ceil(30.5·dpr)−1 down. At 1x that is columns 8–123 and rows 9–30; at 2x it is columns
        // 16–247 and rows 19–60.
        QVERIFY2(ventana.contains(opacos(img)), "the plate spills out of the button's inside");

        // The lettering: pixels that differ from the bare plate, around the middle.
        QRect tinta;
        // Starts at white, so the first lettering pixel that is any darker replaces it; this pixel
        // then stands for the lettering's colour.
        QRgb masOscuro = qRgb(255, 255, 255);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb a = img.pixel(x, y), b = vacia.pixel(x, y);
                // The image with an empty word, painted with the same options, is the bare plate.
                // A pixel counts as lettering only if its red, green and blue differences from the
                // plate add up to at least 120.
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 120)
                    continue;
                ++n;
                tinta |= QRect(x, y, 1, 1);
                if (qGray(a) < qGray(masOscuro))
                    masOscuro = a;
            }
        // The pixel threshold scales with area: more than 40 lettering pixels at 1x, more than 160
        // at 2x.
        QVERIFY2(n > 40 * dpr * dpr, "no word on the face");
        // The centre of the lettering is expected near (65.5, 19.5) in logical pixels. When the
        // button is held down it moves one pixel right and down, to (66.5, 20.5).
        QVERIFY(std::abs(tinta.center().x() / dpr - (pulsado ? 66.5 : 65.5)) <= 2);
        QVERIFY(std::abs(tinta.center().y() / dpr - (pulsado ? 20.5 : 19.5)) <= 2.5);
        // The lettering's width must fall between 30 and 112 logical pixels, which covers both
        // "Cancela" and "Salir de Zentipo".
        QVERIFY(tinta.width() / dpr >= 30 && tinta.width() / dpr <= 112);
        // The darkest lettering pixel decides the colour check: grey lighter than 90 when
        // disabled, strong red with little green or blue for the dark-red option, and near black
        // otherwise.
        if (!activo) {
            QVERIFY2(qGray(masOscuro) > 90, "disabled lettering is not greyed");
        } else if (rojo) {
            QVERIFY(qRed(masOscuro) >= 100 && qGreen(masOscuro) < 40 && qBlue(masOscuro) < 40);
        } else {
            QVERIFY(qRed(masOscuro) < 40 && qGreen(masOscuro) < 40 && qBlue(masOscuro) < 40);
        }
    }

    // With default options `{}` the face is released. Holding it down must move the whole opaque
    // box by exactly one logical pixel, which is dpr device pixels.
    void cara_pulsada()
    {
        for (qreal dpr : {1.0, 2.0}) {
            const QImage suelta = imagenCara(QStringLiteral("Pausa"), {}, dpr);
            arte::OpcionesCara o;
            o.pulsado = true;
            const QImage pulsada = imagenCara(QStringLiteral("Pausa"), o, dpr);
            QCOMPARE(opacos(pulsada), opacos(suelta).translated(int(dpr), int(dpr)));
            // Both images are sampled at the same spot of the plate, allowing for the held face's
            // shift; the held one must be darker there.
            const QPoint plano = QPoint(12, 20) * dpr; // bare plate, left of the word
            QVERIFY2(qGray(pulsada.pixel(plano + QPoint(1, 1) * dpr)) < qGray(suelta.pixel(plano)),
                     "a held-down plate is not darker");
        }
    }

    // The mnemonic underline runs under the chosen letter, below the word's baseline.
    void cara_subrayado()
    {
        for (qreal dpr : {1.0, 2.0}) {
            const QImage llana = imagenCara(QStringLiteral("Pausa"), {}, dpr);
            arte::OpcionesCara o;
            // Index 0 picks the first letter of "Pausa" for the underline.
            o.subrayado = 0;
            const QImage subrayada = imagenCara(QStringLiteral("Pausa"), o, dpr);
            QRect cambio;
            for (int y = 0; y < llana.height(); ++y)
                for (int x = 0; x < llana.width(); ++x)
                    if (llana.pixel(x, y) != subrayada.pixel(x, y))
                        cambio |= QRect(x, y, 1, 1);
            QVERIFY(!cambio.isEmpty());
            // The word is centred near x 65.5, so a change that ends left of x 61 lies under its
            // start. A top below row 23, a width of at least 4 and a height of at most 2.5
            // describe a thin line below the word.
            QVERIFY2(cambio.right() / dpr < 66 - 5, "the underline is not under the first letter");
            QVERIFY(cambio.top() / dpr > 23 && cambio.width() / dpr >= 4 && cambio.height() / dpr <= 2.5);
        }
    }

    // One row per picture, named after it; the row carries the index into listaDibujos.
    void dibujos_data()
    {
        QTest::addColumn<int>("i");
        for (int i = 0; i < listaDibujos().size(); ++i)
            QTest::newRow(listaDibujos()[i].nombre) << i;
    }

    // Every picture stays inside its rectangle, fills it, is drawn again at 2x rather than
    // enlarged, and gives the painter back as it found it.
    void dibujos()
    {
        QFETCH(int, i);
        const Dibujo &d = listaDibujos()[i];

        // Placed off the origin and stretched (the face keeps its aspect and is centred).
        const QRectF r(QPointF(10, 6), d.diseno * 1.5 + QSizeF(20, 0));
        // The picture is drawn 1.5 times its design size plus 20 wide, so it is stretched
        // horizontally, and it sits 10 and 6 pixels in from a canvas that is 20x12 larger. For
        // example, a 100x40 design gives `r` = 170x60 at (10,6) on a 190x72 canvas.
        const QImage img = pinta(d.pinta, r.size() + QSizeF(20, 12), 1, r);
        const QRect caja = opacos(img);
        // These are the device pixels that `r` touches: from the floor of its left and top to one
        // less than the ceiling of its right and bottom.
        const QRect dentro(QPoint(int(std::floor(r.left())), int(std::floor(r.top()))),
                           QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
        QVERIFY2(dentro.contains(caja), "paints outside its rectangle");
        // The face keeps its aspect, so its height limits its size. It must be centred across
        // within 2 pixels and wider than 110 pixels per 40 of height; for example, a 60-high
        // rectangle needs a width above 165.
        if (QByteArray(d.nombre) == "cara") {
            QVERIFY(std::abs(QRectF(caja).center().x() - r.center().x()) <= 2);
            QVERIFY(caja.width() > r.height() / 40 * 110);
        } else if (QByteArray(d.nombre) == "placa") {
            // the plate fills the band a button laid over it covers: 25 of the 32 rows
            QVERIFY(caja.width() >= 0.85 * r.width());
            // The plate covers 25 of 32 rows, about 78%, so its height must fall between 70% and
            // 82% of `r`.
            QVERIFY(caja.height() >= 0.7 * r.height() && caja.height() <= 0.82 * r.height());
        } else {
            QVERIFY(caja.width() >= 0.85 * r.width() && caja.height() >= 0.85 * r.height());
        }

        // A 2x screen: many more hard edges than the 1x picture smoothly enlarged.
        const QImage doble = pinta(d.pinta, d.diseno, 2);
        // The same picture painted at 1x and smoothly scaled up to the 2x image's size is the
        // baseline that the true 2x painting must beat.
        const QImage ampliada = pinta(d.pinta, d.diseno, 1).scaled(doble.size(), Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation);
        const int nitidos = bordesNitidos(doble), borrosos = bordesNitidos(ampliada);
        // The true 2x painting must have more than one and a half times as many hard edges as the
        // enlarged one.
        QVERIFY2(nitidos > 1.5 * borrosos, qPrintable(QStringLiteral("%1 hard edges at 2x, %2 enlarged").arg(nitidos).arg(borrosos)));

        // The painter's state survives the call.
        QImage lienzo(64, 64, QImage::Format_ARGB32_Premultiplied);
        // Every state the check reads is set to a non-default value, so a picture that resets or
        // leaks any of them is caught.
        QPainter p(&lienzo);
        const QPen pen(Qt::red, 3);
        const QBrush brush(Qt::blue, Qt::Dense4Pattern);
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(7);
        const QTransform t = QTransform::fromTranslate(3, 4).scale(0.5, 0.5);
        p.setPen(pen);
        p.setBrush(brush);
        p.setFont(font);
        p.setTransform(t);
        p.setOpacity(0.75);
        p.setClipRect(QRect(1, 1, 40, 40));
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.setRenderHints(QPainter::Antialiasing, false);
        // The clip region is captured after the transform is set, so the comparison after the call
        // uses the same coordinates.
        const QRegion clip = p.clipRegion();
        // Draws into a 50x50 rectangle under the altered state; every check after this compares
        // against the value set before the call.
        d.pinta(p, QRectF(0, 0, 50, 50));
        QCOMPARE(p.pen(), pen);
        QCOMPARE(p.brush(), brush);
        QCOMPARE(p.font(), font);
        QCOMPARE(p.transform(), t);
        QCOMPARE(p.opacity(), 0.75);
        QCOMPARE(p.clipRegion(), clip);
        QCOMPARE(p.compositionMode(), QPainter::CompositionMode_Multiply);
        QVERIFY(!p.testRenderHint(QPainter::Antialiasing));
    }

    // The icon must offer exactly the seven square sizes from 16 to 256. Each pixmap must come out
    // at its own size, with a transparent top-left corner and an opaque centre.
    void icono()
    {
        const QIcon ic = arte::icono();
        QList<QSize> esperados;
        for (int n : {16, 24, 32, 48, 64, 128, 256})
            esperados << QSize(n, n);
        QList<QSize> tamanos = ic.availableSizes();
        // Sorted by width, so the comparison doesn't depend on the order availableSizes returns.
        std::sort(tamanos.begin(), tamanos.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(tamanos, esperados);
        for (const QSize &s : esperados) {
            const QImage img = ic.pixmap(s).toImage();
            QCOMPARE(img.size(), s);
            QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(img.pixel(s.width() / 2, s.height() / 2)), 255);
        }
    }
};

QTEST_MAIN(TstArte)
#include "tst_arte.moc"
