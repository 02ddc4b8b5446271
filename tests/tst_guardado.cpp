// Pictures kept once drawn: a button's face and the opaque pictures are drawn once for each
// look, size and scale, and copied after. A copy must give the very pixels drawing directly
// gives, for the look the widget has now, and where it cannot (a fractional scale) the
// widget draws directly.
#include "BotonImagen.h"
#include "Dibujo.h"
#include "Guardado.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtTest>

#include <functional>
#include <memory>

using Fabrica = std::function<std::unique_ptr<QWidget>()>;
Q_DECLARE_METATYPE(Fabrica)
using Cambio = std::function<void(QWidget *)>;
Q_DECLARE_METATYPE(Cambio)

namespace {

// The widget painted onto a coloured ground at `escala`, as a window of that device pixel
// ratio paints it.
QImage pintado(QWidget *w, qreal escala)
{
    QImage img(w->size() * escala, QImage::Format_RGB32);
    img.setDevicePixelRatio(escala);
    img.fill(QColor(0x20, 0x90, 0x40));
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

BotonImagen *boton(const QString &palabra)
{
    auto *b = new BotonImagen;
    b->resize(120, 25);
    b->setPalabra(palabra);
    return b;
}

} // namespace

class TstGuardado : public QObject {
    Q_OBJECT

private slots:
    void init() { QPixmapCache::clear(); }

    void copiaIgualQueDibujo_data();
    void copiaIgualQueDibujo();
    void cambioDeAspecto_data();
    void cambioDeAspecto();
    void escalaFraccionariaDibujaDirecto();
    void primeraPinturaNoGuarda();
};

void TstGuardado::copiaIgualQueDibujo_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    QTest::addColumn<qreal>("escala");
    const QList<std::pair<const char *, Fabrica>> widgets = {
        {"button", [] { return std::unique_ptr<QWidget>(boton(QStringLiteral("Acepta"))); }},
        {"button held down", [] {
             auto *b = boton(QStringLiteral("Pausa"));
             b->setSubrayado(0);
             b->setDown(true);
             return std::unique_ptr<QWidget>(b);
         }},
        {"button disabled, dark red", [] {
             auto *b = boton(QStringLiteral("Cancela"));
             b->setRojoOscuro(true);
             b->setEnabled(false);
             return std::unique_ptr<QWidget>(b);
         }},
        {"typist", [] {
             auto d = std::make_unique<Dibujo>();
             d->setMotivo(Dibujo::Mecanografa);
             d->resize(114, 101);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {"logo", [] {
             auto d = std::make_unique<Dibujo>();
             d->setMotivo(Dibujo::Logo);
             d->resize(121, 89);
             return std::unique_ptr<QWidget>(std::move(d));
         }},
    };
    for (const auto &[nombre, fabrica] : widgets) {
        for (qreal escala : {1.0, 2.0, 3.0})
            QTest::addRow("%s, %gx", nombre, escala) << fabrica << escala;
    }
}

// The second paint copies what the first drew: the same pixels, the ground showing through
// wherever a frame line at 2x or 3x leaves part of its device pixels bare.
void TstGuardado::copiaIgualQueDibujo()
{
    QFETCH(Fabrica, fabrica);
    QFETCH(qreal, escala);
    const auto w = fabrica();
    const QImage directo = pintado(w.get(), escala);
    const QImage copiado = pintado(w.get(), escala);
    QCOMPARE(copiado, directo);
    // a widget painted once more finds the copy kept, and another one just like it too
    const QImage otraVez = pintado(fabrica().get(), escala);
    QCOMPARE(otraVez, directo);
}

void TstGuardado::cambioDeAspecto_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    QTest::addColumn<Cambio>("cambio");
    const Fabrica acepta = [] { return std::unique_ptr<QWidget>(boton(QStringLiteral("Acepta"))); };
    QTest::newRow("button down") << acepta << Cambio([](QWidget *w) { static_cast<BotonImagen *>(w)->setDown(true); });
    QTest::newRow("button disabled") << acepta << Cambio([](QWidget *w) { w->setEnabled(false); });
    QTest::newRow("button word") << acepta << Cambio([](QWidget *w) { static_cast<BotonImagen *>(w)->setPalabra(QStringLiteral("Salir")); });
    QTest::newRow("button mnemonic") << acepta << Cambio([](QWidget *w) { static_cast<BotonImagen *>(w)->setSubrayado(2); });
    QTest::newRow("button size") << acepta << Cambio([](QWidget *w) { w->resize(126, 25); });
    QTest::newRow("button palette") << acepta << Cambio([](QWidget *w) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Button, QColor(0x90, 0x90, 0xC0));
        w->setPalette(pal);
    });
    QTest::newRow("picture") << Fabrica([] {
        auto d = std::make_unique<Dibujo>();
        d->setMotivo(Dibujo::Logo);
        d->resize(121, 89);
        return std::unique_ptr<QWidget>(std::move(d));
    }) << Cambio([](QWidget *w) { static_cast<Dibujo *>(w)->setMotivo(Dibujo::Mecanografa); });
}

// A widget painted often enough to be copied, then changed: its next paint shows the new
// look, as a new widget with that look draws it, at each scale.
void TstGuardado::cambioDeAspecto()
{
    QFETCH(Fabrica, fabrica);
    QFETCH(Cambio, cambio);
    for (qreal escala : {1.0, 2.0}) {
        const auto w = fabrica();
        pintado(w.get(), escala);
        const QImage antes = pintado(w.get(), escala);
        cambio(w.get());
        const QImage despues = pintado(w.get(), escala);
        QVERIFY2(despues != antes, "the change shows nothing");
        const auto nuevo = fabrica();
        cambio(nuevo.get());
        QPixmapCache::clear();
        QCOMPARE(despues, pintado(nuevo.get(), escala));
    }
}

// At 1.5x a widget's pixels fall across device pixels: no copy can match, so none is kept.
void TstGuardado::escalaFraccionariaDibujaDirecto()
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.setDevicePixelRatio(1.5);
    QPainter p(&img);
    QVERIFY(!guardado::copiaExacta(p));
    p.resetTransform();
    p.translate(0.5, 0);
    QVERIFY(!guardado::copiaExacta(p));
    p.end();
    img.setDevicePixelRatio(2);
    QPainter q(&img);
    QVERIFY(guardado::copiaExacta(q));
    q.translate(1, 1);
    QVERIFY(guardado::copiaExacta(q));
    q.rotate(90);
    QVERIFY(!guardado::copiaExacta(q));


    // every paint at 1.5x draws afresh, however often it repeats
    int llamadas = 0;
    const auto dibuja = [&](QPainter &q) {
        ++llamadas;
        q.fillRect(QRect(0, 0, 4, 4), Qt::red);
    };
    QImage fraccion(6, 6, QImage::Format_RGB32);
    fraccion.setDevicePixelRatio(1.5);
    {
        QPainter f(&fraccion);
        for (int i = 0; i < 3; ++i)
            guardado::pinta(f, QStringLiteral("fraccion"), QSize(4, 4), true, dibuja);
    }
    QCOMPARE(llamadas, 3);
}

// A widget painted once keeps nothing: a window's first paint fills no memory with
// pictures that are never painted again.
void TstGuardado::primeraPinturaNoGuarda()
{
    int llamadas = 0;
    const auto dibuja = [&](QPainter &q) {
        ++llamadas;
        q.fillRect(QRect(0, 0, 8, 8), Qt::red);
    };
    QImage img(8, 8, QImage::Format_RGB32);
    {
        QPainter p(&img);
        guardado::pinta(p, QStringLiteral("prueba"), QSize(8, 8), false, dibuja);
        guardado::pinta(p, QStringLiteral("prueba"), QSize(8, 8), false, dibuja);
    }
    QCOMPARE(llamadas, 2);
    {
        QPainter p(&img);
        guardado::pinta(p, QStringLiteral("prueba"), QSize(8, 8), true, dibuja);
        guardado::pinta(p, QStringLiteral("prueba"), QSize(8, 8), false, dibuja);
        guardado::pinta(p, QStringLiteral("prueba"), QSize(8, 8), true, dibuja);
    }
    QCOMPARE(llamadas, 3);
}

QTEST_MAIN(TstGuardado)
#include "tst_guardado.moc"
