#include "teclado/TecladoEnPantalla.h"

#include <QPainter>
#include <QPaintEvent>

using practica::teclado::Dedo;
using practica::teclado::Golpe;
using practica::teclado::InfoTecla;
using practica::teclado::Tecla;
namespace teclado = practica::teclado;

const QColor TecladoEnPantalla::kEncendida{0xFF, 0xD2, 0x00};

namespace {

// Room left around the block, and between two keys, in key widths.
constexpr double kMargen = 0.06;
constexpr double kHueco = 0.06;
const QColor kBorde{0x55, 0x55, 0x55};
const QColor kBordeEncendida{0x00, 0x00, 0x80};
const QColor kTinta{0x10, 0x10, 0x10};
const QColor kTintaAltGr{0x00, 0x40, 0x90};

} // namespace

TecladoEnPantalla::TecladoEnPantalla(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QColor TecladoEnPantalla::colorDedo(Dedo d)
{
    // light enough for black engravings; each hand runs from warm (little finger) to cool
    switch (d) {
    case Dedo::MeniqueIzquierdo: return {0xF4, 0xB6, 0xC2};
    case Dedo::AnularIzquierdo: return {0xF8, 0xCF, 0x9C};
    case Dedo::CorazonIzquierdo: return {0xF3, 0xEB, 0x9A};
    case Dedo::IndiceIzquierdo: return {0xBF, 0xE6, 0xA6};
    case Dedo::IndiceDerecho: return {0xA6, 0xE0, 0xD6};
    case Dedo::CorazonDerecho: return {0xAE, 0xC8, 0xF2};
    case Dedo::AnularDerecho: return {0xCF, 0xB8, 0xF0};
    case Dedo::MeniqueDerecho: return {0xF0, 0xB8, 0xE4};
    case Dedo::Pulgar: return {0xD8, 0xD8, 0xD8};
    }
    return Qt::white;
}

QSize TecladoEnPantalla::sizeHint() const
{
    return {720, 240};
}

double TecladoEnPantalla::unidad() const
{
    return std::min(width() / (teclado::kAnchoTeclado + 2 * kMargen), height() / (teclado::kAltoTeclado + 2 * kMargen));
}

QPainterPath TecladoEnPantalla::forma(Tecla t) const
{
    const InfoTecla &k = teclado::info(t);
    const double u = unidad();
    const double h = kHueco / 2;
    const auto punto = [u](double x, double y) { return QPointF((x + kMargen) * u, (y + kMargen) * u); };
    QPainterPath p;
    const double radio = u * 0.12;
    if (t == Tecla::Intro) {
        // the ISO Enter: wide above, narrower below
        const double x0 = k.x + h, x1 = k.x + k.ancho - h, xb = k.x + teclado::kEntrante + h;
        const double y0 = k.y + h, ym = k.y + 1 - h, y1 = k.y + k.alto - h;
        QPolygonF poli{punto(x0, y0), punto(x1, y0), punto(x1, y1), punto(xb, y1), punto(xb, ym), punto(x0, ym)};
        p.addPolygon(poli);
        p.closeSubpath();
        return p;
    }
    p.addRoundedRect(QRectF(punto(k.x + h, k.y + h), punto(k.x + k.ancho - h, k.y + k.alto - h)), radio, radio);
    return p;
}

void TecladoEnPantalla::calculaFormas()
{
    m_formas.clear();
    m_rects.clear();
    for (int i = 0; i < teclado::kTeclas; ++i) {
        m_formas << forma(Tecla(i));
        m_rects << m_formas.constLast().boundingRect();
    }
}

void TecladoEnPantalla::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    calculaFormas();
    m_fondo = {};
}

void TecladoEnPantalla::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::FontChange)
        m_fondo = {};
}

void TecladoEnPantalla::pintaFondo()
{
    const qreal escala = devicePixelRatioF();
    m_fondo = QPixmap((QSizeF(size()) * escala).toSize());
    m_fondo.setDevicePixelRatio(escala);
    m_fondo.fill(palette().color(QPalette::Window));
    QPainter p(&m_fondo);
    p.setRenderHint(QPainter::Antialiasing);
    const Golpe encendido = m_golpe;
    m_golpe = {};
    for (int i = 0; i < teclado::kTeclas; ++i)
        pintaTecla(p, Tecla(i));
    m_golpe = encendido;
}

QRectF TecladoEnPantalla::rectTecla(Tecla t) const
{
    const int i = int(t);
    if (i < 0 || i >= m_rects.size())
        return forma(t).boundingRect();
    return m_rects.at(i);
}

bool TecladoEnPantalla::encendida(Tecla t) const
{
    return t != Tecla::Ninguna && (m_golpe.tecla == t || m_golpe.con == t);
}

void TecladoEnPantalla::resalta(Golpe golpe)
{
    if (golpe == m_golpe)
        return;
    const Golpe antes = m_golpe;
    m_golpe = golpe;
    m_repintadas.clear();
    // only the keys whose light changed: the Shift of two capitals in a row stays as it is
    for (Tecla t : {antes.tecla, antes.con, golpe.tecla, golpe.con}) {
        const bool estaba = t == antes.tecla || t == antes.con;
        if (t != Tecla::Ninguna && estaba != encendida(t) && !m_repintadas.contains(t))
            m_repintadas << t;
    }
    for (Tecla t : std::as_const(m_repintadas))
        update(rectTecla(t).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void TecladoEnPantalla::paintEvent(QPaintEvent *evento)
{
    if (m_formas.size() != teclado::kTeclas)
        calculaFormas();
    if (m_fondo.isNull() || !qFuzzyCompare(m_fondo.devicePixelRatio(), devicePixelRatioF()))
        pintaFondo();
    QPainter p(this);
    // rect by rect: a key that goes out at one end of the keyboard and one that lights at
    // the other are two small copies, not the band between them
    const qreal escala = m_fondo.devicePixelRatio();
    for (const QRect &r : evento->region())
        p.drawPixmap(r, m_fondo, QRectF(QPointF(r.topLeft()) * escala, QSizeF(r.size()) * escala));
    p.setRenderHint(QPainter::Antialiasing);
    for (Tecla t : {m_golpe.tecla, m_golpe.con}) {
        if (t != Tecla::Ninguna && evento->region().intersects(m_rects.at(int(t)).toAlignedRect()))
            pintaTecla(p, t);
    }
}

void TecladoEnPantalla::pintaTecla(QPainter &p, Tecla t) const
{
    const InfoTecla &k = teclado::info(t);
    const double u = unidad();
    const bool luz = encendida(t);
    const QPainterPath &camino = m_formas.at(int(t));
    p.setPen(QPen(luz ? kBordeEncendida : kBorde, luz ? std::max(2.0, u * 0.07) : 1.0));
    p.setBrush(luz ? kEncendida : colorDedo(k.dedo));
    p.drawPath(camino);

    QRectF r = m_rects.at(int(t)).adjusted(u * 0.12, u * 0.06, -u * 0.12, -u * 0.06);
    if (t == Tecla::Intro)
        r.setHeight(u * (1 - kHueco) - u * 0.12);   // its caption on the upper, wider part
    QFont f = font();
    f.setBold(false);
    p.setPen(kTinta);
    if (teclado::esTeclaDeLetra(t)) {
        f.setPixelSize(std::max(6, int(u * 0.40)));
        p.setFont(f);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QString(QChar(k.mayus)));
        if (k.altgr) {
            p.setPen(kTintaAltGr);
            f.setPixelSize(std::max(6, int(u * 0.28)));
            p.setFont(f);
            p.drawText(r, Qt::AlignRight | Qt::AlignBottom, QString(QChar(k.altgr)));
        }
        return;
    }
    if (k.rotulo) {
        f.setPixelSize(std::max(6, int(u * 0.24)));
        p.setFont(f);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf16(k.rotulo));
        return;
    }
    f.setPixelSize(std::max(6, int(u * 0.32)));
    p.setFont(f);
    if (k.mayus)
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QString(QChar(k.mayus)));
    if (k.normal)
        p.drawText(r, Qt::AlignLeft | Qt::AlignBottom, QString(QChar(k.normal)));
    if (k.altgr) {
        p.setPen(kTintaAltGr);
        p.drawText(r, Qt::AlignRight | Qt::AlignBottom, QString(QChar(k.altgr)));
    }
}
