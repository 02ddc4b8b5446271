#include "aspecto/Panel.h"

#include "aspecto/Estilo.h"

#include <QPainter>

namespace {

// One bevel ring of `ancho` pixels inside `r`: light on the top and left, dark on the
// bottom and right for a raised one, the other way round for a lowered one.
void pintaBisel(QPainter &p, QRect &r, Panel::Bisel b, int ancho, const QPalette &pal)
{
    if (b == Panel::Ninguno)
        return;
    const QColor claro = pal.color(QPalette::Light);
    const QColor oscuro = pal.color(QPalette::Dark);
    const QColor &arriba = b == Panel::Elevado ? claro : oscuro;
    const QColor &abajo = b == Panel::Elevado ? oscuro : claro;
    for (int i = 0; i < ancho && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(arriba);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(abajo);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

Panel::Panel(QWidget *parent) : QLabel(parent), m_color(estilo::kPanel)
{
    setAlignment(Qt::AlignCenter);
    // The caption is what the panel shows; a panel never grows with it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette pal = palette();
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    actualizaMargenes();
}

void Panel::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    update();
}

void Panel::setBiselExterior(Bisel b)
{
    if (b == m_exterior)
        return;
    m_exterior = b;
    actualizaMargenes();
}

void Panel::setBiselInterior(Bisel b)
{
    if (b == m_interior)
        return;
    m_interior = b;
    actualizaMargenes();
}

void Panel::setAnchoBisel(int n)
{
    n = qMax(1, n);
    if (n == m_ancho)
        return;
    m_ancho = n;
    actualizaMargenes();
}

void Panel::setBordeHundido(bool b)
{
    if (b == m_hundido)
        return;
    m_hundido = b;
    actualizaMargenes();
}

void Panel::setColorTexto(const QColor &c)
{
    if (c == m_colorTexto)
        return;
    m_colorTexto = c;
    update();
}

void Panel::actualizaMargenes()
{
    update();
}

QRect Panel::zonaTexto() const
{
    if (alignment() & Qt::AlignHCenter)
        return rect();
    const int bordes = (m_hundido ? 2 : 0) + (m_exterior != Ninguno ? m_ancho : 0) + (m_interior != Ninguno ? m_ancho : 0);
    return rect().adjusted(bordes, bordes, -bordes, -bordes);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    if (m_hundido) {
        // a sunken edge: two rings, dark over light
        pintaBisel(p, r, Hundido, 1, palette());
        QPalette pal = palette();
        pal.setColor(QPalette::Dark, Qt::black);
        pal.setColor(QPalette::Light, QColor(0xDF, 0xDF, 0xDF));
        pintaBisel(p, r, Hundido, 1, pal);
    }
    pintaBisel(p, r, m_exterior, m_ancho, palette());
    p.fillRect(r, m_color);
    pintaBisel(p, r, m_interior, m_ancho, palette());
    if (text().isEmpty())
        return;
    // A centred caption is centred on the whole panel; any other keeps clear of the bevels.
    const QRect zona = zonaTexto();
    p.setFont(font());
    p.setPen(m_colorTexto.isValid() ? m_colorTexto : palette().color(QPalette::WindowText));
    p.drawText(zona, int(alignment()) | Qt::TextSingleLine, text());
}
