#include "aspecto/Arte.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace arte {
namespace {

// Saves the caller's painter, switches antialiasing on and maps the design's own
// coordinates onto the target rectangle; the destructor gives the painter back untouched.
class Lienzo {
public:
    Lienzo(QPainter &p, const QRectF &r, QSizeF diseno, bool mantenerAspecto = false) : p_(p)
    {
        p_.save();
        p_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                          | QPainter::SmoothPixmapTransform);
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        double sx = r.width() / diseno.width();
        double sy = r.height() / diseno.height();
        double dx = r.x();
        double dy = r.y();
        if (mantenerAspecto) {
            const double s = std::min(sx, sy);
            dx += (r.width() - s * diseno.width()) / 2;
            dy += (r.height() - s * diseno.height()) / 2;
            sx = sy = s;
        }
        // A picture placed half a pixel off (a face centred on an odd-sized button) would
        // blur every edge; moving it by less than a device pixel keeps its lines crisp.
        const QTransform d = p_.deviceTransform();
        if (d.type() <= QTransform::TxScale && d.m11() != 0 && d.m22() != 0) {
            const double ex = dx * d.m11() + d.dx();
            const double ey = dy * d.m22() + d.dy();
            dx += (std::round(ex) - ex) / d.m11();
            dy += (std::round(ey) - ey) / d.m22();
        }
        p_.setTransform(QTransform(sx, 0, 0, sy, dx, dy), true);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::NoBrush);
        sx_ = sx;
        sy_ = sy;
    }
    ~Lienzo() { p_.restore(); }
    // One pixel of the target rectangle, in design units, across and down: rims and corners
    // of a stretched picture are sized with these so they keep their look at any stretch.
    double pixelX() const { return 1 / sx_; }
    double pixelY() const { return 1 / sy_; }
    Lienzo(const Lienzo &) = delete;
    Lienzo &operator=(const Lienzo &) = delete;

private:
    QPainter &p_;
    double sx_ = 1;
    double sy_ = 1;
};

QColor rgb(QRgb c, int alfa = 255)
{
    QColor color(c);
    color.setAlpha(alfa);
    return color;
}

QFont fuente(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

QLinearGradient vertical(double y0, double y1, std::initializer_list<std::pair<double, QColor>> paradas)
{
    QLinearGradient g(0, y0, 0, y1);
    for (const auto &[pos, color] : paradas)
        g.setColorAt(pos, color);
    return g;
}

QPainterPath redondeado(const QRectF &r, double radio)
{
    QPainterPath c;
    c.addRoundedRect(r, radio, radio);
    return c;
}

QPainterPath poligono(std::initializer_list<QPointF> puntos)
{
    QPainterPath c;
    c.addPolygon(QPolygonF(QList<QPointF>(puntos)));
    c.closeSubpath();
    return c;
}

// A thin stroke that lands on whole pixels at 1x: rectangles are given on whole coordinates
// and the pen runs half a pixel inside them.
void bordeInterior(QPainter &p, const QRectF &r, double radio, const QColor &color, double ancho = 1)
{
    p.save();
    p.setPen(QPen(color, ancho));
    p.setBrush(Qt::NoBrush);
    const double m = ancho / 2;
    p.drawRoundedRect(r.adjusted(m, m, -m, -m), std::max(0.0, radio - m), std::max(0.0, radio - m));
    p.restore();
}

// The face's word: bold, centred on the plate by its capital height, squeezed sideways when
// a fallback font is too wide for the plate, with one letter underlined on request.
void rotula(QPainter &p, const QRectF &placa, const QString &palabra, const OpcionesCara &o)
{
    if (palabra.isEmpty())
        return;
    const QFont f = fuente(11, true);
    const QFontMetricsF fm(f);
    const double ancho = fm.horizontalAdvance(palabra);
    const double disponible = placa.width() - 8;
    const double estrecha = ancho > disponible ? disponible / ancho : 1.0;
    const double cx = placa.center().x();
    const double base = std::round(placa.center().y() + fm.capHeight() / 2);
    const double x0 = -ancho / 2;

    p.save();
    p.translate(cx, 0);
    p.scale(estrecha, 1);
    p.setFont(f);

    auto escribe = [&](const QColor &color, double desp) {
        p.setPen(color);
        p.drawText(QPointF(x0 + desp, base + desp), palabra);
        if (o.subrayado >= 0 && o.subrayado < palabra.size()) {
            const double xi = x0 + fm.horizontalAdvance(palabra.left(o.subrayado));
            const double wi = fm.horizontalAdvance(palabra.mid(o.subrayado, 1));
            p.fillRect(QRectF(xi + desp, base + 1 + desp, wi, std::max<qreal>(1.0, fm.lineWidth())), color);
        }
    };
    if (!o.activo) {
        // Disabled lettering: grey with a light edge below and to the right, as if etched.
        escribe(rgb(0xFFF8DC, 200), 1);
        escribe(rgb(0x8A8466), 0);
    } else {
        escribe(o.rojoOscuro ? rgb(0x800000) : rgb(0x000000), 0);
    }
    p.restore();
}

// The person of the typist picture, in profile, facing the computer on the right.
void pintaPersona(QPainter &p)
{
    const QColor contorno = rgb(0x3A2A1A, 200);
    const QPen trazo(contorno, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor piel = rgb(0xF2C9A0);
    const QColor pielSombra = rgb(0xD9A77C);

    // Chair: back rest, seat, column and a five-star base on castors.
    p.setPen(trazo);
    p.setBrush(vertical(38, 70, {{0, rgb(0x4A5A3A)}, {1, rgb(0x2E3A24)}}));
    p.drawPath(redondeado(QRectF(5, 40, 6, 26), 3));
    p.drawPath(redondeado(QRectF(8, 64, 26, 5), 2.5));
    p.setBrush(rgb(0x55554A));
    p.drawRect(QRectF(19.5, 69, 3, 11));
    p.drawPath(poligono({{9, 83}, {21, 79.5}, {33, 83}, {33, 84.5}, {21, 81.5}, {9, 84.5}}));
    p.setBrush(rgb(0x22221C));
    for (double x : {9.5, 21.0, 32.5})
        p.drawEllipse(QPointF(x, 86), 1.8, 1.8);

    // Legs: trousers from the seat to the knee under the desk, shins down to the shoes.
    p.setBrush(vertical(60, 86, {{0, rgb(0x44506A)}, {1, rgb(0x2C354A)}}));
    QPainterPath piernas;
    piernas.moveTo(14, 59);
    piernas.cubicTo(20, 58.5, 34, 58.5, 42, 60);
    piernas.cubicTo(45, 60.6, 46, 63, 45.5, 66);
    piernas.lineTo(45, 83);
    piernas.lineTo(40.5, 83);
    piernas.lineTo(40, 67.5);
    piernas.cubicTo(32, 67.5, 22, 67.5, 16, 66.5);
    piernas.cubicTo(12, 66, 11.5, 60, 14, 59);
    p.drawPath(piernas);
    p.setBrush(rgb(0x2A1C14));
    p.drawPath(redondeado(QRectF(39.5, 82.5, 10, 4), 2));

    // Torso in a rust-red blouse, leaning a little towards the screen.
    p.setBrush(vertical(36, 66, {{0, rgb(0xC0563A)}, {1, rgb(0x8E3A26)}}));
    QPainterPath torso;
    torso.moveTo(21, 37);
    torso.cubicTo(26, 35.5, 31, 36.5, 32.5, 40);
    torso.cubicTo(33.5, 45, 31.5, 54, 30.5, 61);
    torso.cubicTo(26, 63, 18, 63, 13.5, 61);
    torso.cubicTo(12.5, 53, 14, 44, 16, 40.5);
    torso.cubicTo(17, 38.5, 19, 37.5, 21, 37);
    p.drawPath(torso);

    // Neck and head.
    p.setBrush(pielSombra);
    p.drawPath(redondeado(QRectF(23.5, 31, 5, 7), 2));
    p.setBrush(piel);
    // The head in profile: round at the back, brow, a small nose, lips and chin to the right.
    QPainterPath cabeza;
    cabeza.moveTo(27, 18.6);
    cabeza.cubicTo(31.5, 18.6, 33.6, 21.4, 33.6, 24.2);
    cabeza.lineTo(35.1, 27.7);
    cabeza.lineTo(33.7, 28.5);
    cabeza.cubicTo(34.1, 29.3, 33.6, 29.9, 33.4, 30.3);
    cabeza.cubicTo(32.8, 32.4, 30.6, 33.4, 28, 33.4);
    cabeza.cubicTo(23, 33.4, 20.4, 30, 20.4, 26);
    cabeza.cubicTo(20.4, 21.6, 23, 18.6, 27, 18.6);
    p.drawPath(cabeza);
    // Hair with a bun at the back.
    p.setBrush(vertical(17, 33, {{0, rgb(0x5A3418)}, {1, rgb(0x3C220E)}}));
    QPainterPath pelo;
    pelo.moveTo(33.4, 23.5);
    pelo.cubicTo(33, 18, 28, 17.5, 25, 18.5);
    pelo.cubicTo(21, 19.5, 19.5, 24, 20.5, 29);
    pelo.cubicTo(21.5, 32, 23, 33, 24.5, 33);
    pelo.cubicTo(24, 29, 24.5, 26, 27, 24.5);
    pelo.cubicTo(29.5, 23, 31.5, 23.5, 33.4, 23.5);
    p.drawPath(pelo);
    p.drawEllipse(QPointF(19.8, 22.5), 3.2, 3.2);
    // Eye and ear.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x2A1A10));
    p.drawEllipse(QPointF(31.2, 25.4), 0.75, 0.9);
    p.setPen(trazo);
    p.setBrush(pielSombra);
    p.drawEllipse(QPointF(26.2, 27.5), 1.4, 1.9);

    // Arm: sleeve to the elbow, forearm out to the hand on the keyboard.
    p.setBrush(vertical(38, 56, {{0, rgb(0xB04E34)}, {1, rgb(0x843422)}}));
    QPainterPath manga;
    manga.moveTo(24, 39.5);
    manga.cubicTo(28, 38.5, 31, 40.5, 31, 44);
    manga.lineTo(33.5, 52.5);
    manga.cubicTo(32, 55, 28.5, 55.5, 27.5, 53.5);
    manga.lineTo(22.5, 45);
    manga.cubicTo(21.5, 42, 22, 40.2, 24, 39.5);
    p.drawPath(manga);
    p.setBrush(piel);
    QPainterPath brazo;
    brazo.moveTo(30, 51.8);
    brazo.lineTo(44.5, 54.2);
    brazo.cubicTo(47, 54.4, 48.5, 55.2, 48.6, 56.2);
    brazo.cubicTo(48.4, 57.2, 46.5, 57.6, 44, 57.3);
    brazo.lineTo(30.5, 55.8);
    brazo.cubicTo(29, 55.3, 28.8, 52.5, 30, 51.8);
    p.drawPath(brazo);
}

// The "Z" of the icon, as a shape so that it scales like the rest of the key cap.
QPainterPath letraZ()
{
    return poligono({{10, 8}, {22, 8}, {22, 11}, {14.6, 18}, {22, 18}, {22, 21}, {10, 21},
                     {10, 18}, {17.4, 11}, {10, 11}});
}

} // namespace

void pintaCara(QPainter &p, const QRectF &r, const QString &palabra, const OpcionesCara &o)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamCara, true);

    // The plate stays one pixel short of the 116x21 window on the right and at the bottom so
    // that the held-down plate, shifted by one pixel, still fits inside it.
    QRectF placa(8, 10, 115, 19);
    if (o.pulsado)
        placa.translate(1, 1);
    const double radio = 3.5;
    const QPainterPath cuerpo = redondeado(placa, radio);

    const int oscuro = o.pulsado ? 112 : 100;
    p.fillPath(cuerpo, vertical(placa.top(), placa.bottom(),
                                {{0.0, rgb(0xF7EBB0).darker(oscuro)},
                                 {0.42, rgb(0xE6D384).darker(oscuro)},
                                 {0.58, rgb(0xD6C163).darker(oscuro)},
                                 {1.0, rgb(0xA89A3C).darker(oscuro)}}));

    p.save();
    p.setClipPath(cuerpo);
    if (o.pulsado) {
        // Pressed in: a shadow under the top edge instead of the gloss.
        p.fillRect(QRectF(placa.left(), placa.top(), placa.width(), 4),
                   vertical(placa.top(), placa.top() + 4, {{0, rgb(0x5A5210, 110)}, {1, rgb(0x5A5210, 0)}}));
    } else {
        // Gloss on the upper half, and a lit top edge and a shaded bottom edge inside the rim.
        const QRectF brillo(placa.left(), placa.top(), placa.width(), placa.height() * 0.5);
        p.fillRect(brillo, vertical(brillo.top(), brillo.bottom(),
                                    {{0, rgb(0xFFFFF4, 130)}, {1, rgb(0xFFFFF4, 0)}}));
        p.fillRect(QRectF(placa.left() + 2, placa.top() + 1, placa.width() - 4, 1), rgb(0xFFFFFF, 150));
        p.fillRect(QRectF(placa.left() + 2, placa.bottom() - 2, placa.width() - 4, 1), rgb(0x6E6418, 70));
    }
    p.restore();
    bordeInterior(p, placa, radio, rgb(0x6B6320));

    rotula(p, placa, palabra, o);
}

void pintaPlaca(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamPlaca);

    // The plate fills the band a lettered button covers (rows 4 to 28 of the picture): a
    // button laid over it hides it whole, with no brass showing above or below.
    const QRectF placa(0, 4, 115, 25);
    const qreal arriba = placa.top(), abajo = placa.bottom();
    const QPainterPath cuerpo = redondeado(placa, 4);
    // Brushed brass: bands of light across a gold-to-olive body.
    p.fillPath(cuerpo, vertical(arriba, abajo, {{0.0, rgb(0xE8D68A)},
                                               {0.18, rgb(0xF6EBB8)},
                                               {0.45, rgb(0xDCC874)},
                                               {0.62, rgb(0xE4D286)},
                                               {1.0, rgb(0xAC9C44)}}));
    // A raised edge: lit along the top and left, shaded along the bottom and right.
    p.save();
    p.setClipPath(cuerpo);
    p.setPen(QPen(rgb(0xFFFBE4, 200), 1));
    p.drawLine(QPointF(2, arriba + 1.5), QPointF(113, arriba + 1.5));
    p.drawLine(QPointF(1.5, arriba + 2), QPointF(1.5, abajo - 2));
    p.setPen(QPen(rgb(0x6E6216, 150), 1));
    p.drawLine(QPointF(2, abajo - 1.5), QPointF(113, abajo - 1.5));
    p.drawLine(QPointF(113.5, arriba + 2), QPointF(113.5, abajo - 2));
    p.restore();
    bordeInterior(p, placa, 4, rgb(0x5E5618));

    // The engraved groove: a dark cut with its lit lower lip one pixel below and right.
    const QRectF surco = placa.adjusted(4, 3, -5, -4);
    bordeInterior(p, surco.translated(1, 1), 3, rgb(0xFFF6D0, 190));
    bordeInterior(p, surco, 3, rgb(0x7A6C22, 200));
}

void pintaBanner(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamBanner);

    // Swallow-tailed ends folded behind the band.
    const QColor colaArriba = rgb(0xCDB65E);
    const QColor colaAbajo = rgb(0xA38F3A);
    const QColor pliegue = rgb(0x6E6220);
    const QPen filo(rgb(0x6B6020), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int lado = 0; lado < 2; ++lado) {
        p.save();
        if (lado == 1) {
            p.translate(299, 0);
            p.scale(-1, 1);
        }
        p.setPen(filo);
        p.setBrush(vertical(7, 31, {{0, colaArriba}, {1, colaAbajo}}));
        p.drawPath(poligono({{22, 7}, {0.6, 7}, {7, 19}, {0.6, 31}, {22, 31}}));
        p.setBrush(pliegue);
        p.drawPath(poligono({{14, 27}, {22, 31}, {22, 27}}));
        p.restore();
    }

    // The band: cream, calm in the middle, with a gold double rule along both edges.
    const QRectF banda(14, 1, 271, 27);
    p.setPen(filo);
    p.setBrush(vertical(banda.top(), banda.bottom(),
                        {{0.0, rgb(0xF3E6AE)}, {0.15, rgb(0xFFFAE6)}, {0.75, rgb(0xFBF1CF)}, {1.0, rgb(0xE8D79A)}}));
    p.drawRect(banda.adjusted(0.4, 0.4, -0.4, -0.4));
    p.setPen(QPen(rgb(0xBFA448), 1));
    p.drawLine(QPointF(17, 3.5), QPointF(282, 3.5));
    p.drawLine(QPointF(17, 25.5), QPointF(282, 25.5));
    p.setPen(QPen(rgb(0xD9C47A), 0.6));
    p.drawLine(QPointF(17, 5), QPointF(282, 5));
    p.drawLine(QPointF(17, 24), QPointF(282, 24));

    // A small ornament near each end: a diamond between two dots.
    p.setPen(Qt::NoPen);
    for (double cx : {24.0, 275.0}) {
        p.setBrush(rgb(0x8A7A2A));
        p.drawPath(poligono({{cx, 10}, {cx + 3.4, 14.5}, {cx, 19}, {cx - 3.4, 14.5}}));
        p.setBrush(rgb(0xF2DC8A));
        p.drawPath(poligono({{cx, 12.3}, {cx + 1.5, 14.5}, {cx, 16.7}, {cx - 1.5, 14.5}}));
        p.setBrush(rgb(0x8A7A2A));
        p.drawEllipse(QPointF(cx - 5.8, 14.5), 1, 1);
        p.drawEllipse(QPointF(cx + 5.8, 14.5), 1, 1);
    }
}

void pintaBarraVerde(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamBarraVerde);
    // The bar is shown at several widths: corners and rim are measured in screen pixels so
    // that a narrow bar does not get pinched corners and hairline ends.
    const double ux = lienzo.pixelX();
    const double uy = lienzo.pixelY();
    auto redondo = [&](const QRectF &c, double radio) {
        QPainterPath camino;
        camino.addRoundedRect(c, radio * ux, radio * uy);
        return camino;
    };

    const QRectF barra(0, 0, 299, 32);
    const QPainterPath cuerpo = redondo(barra, 6);
    p.fillPath(cuerpo, vertical(0, 32, {{0.0, rgb(0xCBE6A2)},
                                       {0.5, rgb(0xA9D27C)},
                                       {1.0, rgb(0x73A94A)}}));
    p.save();
    p.setClipPath(cuerpo);
    // Darker towards the ends, so the middle reads as the lit part of a rounded bar.
    QLinearGradient lados(0, 0, 299, 0);
    lados.setColorAt(0.0, rgb(0x2E5A1A, 80));
    lados.setColorAt(0.18, rgb(0x2E5A1A, 0));
    lados.setColorAt(0.82, rgb(0x2E5A1A, 0));
    lados.setColorAt(1.0, rgb(0x2E5A1A, 80));
    p.fillRect(barra, lados);
    // The soft highlight: a pale pill-shaped sheen over the upper half.
    const QRectF brillo(4 * ux, 1.5 * uy, 299 - 8 * ux, 13);
    p.setBrush(vertical(brillo.top(), brillo.bottom(), {{0, rgb(0xFFFFFF, 150)}, {1, rgb(0xFFFFFF, 10)}}));
    p.drawPath(redondo(brillo, 6.5));
    p.restore();
    p.fillPath(cuerpo.subtracted(redondo(barra.adjusted(ux, uy, -ux, -uy), 5)), rgb(0x466E26));
}

void pintaMecanografa(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamMecanografa);
    // The scene is a cropped view: the desk and the plant run on past the right edge.
    p.setClipRect(QRectF(QPointF(0, 0), tamMecanografa), Qt::IntersectClip);

    // Room: a warm wall with a window, and the floor.
    p.fillRect(QRectF(0, 0, 92, 93), vertical(0, 76, {{0, rgb(0xF6EED0)}, {1, rgb(0xE9DCAA)}}));
    p.fillRect(QRectF(0, 76, 92, 17), vertical(76, 93, {{0, rgb(0xB9A268)}, {1, rgb(0x9C8650)}}));
    p.fillRect(QRectF(0, 75.5, 92, 1), rgb(0x8A7444));
    p.setPen(QPen(rgb(0xB8A46A), 1));
    p.setBrush(vertical(6, 30, {{0, rgb(0xCFE3EA)}, {1, rgb(0xEAF2EE)}}));
    p.drawRect(QRectF(8.5, 6.5, 30, 22));
    p.drawLine(QPointF(23.5, 7), QPointF(23.5, 28));
    p.drawLine(QPointF(9, 17.5), QPointF(38, 17.5));
    p.setPen(Qt::NoPen);

    // Desk: top and one leg, reaching off the right edge.
    const QPen trazo(rgb(0x3A2A1A, 200), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trazo);
    p.setBrush(vertical(80, 80, {{0, rgb(0x7A4E26)}, {1, rgb(0x7A4E26)}}));
    p.drawRect(QRectF(82, 62, 5, 20));
    p.setBrush(vertical(58, 62.5, {{0, rgb(0xC08A50)}, {1, rgb(0x8A5A2C)}}));
    p.drawRect(QRectF(36, 58, 58, 4.5));

    // Monitor on its stand, the screen showing a few lines of text.
    p.setBrush(rgb(0xB8B2A0));
    p.drawPath(poligono({{65, 50}, {71, 50}, {72, 55.5}, {64, 55.5}}));
    p.setBrush(vertical(55, 58, {{0, rgb(0xCFC9B6)}, {1, rgb(0x9A947F)}}));
    p.drawPath(redondeado(QRectF(58, 55, 20, 3), 1.5));
    p.setBrush(vertical(24, 51, {{0, rgb(0xE6E1D0)}, {1, rgb(0xBDB69E)}}));
    p.drawPath(redondeado(QRectF(50, 24, 36, 27), 2.5));
    QRadialGradient brillo(QPointF(60, 30), 30);
    brillo.setColorAt(0, rgb(0x4E8A74));
    brillo.setColorAt(1, rgb(0x1E4034));
    p.setBrush(brillo);
    p.drawRect(QRectF(53, 27, 30, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xCFF2C0, 210));
    const double lineas[][2] = {{56, 20}, {56, 16}, {56, 22}, {56, 12}, {56, 18}};
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(lineas[i][0], 30 + i * 3.2, lineas[i][1], 1.2));
    p.setBrush(rgb(0xFFFFFF, 40));
    p.drawPath(poligono({{53, 27}, {70, 27}, {53, 40}}));
    p.setBrush(rgb(0x6E9A3C));
    p.drawEllipse(QPointF(80.5, 49), 0.8, 0.8);

    // Keyboard lying on the desk in front of the screen.
    p.setPen(trazo);
    p.setBrush(vertical(55, 58, {{0, rgb(0xEEEADC)}, {1, rgb(0xB4AE98)}}));
    p.drawPath(poligono({{39, 58}, {41, 55}, {57, 55}, {58, 58}}));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x7A7460));
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(42.2 + i * 2.2, 55.8, 1.3, 0.8));
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(41.6 + i * 2.3, 56.9, 1.4, 0.8));

    pintaPersona(p);

    // A potted plant at the far end of the desk.
    p.setPen(trazo);
    p.setBrush(vertical(44, 58, {{0, rgb(0xB8643A)}, {1, rgb(0x8A4426)}}));
    p.drawPath(poligono({{86.5, 51}, {92.5, 51}, {91.8, 58}, {87.2, 58}}));
    p.setBrush(rgb(0x5E8A30));
    p.drawEllipse(QPointF(88, 47), 2.4, 4.2);
    p.drawEllipse(QPointF(91.5, 46), 2.2, 4.6);
}

void pintaLogo(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamLogo);

    // A light card behind the mark and the words.
    p.fillRect(QRectF(0, 0, 121, 89), vertical(0, 89, {{0, rgb(0xFFFBEA)}, {1, rgb(0xF0E4B8)}}));
    QRadialGradient halo(QPointF(60.5, 28), 34);
    halo.setColorAt(0, rgb(0xFFFFFF, 200));
    halo.setColorAt(1, rgb(0xFFFFFF, 0));
    p.fillRect(QRectF(0, 0, 121, 60), halo);

    // The mark: a "V" of two blades meeting at the foot, a gold one rising to the right over a
    // dark olive one, and a green orbit sweeping behind them.
    const QPen filo(rgb(0x2E2A08, 160), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(QPen(rgb(0x5E8A30), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath orbita;
    orbita.moveTo(34, 24);
    orbita.cubicTo(36, 36, 72, 36, 88, 16);
    p.drawPath(orbita);
    p.setPen(filo);
    p.setBrush(vertical(8, 48, {{0, rgb(0x9A9A20)}, {1, rgb(0x5A5A08)}}));
    p.drawPath(poligono({{38, 8}, {51, 8}, {63, 37}, {58, 48}}));
    p.setBrush(vertical(8, 48, {{0, rgb(0xF8DC6A)}, {1, rgb(0xC89A28)}}));
    p.drawPath(poligono({{70, 8}, {83, 8}, {64, 48}, {58, 48}, {59.5, 44.6}}));
    p.setBrush(vertical(6, 14, {{0, rgb(0x9BCB6A)}, {1, rgb(0x5E8A30)}}));
    p.drawEllipse(QPointF(60.5, 10), 4, 4);
    // The orbit comes back in front of the gold blade, weaving the mark together.
    p.save();
    p.setClipRect(QRectF(62, 0, 60, 60));
    p.setPen(QPen(rgb(0x5E8A30), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(orbita);
    p.restore();

    // The words.
    QFont nombre = fuente(18, true);
    p.setFont(nombre);
    const QFontMetricsF fmNombre(nombre);
    const QString vandrel = QStringLiteral("Vandrel");
    double ancho = fmNombre.horizontalAdvance(vandrel);
    p.save();
    p.translate(60.5, 0);
    if (ancho > 111)
        p.scale(111 / ancho, 1);
    p.setPen(rgb(0xFFFFFF, 200));
    p.drawText(QPointF(-ancho / 2 + 0.8, 70.8), vandrel);
    p.setPen(rgb(0x3A3A06));
    p.drawText(QPointF(-ancho / 2, 70), vandrel);
    p.restore();

    QFont pie = fuente(9, true);
    pie.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(pie);
    const QString software = QStringLiteral("SOFTWARE");
    ancho = QFontMetricsF(pie).horizontalAdvance(software) - 1.6;
    p.setPen(rgb(0x6B6420));
    p.drawText(QPointF(60.5 - ancho / 2, 82), software);
    p.fillRect(QRectF(14, 78, 60.5 - ancho / 2 - 18, 0.8), rgb(0xB8A248));
    p.fillRect(QRectF(60.5 + ancho / 2 + 4, 78, 60.5 - ancho / 2 - 18, 0.8), rgb(0xB8A248));
}

void pintaIcono(QPainter &p, const QRectF &r)
{
    if (r.isEmpty())
        return;
    Lienzo lienzo(p, r, tamIcono);

    // Key cap seen from above: an olive skirt, thicker at the front, under a gold top.
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(2, 30, {{0, rgb(0xA89C38)}, {1, rgb(0x5C5610)}}));
    p.drawPath(redondeado(QRectF(2, 2, 28, 28), 5));
    bordeInterior(p, QRectF(2, 2, 28, 28), 5, rgb(0x38340A));
    p.setBrush(vertical(4, 25, {{0, rgb(0xFFF4C0)}, {0.55, rgb(0xEED98A)}, {1, rgb(0xD6BC58)}}));
    p.setPen(QPen(rgb(0x8A7E2A), 0.8));
    p.drawPath(redondeado(QRectF(5.4, 4.4, 21.2, 20.2), 3.6));

    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xFFFBE0, 170));
    p.drawPath(letraZ().translated(0.6, 0.6));
    p.setBrush(rgb(0x3A3404));
    p.drawPath(letraZ());
}

QIcon icono()
{
    QIcon ic;
    for (int lado : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        pintaIcono(p, QRectF(0, 0, lado, lado));
        p.end();
        ic.addPixmap(pm);
    }
    return ic;
}

} // namespace arte
