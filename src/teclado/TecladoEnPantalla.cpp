/*
 * Draws the keyboard model as vector shapes sized from the widget, and doubles as a browsable map
 * of the keys. calculaFormas builds each key's path and bounding box in Tecla order, so int(t)
 * indexes both m_formas and m_rects; resizeEvent rebuilds them and discards the cached pixmap.
 * paintEvent redraws that pixmap of unlit keys when needed, copies the dirty rectangles from it,
 * then paints only the lit keys and the focus frame on top. resalta, enfoca and the focus events
 * request only the boxes of keys whose look changed. With descriptions set, tooltips, arrow keys
 * and the accessible description follow the focused key.
 */
#include "teclado/TecladoEnPantalla.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

#include <cmath>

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
const QColor kSinDatos{0xE4, 0xE4, 0xE4};
const QColor kRayas{0x9A, 0x9A, 0x9A};
const QColor kMarcoFoco{0x00, 0x00, 0x00};

// The key the arrows go to from `desde`: the next or previous in its row, or the one above
// or below whose middle is nearest.
Tecla vecina(Tecla desde, int tecla)
{
    const InfoTecla &k = teclado::info(desde);
    if (tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
        const int paso = tecla == Qt::Key_Left ? -1 : 1;
        // Left and right walk the keys in Tecla order and stop at the first one on the same row;
        // with none in that direction the key stays where it is.
        for (int i = int(desde) + paso; i >= 0 && i < teclado::kTeclas; i += paso) {
            if (teclado::info(Tecla(i)).y == k.y)
                return Tecla(i);
        }
        return desde;
    }
    // Up and down look one row above or below and take the key whose horizontal middle is nearest
    // this key's middle; on a tie the earlier key in Tecla order wins, and with no key there the
    // focus stays.
    const double fila = k.y + (tecla == Qt::Key_Up ? -1 : 1);
    const double medio = k.x + k.ancho / 2;
    Tecla mejor = desde;
    double distancia = 1e9;
    for (int i = 0; i < teclado::kTeclas; ++i) {
        const InfoTecla &o = teclado::info(Tecla(i));
        // the ISO Enter spans two rows: it is in both
        if (!(o.y <= fila && fila < o.y + o.alto) || Tecla(i) == desde)
            continue;
        const double d = std::abs(o.x + o.ancho / 2 - medio);
        if (d < distancia) {
            distancia = d;
            mejor = Tecla(i);
        }
    }
    return mejor;
}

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
    // Reached only for a value outside the listed fingers.
    return Qt::white;
}

void TecladoEnPantalla::setColores(const QList<QColor> &colores)
{
    // A list of any length other than one colour per key is dropped, returning to the finger
    // colours; the cached background holds the old fills, so it is discarded.
    m_colores = colores.size() == teclado::kTeclas ? colores : QList<QColor>();
    m_fondo = {};
    update();
}

QColor TecladoEnPantalla::colorDe(Tecla t) const
{
    if (t == Tecla::Ninguna)
        return {};
    // Ninguna has no fill.
    return m_colores.isEmpty() ? colorDedo(teclado::dedoDe(t)) : m_colores.at(int(t));
}

void TecladoEnPantalla::setDescripciones(const QStringList &textos)
{
    // Likewise only a full list is kept. Without descriptions the widget takes no focus and the
    // focused key is cleared; with them the focus starts on A, or stays on the key it was on.
    m_descripciones = textos.size() == teclado::kTeclas ? textos : QStringList();
    setFocusPolicy(m_descripciones.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setMouseTracking(!m_descripciones.isEmpty());
    if (m_descripciones.isEmpty())
        m_enfocada = Tecla::Ninguna;
    else if (m_enfocada == Tecla::Ninguna)
        m_enfocada = Tecla::A;   // the home row: where the hands start
    describeEnfocada();
}

void TecladoEnPantalla::enfoca(Tecla t)
{
    // Nothing moves without descriptions; both the old and the new key are repainted, so the
    // dashed frame leaves one and appears on the other.
    if (t == m_enfocada || t == Tecla::Ninguna || m_descripciones.isEmpty())
        return;
    const Tecla antes = m_enfocada;
    m_enfocada = t;
    repintaTecla(antes);
    repintaTecla(t);
    describeEnfocada();
}

void TecladoEnPantalla::describeEnfocada()
{
    // value() yields an empty string for an index out of range.
    const QString texto = m_enfocada == Tecla::Ninguna ? QString() : m_descripciones.value(int(m_enfocada));
    // A screen reader is told only of a real change, and only while this widget has the focus.
    if (accessibleDescription() == texto)
        return;
    setAccessibleDescription(texto);
    if (hasFocus()) {
        QAccessibleEvent e(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&e);
    }
}

Tecla TecladoEnPantalla::teclaEn(QPointF punto) const
{
    // The shapes may be asked for before the first resize or paint, so they are built on demand.
    if (m_formas.size() != teclado::kTeclas)
        const_cast<TecladoEnPantalla *>(this)->calculaFormas();
    for (int i = 0; i < teclado::kTeclas; ++i) {
        // The exact outline is tested, so the gaps between keys and the notch beside the ISO
        // Enter's lower part give Ninguna.
        if (m_formas.at(i).contains(punto))
            return Tecla(i);
    }
    return Tecla::Ninguna;
}

void TecladoEnPantalla::repintaTecla(Tecla t)
{
    if (t != Tecla::Ninguna)
        update(rectTecla(t).toAlignedRect().adjusted(-3, -3, 3, 3));
}

bool TecladoEnPantalla::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip && !m_descripciones.isEmpty()) {
        const auto *ayuda = static_cast<QHelpEvent *>(evento);
        const Tecla t = teclaEn(ayuda->pos());
        if (t == Tecla::Ninguna)
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), m_descripciones.at(int(t)), this, rectTecla(t).toAlignedRect());
        // Tooltip events are consumed even between keys, where the tip is hidden.
        return true;
    }
    return QWidget::event(evento);
}

void TecladoEnPantalla::keyPressEvent(QKeyEvent *evento)
{
    const int k = evento->key();
    // Only plain arrows move the focus, and only with descriptions; any other key goes to QWidget,
    // which ignores it so the parent receives it.
    if (m_descripciones.isEmpty() || evento->modifiers() != Qt::NoModifier
        || !(k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    enfoca(vecina(m_enfocada, k));
}

void TecladoEnPantalla::focusInEvent(QFocusEvent *evento)
{
    QWidget::focusInEvent(evento);
    // The focus frame is drawn only while focused, so the key under it is repainted on each focus
    // change.
    repintaTecla(m_enfocada);
}

void TecladoEnPantalla::focusOutEvent(QFocusEvent *evento)
{
    QWidget::focusOutEvent(evento);
    repintaTecla(m_enfocada);
}

QSize TecladoEnPantalla::sizeHint() const
{
    return {720, 240};
}

double TecladoEnPantalla::unidad() const
{
    // Pixels per key width: the smaller of the two ratios, so the whole block and its margins fit
    // and keys keep their proportions; the block is placed from the top-left corner.
    return std::min(width() / (teclado::kAnchoTeclado + 2 * kMargen), height() / (teclado::kAltoTeclado + 2 * kMargen));
}

QPainterPath TecladoEnPantalla::forma(Tecla t) const
{
    const InfoTecla &k = teclado::info(t);
    const double u = unidad();
    // Half the gap comes off each side of a key, so neighbours end up a full kHueco apart.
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
    // Built in Tecla order, so int(t) indexes both lists.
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
    // The background was drawn at the old size.
    m_fondo = {};
}

void TecladoEnPantalla::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    // The window colour fills the background and the font shapes the captions, so a change of
    // either makes it stale.
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::FontChange)
        m_fondo = {};
}

void TecladoEnPantalla::pintaFondo()
{
    const qreal escala = devicePixelRatioF();
    // Sized in device pixels and tagged with the ratio, so it stays sharp on high-density screens.
    m_fondo = QPixmap((QSizeF(size()) * escala).toSize());
    m_fondo.setDevicePixelRatio(escala);
    m_fondo.fill(palette().color(QPalette::Window));
    QPainter p(&m_fondo);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is set aside while drawing, so every key lands unlit in the cache, then restored;
    // lit keys are drawn over it in paintEvent.
    const Golpe encendido = m_golpe;
    m_golpe = {};
    for (int i = 0; i < teclado::kTeclas; ++i)
        pintaTecla(p, Tecla(i));
    m_golpe = encendido;
}

QRectF TecladoEnPantalla::rectTecla(Tecla t) const
{
    const int i = int(t);
    // Before the boxes are built, the shape is computed on the spot.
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
    // The same stroke again changes nothing on screen.
    if (golpe == m_golpe)
        return;
    const Golpe antes = m_golpe;
    m_golpe = golpe;
    m_repintadas.clear();
    // only the keys whose light changed: the Shift of two capitals in a row stays as it is
    for (Tecla t : {antes.tecla, antes.con, golpe.tecla, golpe.con}) {
        // A key is repainted when its lit state before and after differ. Example: from P with
        // Shift to A with Shift, P goes out and A lights, while Shift, lit in both, is left alone;
        // a key appearing twice is listed once.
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
    // Rebuilt when discarded, or when the window has moved to a screen of another pixel ratio.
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
        // The lit keys are painted over the copied background wherever the repaint reaches them.
        if (t != Tecla::Ninguna && evento->region().intersects(m_rects.at(int(t)).toAlignedRect()))
            pintaTecla(p, t);
    }
    if (hasFocus() && m_enfocada != Tecla::Ninguna) {
        // The dashed frame follows the focused key's outline, the ISO Enter's included.
        p.setPen(QPen(kMarcoFoco, std::max(2.0, unidad() * 0.07), Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(m_formas.at(int(m_enfocada)));
    }
}

void TecladoEnPantalla::pintaTecla(QPainter &p, Tecla t) const
{
    const InfoTecla &k = teclado::info(t);
    const double u = unidad();
    const bool luz = encendida(t);
    const QPainterPath &camino = m_formas.at(int(t));
    // A lit key gets the lit fill and a navy border at least 2 pixels wide, thicker as the
    // keyboard grows.
    p.setPen(QPen(luz ? kBordeEncendida : kBorde, luz ? std::max(2.0, u * 0.07) : 1.0));
    const QColor relleno = colorDe(t);
    p.setBrush(luz ? kEncendida : relleno.isValid() ? relleno : kSinDatos);
    p.drawPath(camino);
    if (!luz && !relleno.isValid()) {
        // no figure is no colour of the scale: grey, struck through
        p.setBrush(QBrush(kRayas, Qt::BDiagPattern));
        p.drawPath(camino);
    }

    // Captions sit inside the key, inset from its box by a fraction of the key width.
    QRectF r = m_rects.at(int(t)).adjusted(u * 0.12, u * 0.06, -u * 0.12, -u * 0.06);
    if (t == Tecla::Intro)
        r.setHeight(u * (1 - kHueco) - u * 0.12);   // its caption on the upper, wider part
    QFont f = font();
    f.setBold(false);
    p.setPen(kTinta);
    // Letter keys show only the capital, large at the top left, with any AltGr character smaller
    // at the bottom right.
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
    // Keys with a label show that text, wrapped to fit the key.
    if (k.rotulo) {
        f.setPixelSize(std::max(6, int(u * 0.24)));
        p.setFont(f);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf16(k.rotulo));
        return;
    }
    // The other keys carry up to three engravings: Shift at the top left, plain at the bottom
    // left, AltGr at the bottom right in blue. Every caption size is at least 6 pixels.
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
