#include "aspecto/BotonImagen.h"

#include "aspecto/Arte.h"

#include <QPainter>

namespace {
constexpr QSizeF kCara{132, 40};
}

BotonImagen::BotonImagen(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
}

void BotonImagen::setPalabra(const QString &p)
{
    if (p == m_palabra)
        return;
    m_palabra = p;
    setAccessibleName(p);
    update();
}

void BotonImagen::setSubrayado(int i)
{
    if (i == m_subrayado)
        return;
    m_subrayado = i;
    update();
}

void BotonImagen::setRojoOscuro(bool r)
{
    if (r == m_rojo)
        return;
    m_rojo = r;
    update();
}

void BotonImagen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool abajo = isDown() || isChecked();
    QRect r = rect();

    // 2-px button frame: raised, or sunken while held down
    const QColor blanco(Qt::white), claro(0xDF, 0xDF, 0xDF), gris(0x80, 0x80, 0x80), negro(Qt::black);
    auto anillo = [&](const QColor &arriba, const QColor &abajoColor) {
        p.setPen(arriba);
        p.drawLine(r.topLeft(), QPoint(r.right() - 1, r.top()));
        p.drawLine(r.topLeft(), QPoint(r.left(), r.bottom() - 1));
        p.setPen(abajoColor);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    if (abajo) {
        anillo(negro, blanco);
        anillo(gris, claro);
    } else {
        anillo(blanco, negro);
        anillo(claro, gris);
    }
    p.fillRect(r, palette().color(QPalette::Button));

    // the 132x40 face centred on the button, clipped to its inside
    p.save();
    p.setClipRect(r);
    const QRectF cara(QPointF((width() - kCara.width()) / 2.0, (height() - kCara.height()) / 2.0), kCara);
    arte::OpcionesCara o;
    o.rojoOscuro = m_rojo;
    o.subrayado = m_subrayado;
    o.pulsado = abajo;
    o.activo = isEnabled();
    arte::pintaCara(p, cara, m_palabra, o);
    p.restore();

    // The focus mark is ours: the style's draws only after a Tab (not for a button focused
    // by its window) and washes the face over as if it were disabled.
    if (hasFocus()) {
        QPen puntos(Qt::black, 0, Qt::DotLine);
        puntos.setCosmetic(true);
        p.setPen(puntos);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}
